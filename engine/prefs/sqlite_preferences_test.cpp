// The game's store: a set never waits for the file, and what waits while another process holds
// the file is saved once it lets go.
#include "engine/prefs/sqlite_preferences.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <thread>

#include "engine/prefs/test_support.hpp"

namespace engine {
namespace {
using namespace std::chrono_literals;
using test_support::TempProfile;

// Another process's connection holding the file's write lock, as a long transaction does.
class WriteLockHolder {
  public:
    // BEGIN IMMEDIATE takes the write lock right away; a plain BEGIN would take it only at the
    // first write.
    explicit WriteLockHolder(const std::filesystem::path& file) : db_(sqlite::open(file.string())) {
        sqlite::queryText(db_.get(), "BEGIN IMMEDIATE");
    }
    ~WriteLockHolder() { release(); }
    // May be called early and again by the destructor. The flag prevents a second ROLLBACK, which
    // SQLite refuses without an open transaction; that error would be thrown out of a destructor
    // and end the program.
    void release() {
        if (held_) sqlite::queryText(db_.get(), "ROLLBACK");
        held_ = false;
    }

  private:
    sqlite::Connection db_;
    bool held_ = true;
};

TEST(SqliteStore, SetsWhileAnotherProcessHoldsTheFileAreReadBackAtOnceAndSavedWhenItLetsGo) {
    TempProfile profile;
    SqlitePreferences store(profile.dir());
    store.setInt("kept", 5);
    // Puts "kept" in the file with nothing pending, so that the later read of it has to go to the
    // file.
    ASSERT_TRUE(store.flush(5s));

    WriteLockHolder other(profile.file());
    for (int n = 0; n < 22; ++n) store.setInt("key" + std::to_string(n), n);
    store.setString("CurrentLevel", "7");
    EXPECT_EQ(store.getString("CurrentLevel"), "7");
    EXPECT_EQ(store.getInt("key21"), 21);
    EXPECT_EQ(store.getInt("kept"), 5) << "keys with nothing pending are read from the file";
    EXPECT_FALSE(store.flush(300ms)) << "nothing can reach the file while it is held";
    // A separate connection sees only what is committed, so it shows that the value read back
    // above came from memory.
    EXPECT_FALSE(Preferences(profile.dir()).hasKey("CurrentLevel"));

    other.release();
    ASSERT_TRUE(store.flush(5s));
    const Preferences file(profile.dir());
    EXPECT_EQ(file.getString("CurrentLevel"), "7");
    for (int n = 0; n < 22; ++n) EXPECT_EQ(file.getInt("key" + std::to_string(n)), n);
}

TEST(SqliteStore, PendingRemovalsAndAnEraseOfEveryKeyReadAsTheyWillBe) {
    TempProfile profile;
    SqlitePreferences store(profile.dir());
    store.setInt("a", 1);
    store.setInt("b", 2);
    store.setInt("c", 3);
    ASSERT_TRUE(store.flush(5s));

    WriteLockHolder other(profile.file());
    store.deleteKey("a");
    EXPECT_FALSE(store.hasKey("a"));
    EXPECT_EQ(store.getInt("a"), 0);
    EXPECT_TRUE(store.hasKey("b"));
    // "b" and "c" are in the file and still cannot be removed from it, so the pending erase has to
    // hide them. The sets that follow it must stay visible.
    store.eraseAll();
    store.setFloat("d", 4.5f);
    store.setFloat("nan", std::nanf(""));
    EXPECT_FALSE(store.hasKey("b"));
    EXPECT_EQ(store.getInt("c"), 0);
    EXPECT_EQ(store.getFloat("d"), 4.5f);
    EXPECT_EQ(store.getFloat("nan"), 0.0f) << "as the file reads a NaN back";
    // The pending value is the float 4.5f, and it is not converted to 4.
    EXPECT_EQ(store.getInt("d"), 0) << "another type reads as the default";

    other.release();
    ASSERT_TRUE(store.flush(5s));
    // The same questions again, now answered by the file, since nothing is pending.
    EXPECT_FALSE(store.hasKey("b"));
    EXPECT_EQ(store.getFloat("d"), 4.5f);
    const Preferences file(profile.dir());
    EXPECT_FALSE(file.hasKey("a") || file.hasKey("b") || file.hasKey("c"));
    EXPECT_EQ(file.getFloat("d"), 4.5f);
}

TEST(SqliteStore, ReadsSeeAnotherProcessesWritesOnceNothingOfOursIsPending) {
    TempProfile profile;
    SqlitePreferences store(profile.dir());
    store.setInt("score", 1);
    // Without this wait, the pending 1 could still hide the 30 written by the other connection.
    ASSERT_TRUE(store.flush(5s));
    Preferences other(profile.dir());
    other.setInt("score", 30);
    EXPECT_EQ(store.getInt("score"), 30);
}

TEST(SqliteStore, ClosingWaitsForTheFileAndSavesWhatWaited) {
    TempProfile profile;
    // Declared outside the block so that it outlives the store and can be joined after the store
    // has closed.
    std::thread letGo;
    {
        SqlitePreferences store(profile.dir());
        auto other = std::make_unique<WriteLockHolder>(profile.file());
        store.setInt("SavedLevel5", 1);
        // The thread takes over the lock holder and drops it after 300 ms, which rolls back and
        // frees the file. The lambda is mutable because reset changes the captured pointer.
        letGo = std::thread([held = std::move(other)]() mutable {
            std::this_thread::sleep_for(300ms);
            held.reset();
        });
    }  // the store closes while the file is still held
    letGo.join();
    // The store got no flush call, so this value can only have been saved by its closing.
    EXPECT_EQ(Preferences(profile.dir()).getInt("SavedLevel5"), 1);
}
}  // namespace
}  // namespace engine
