/*
 * Damages a store in several ways and checks that opening it sets the old file aside, logs the new
 * name and leaves an empty store that works. Each case gets a temporary profile of its own, while
 * the fixture logs into a file beside another profile so that the messages can be searched. The
 * last two tests call the renaming functions directly, without a database.
 */
#include "engine/prefs/damaged_file.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/log.hpp"
#include "engine/prefs/preferences.hpp"
#include "engine/prefs/test_support.hpp"

namespace engine {
namespace {
namespace fs = std::filesystem;
using test_support::readFile;
using test_support::TempProfile;
using test_support::writeFile;

// A store with enough rows to span several pages, closed cleanly.
void fillStore(const fs::path& dir) {
    // The values alone take 300 * 100 = 30000 bytes, so the file reaches well past byte 8192,
    // where the overwritten page ends.
    Preferences prefs(dir);
    for (int n = 0; n < 300; ++n) prefs.setString("old" + std::to_string(n), std::string(100, 'v'));
}

// A store whose last writes were never folded into the main file: the process was killed.
void fillStoreAndCrash(const fs::path& dir) {
    test_support::runInChildren(1, [&](int) {
        fillStore(dir);
        // fillStore has closed its connection by now, so only `pending` is left for the log to
        // hold.
        Preferences prefs(dir);
        prefs.setString("pending", "in the log only");
        // SIGKILL cannot be caught: no destructor runs, so SQLite gets no chance to fold the log
        // in and delete it.
        raise(SIGKILL);
        return 1;
    });
}

// Keeps the file's size, so that only the chosen bytes differ. The offset must lie within the
// file, or replace throws.
void overwrite(const fs::path& file, std::size_t offset, std::size_t length) {
    std::string bytes = readFile(file);
    bytes.replace(offset, length, std::string(length, '\x5a'));
    writeFile(file, bytes);
}

std::vector<fs::path> damagedCopies(const fs::path& dir) {
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(dir)) {
        const std::string name = entry.path().filename().string();
        // A log that was moved along has the same prefix; leaving it out makes one damaged store
        // count as one copy.
        if (name.starts_with("preferences.sqlite.damaged-") && !name.ends_with("-wal"))
            found.push_back(entry.path());
    }
    return found;
}

struct DamageCase {
    const char* name;
    std::function<void(const TempProfile&)> damage;
};

class DamagedStore : public ::testing::Test {
  protected:
    // The log file is opened once per test, so in a test with several cases logText also holds the
    // messages of the earlier ones.
    void SetUp() override { ASSERT_TRUE(Log::instance().openFile(logFile_.file().string() + ".log")); }
    void TearDown() override { Log::instance().closeFile(); }
    std::string logText() const { return readFile(logFile_.file().string() + ".log"); }

  private:
    TempProfile logFile_;
};

TEST_F(DamagedStore, IsMovedAsideWithAWarningAndAFreshStoreStarts) {
    const DamageCase cases[] = {
        {"not a database", [](const TempProfile& p) { writeFile(p.file(), std::string(5000, 'x')); }},
        {"header overwritten",
         [](const TempProfile& p) {
             fillStore(p.dir());
             // An SQLite file starts with a header of 100 bytes; the pages behind it stay intact.
             overwrite(p.file(), 0, 100);
         }},
        {"table page overwritten",
         [](const TempProfile& p) {
             fillStore(p.dir());
             // With pages of 4096 bytes this is the second page: the header and the schema on the
             // first one still read well, so the damage shows only further in.
             overwrite(p.file(), 4096, 4096);
         }},
        {"cut short",
         [](const TempProfile& p) {
             fillStore(p.dir());
             // The pages that are left are sound, but the header still counts those that were cut
             // off.
             fs::resize_file(p.file(), fs::file_size(p.file()) / 2);
         }},
        {"a database of another layout",
         [](const TempProfile& p) {
             // A sound database, but its table has `name` instead of `key` and no `type`, so the
             // store's statements cannot work on it.
             const sqlite::Connection db = sqlite::open(p.file().string());
             sqlite::queryText(db.get(), "CREATE TABLE preferences(name TEXT PRIMARY KEY, value)");
             sqlite::queryText(db.get(), "INSERT INTO preferences VALUES('old0', 1)");
         }},
        {"a view in the table's place",
         [](const TempProfile& p) {
             const sqlite::Connection db = sqlite::open(p.file().string());
             // The view offers the same three columns, so reading would succeed; it is writing
             // that a view refuses.
             sqlite::queryText(db.get(), "CREATE VIEW preferences AS SELECT 'old0' AS key, 'int' AS type, 1 AS value");
         }},
        {"an index in the table's place",
         [](const TempProfile& p) {
             const sqlite::Connection db = sqlite::open(p.file().string());
             sqlite::queryText(db.get(), "CREATE TABLE other(x)");
             // Tables and indexes share one set of names in SQLite, so no table `preferences` can
             // be created while this index exists.
             sqlite::queryText(db.get(), "CREATE INDEX preferences ON other(x)");
         }},
        {"damaged with a pending log",
         [](const TempProfile& p) {
             fillStoreAndCrash(p.dir());
             // Replaces the main file only. The killed child's log stays beside it, which makes
             // `hadLog` true for this case.
             writeFile(p.file(), std::string(5000, 'x'));
         }},
    };
    for (const DamageCase& c : cases) {
        SCOPED_TRACE(c.name);
        const TempProfile profile;
        c.damage(profile);
        // Must be read before Preferences opens the profile, because opening it renames the file.
        const std::string damagedBytes = readFile(profile.file());
        const bool hadLog = fs::exists(profile.file().string() + "-wal");
        {
            Preferences prefs(profile.dir());
            // `old0` would show up if the damaged store were still in use, `pending` if its log
            // had been replayed into the fresh one.
            EXPECT_FALSE(prefs.hasKey("old0"));
            EXPECT_FALSE(prefs.hasKey("pending"));
            EXPECT_TRUE(prefs.setInt("fresh", 1));
        }
        const auto copies = damagedCopies(profile.dir());
        // Stops the test here on a wrong count, since copies[0] is used below.
        ASSERT_EQ(copies.size(), 1u);
        // Closing the last connection folds a pending log into the damaged copy, so only a file
        // without one is set aside byte for byte.
        if (!hadLog) {
            EXPECT_TRUE(readFile(copies[0]) == damagedBytes) << "the damaged copy was changed";
        }
        // Searching for the full path of this copy keeps a message of another case from passing
        // for this one.
        EXPECT_NE(logText().find("moved it to " + copies[0].string()), std::string::npos) << logText();

        // A second opening must accept the fresh store: its value is still there and no further
        // copy appears.
        const Preferences reopened(profile.dir());
        EXPECT_EQ(reopened.getInt("fresh"), 1);
        EXPECT_EQ(damagedCopies(profile.dir()).size(), 1u);
    }
}

// If the slower process moved aside the store that the faster one had just made, there would be a
// second copy, and the faster one's key could be gone.
TEST_F(DamagedStore, TwoProcessesFindingItAtOnceMoveItAsideOnce) {
    const TempProfile profile;
    writeFile(profile.file(), "not a database at all");
    const auto ended = test_support::runInChildren(2, [&](int writer) {
        Preferences prefs(profile.dir());
        return prefs.setInt("writer" + std::to_string(writer), writer + 1) ? 0 : 1;
    });
    EXPECT_EQ(ended, (std::vector<int>{0, 0}));
    EXPECT_EQ(damagedCopies(profile.dir()).size(), 1u);
    const Preferences prefs(profile.dir());
    EXPECT_EQ(prefs.getInt("writer0"), 1);
    EXPECT_EQ(prefs.getInt("writer1"), 2);
}

// Plain text will do as content, since moveDamagedAside goes by file names and never looks inside.
TEST(DamagedFile, MovesTheLogAlongAndDropsTheSharedIndex) {
    const TempProfile profile;
    const std::string file = profile.file().string();
    writeFile(file, "main");
    writeFile(file + "-wal", "log");
    writeFile(file + "-shm", "index");
    const fs::path aside = moveDamagedAside(profile.file());
    EXPECT_EQ(readFile(aside), "main");
    EXPECT_EQ(readFile(aside.string() + "-wal"), "log");
    EXPECT_FALSE(fs::exists(file));
    EXPECT_FALSE(fs::exists(file + "-wal"));
    EXPECT_FALSE(fs::exists(file + "-shm"));
}

TEST(DamagedFileName, StampsTheTimeInUtcAndNeverReusesAName) {
    const TempProfile profile;
    // One day plus 3723 s (1 h, 2 min, 3 s) after the epoch is 1970-01-02 01:02:03 in UTC.
    const fs::path first = damagedFileName(profile.file(), 86400 + 3723);
    EXPECT_EQ(first.filename(), "preferences.sqlite.damaged-19700102-010203");
    // A name counts as taken only once a file bears it, so each one is created before the next is
    // asked for.
    writeFile(first, "a");
    const fs::path second = damagedFileName(profile.file(), 86400 + 3723);
    EXPECT_EQ(second.filename(), "preferences.sqlite.damaged-19700102-010203-2");
    writeFile(second, "b");
    EXPECT_EQ(damagedFileName(profile.file(), 86400 + 3723).filename(),
              "preferences.sqlite.damaged-19700102-010203-3");
}
}  // namespace
}  // namespace engine
