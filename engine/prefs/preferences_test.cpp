/*
 * Checks the file-backed store from the outside: what each kind of set reads back as, at once and
 * after reopening, and what happens when a process is killed, a second connection writes or a
 * stored value is odd. The table test turns each case into a write function, runs it, and compares
 * every read of the key before and after a restart. The other tests drive a store directly,
 * several of them through a second connection to the same file. Each test makes its own
 * TempProfile; the process-wide log is shared, so the test that opens it also closes it.
 */
#include "engine/prefs/preferences.hpp"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/log.hpp"
#include "engine/prefs/test_support.hpp"

namespace engine {
namespace {
using test_support::TempProfile;

// What every read of one key should give. Types are strict, so at most one of the three values may
// differ from its default; `present` is what tells a stored "" or NaN from a missing key.
struct ReadBack {
    int asInt;
    float asFloat;
    std::string asString;
    bool present;
};

using Write = std::function<void(Preferences&, const std::string& key)>;

// The value is captured by copy, since the function runs long after this call has returned. The
// result of the set is dropped here: a failed set shows up as a wrong read in expectReads.
Write storeInt(int value) {
    return [value](Preferences& p, const std::string& key) { p.setInt(key, value); };
}
Write storeFloat(float value) {
    return [value](Preferences& p, const std::string& key) { p.setFloat(key, value); };
}
Write storeString(std::string value) {
    return [value](Preferences& p, const std::string& key) { p.setString(key, value); };
}
Write removeKey() {
    return [](Preferences& p, const std::string& key) { p.deleteKey(key); };
}
// Runs the writes in order on the same key. An empty list writes nothing, which is how the table
// gets its missing key.
Write inTurn(std::vector<Write> writes) {
    return [writes](Preferences& p, const std::string& key) {
        for (const Write& write : writes) write(p, key);
    };
}

struct ValueCase {
    const char* name;
    std::string key;
    Write write;
    ReadBack expected;
};

// Reads the key as every type, not just the one that was set, so a value that leaks through a
// conversion is caught. The float comparison is exact on purpose: 0.1f must come back with the
// same bits, not merely close.
void expectReads(const Preferences& prefs, const std::string& key, const ReadBack& expected) {
    EXPECT_EQ(prefs.getInt(key), expected.asInt);
    EXPECT_EQ(prefs.getFloat(key), expected.asFloat);
    EXPECT_EQ(prefs.getString(key), expected.asString);
    EXPECT_EQ(prefs.hasKey(key), expected.present);
}

// The NUL is appended as a char because a literal holding it would end there when converted to
// std::string. The result is 17 bytes, the last two being one UTF-8 letter; code that measured it
// as a C string would keep only the 3 bytes of "nul".
const std::string kBytes = std::string("nul") + '\0' + "inside, caf\xc3\xa9";
// Pasted into a statement, the quote would end the string literal and the rest would run as SQL.
// Bound as a parameter, it is an ordinary key.
const std::string kHostileKey = "k'); DROP TABLE preferences; --";

TEST(Preferences, ReadsBackEverySetAndKeepsItAcrossARestart) {
    const float inf = std::numeric_limits<float>::infinity();
    const std::string sqlText = "'; DELETE FROM preferences; --";
    // Each row is a name, a key, the writes and the expected reads. In the "last set" row, 5, then
    // "x", then 1.5f go to one key, and only the float is left: getInt gives 0 and getString gives
    // "".
    const ValueCase cases[] = {
        {"missing key reads as defaults", "k", inTurn({}), {0, 0.0f, "", false}},
        {"int", "k", storeInt(42), {42, 0.0f, "", true}},
        {"int limits", "k", storeInt(INT_MIN), {INT_MIN, 0.0f, "", true}},
        {"float keeps every bit", "k", storeFloat(0.1f), {0, 0.1f, "", true}},
        {"infinite float", "k", storeFloat(inf), {0, inf, "", true}},
        {"NaN float reads as 0", "k", storeFloat(std::nanf("")), {0, 0.0f, "", true}},
        {"string", "k", storeString("castle"), {0, 0.0f, "castle", true}},
        {"empty string is still a key", "k", storeString(""), {0, 0.0f, "", true}},
        {"string bytes kept whole", "k", storeString(kBytes), {0, 0.0f, kBytes, true}},
        {"numeric string does not read as int", "k", storeString("12"), {0, 0.0f, "12", true}},
        {"int does not read as float", "k", storeInt(7), {7, 0.0f, "", true}},
        {"last set replaces value and type",
         "k",
         inTurn({storeInt(5), storeString("x"), storeFloat(1.5f)}),
         {0, 1.5f, "", true}},
        {"deleted key reads as missing", "k", inTurn({storeInt(3), removeKey()}), {0, 0.0f, "", false}},
        {"empty key", "", storeInt(9), {9, 0.0f, "", true}},
        {"key and value are data, not SQL", kHostileKey, storeString(sqlText), {0, 0.0f, sqlText, true}},
    };
    for (const ValueCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new profile per row, because nearly all rows use the key "k" and would otherwise start
        // with the previous row's value.
        TempProfile profile;
        {
            // The inner scope closes this store before the next one opens, so the second round of
            // reads goes through a new connection and cannot rely on anything held in memory.
            Preferences prefs(profile.dir());
            // A second key that no row touches: a delete or replace that hit more than its own key
            // would change it.
            prefs.setInt("neighbour", 1);
            c.write(prefs, c.key);
            expectReads(prefs, c.key, c.expected);
        }
        const Preferences reopened(profile.dir());
        expectReads(reopened, c.key, c.expected);
        EXPECT_EQ(reopened.getInt("neighbour"), 1);
    }
}

TEST(Preferences, SetsReturnTrueAndCreateTheProfileFolder) {
    TempProfile profile;
    // Two missing levels, so creating only the last folder would not be enough.
    const auto dir = profile.dir() / "nested" / "profile";
    Preferences prefs(dir);
    EXPECT_EQ(prefs.filePath(), dir / "preferences.sqlite");
    EXPECT_TRUE(prefs.setInt("a", 1));
    EXPECT_TRUE(prefs.setFloat("b", 1.0f));
    EXPECT_TRUE(prefs.setString("c", "x"));
    EXPECT_TRUE(prefs.deleteKey("a"));
    EXPECT_TRUE(std::filesystem::is_regular_file(prefs.filePath()));
}

TEST(Preferences, ASetSurvivesTheProcessBeingKilledRightAfter) {
    TempProfile profile;
    const auto ended = test_support::runInChildren(1, [&](int) {
        Preferences prefs(profile.dir());
        const bool saved = prefs.setInt("level", 12) && prefs.setString("nick", "sandy");
        // SIGKILL cannot be caught, so no destructor runs and the connection is never closed. If a
        // set fails, the child returns 1 instead, and the check of its exit status below stops the
        // test.
        if (saved) raise(SIGKILL);
        return 1;
    });
    ASSERT_EQ(ended[0], 128 + SIGKILL);
    // The killed process never closed its connection: its commits sit in the write-ahead log.
    ASSERT_TRUE(std::filesystem::exists(profile.file().string() + "-wal"));
    // Opening the file again makes SQLite recover the commits from the write-ahead log.
    const Preferences prefs(profile.dir());
    EXPECT_EQ(prefs.getInt("level"), 12);
    EXPECT_EQ(prefs.getString("nick"), "sandy");
}

TEST(Preferences, ReadsSeeWritesOfAnotherConnectionAtOnce) {
    TempProfile profile;
    Preferences reader(profile.dir());
    // This read comes before the write on purpose. A reader that left its read transaction open
    // would stay on the old snapshot and still give 0 after the other connection's commit.
    EXPECT_EQ(reader.getInt("score"), 0);
    Preferences writer(profile.dir());
    writer.setInt("score", 30);
    EXPECT_EQ(reader.getInt("score"), 30);
    writer.eraseAll();
    EXPECT_FALSE(reader.hasKey("score"));
}

TEST(Preferences, EraseAllRemovesEveryKeyForGoodAndTheStoreGoesOn) {
    TempProfile profile;
    {
        Preferences prefs(profile.dir());
        prefs.setInt("a", 1);
        prefs.setFloat("b", 2.0f);
        prefs.setString("c", "three");
        EXPECT_TRUE(prefs.eraseAll());
        EXPECT_FALSE(prefs.hasKey("a"));
        EXPECT_FALSE(prefs.hasKey("b"));
        EXPECT_FALSE(prefs.hasKey("c"));
        // A set through the same instance shows that the table and the prepared statements still
        // work after the erase.
        EXPECT_TRUE(prefs.setInt("after", 4));
    }
    const Preferences reopened(profile.dir());
    EXPECT_FALSE(reopened.hasKey("a"));
    EXPECT_EQ(reopened.getString("c"), "");
    EXPECT_EQ(reopened.getInt("after"), 4);
}

// Values another program wrote into the file, or that the game set as another type.
TEST(Preferences, AnOddStoredValueReadsAsTheDefaultWithOneWarningPerKey) {
    TempProfile profile;
    const std::string log = profile.dir().string() + "/game.log";
    ASSERT_TRUE(Log::instance().openFile(log));
    {
        Preferences prefs(profile.dir());
        prefs.setString("volume", "loud");
        // A plain connection gets round the typed setters, which could not store values like
        // these.
        const sqlite::Connection raw = sqlite::open(profile.file().string());
        // 1099511627776 is 2 to the power 40, too big for a 32-bit int; 1e300 is far above the
        // largest float, about 3.4e38. The other two rows hold text under 'int' and a blob under
        // 'string'.
        sqlite::queryText(raw.get(),
                          "INSERT INTO preferences(key, type, value) VALUES"
                          " ('gems', 'int', 1099511627776), ('camMoveSpeed', 'float', 1e300),"
                          " ('unit2', 'int', 'one'), ('Username', 'string', x'00ff')");
        // The second pass must give the same defaults but add no further lines to the log.
        for (int twice = 0; twice < 2; ++twice) {
            EXPECT_EQ(prefs.getFloat("volume"), 0.0f);
            EXPECT_EQ(prefs.getInt("gems"), 0);
            EXPECT_EQ(prefs.getFloat("camMoveSpeed"), 0.0f);
            EXPECT_EQ(prefs.getInt("unit2"), 0);
            EXPECT_EQ(prefs.getString("Username"), "");
        }
        EXPECT_EQ(prefs.getString("volume"), "loud") << "read as what it is, it is fine";
    }
    Log::instance().closeFile();
    const std::string text = test_support::readFile(log);
    for (const char* line : {"'volume' is a string, not a float", "'gems' is out of the range of an int",
                             "'camMoveSpeed' is out of the range of a float", "'unit2' is not a whole number",
                             "'Username' is not text"}) {
        // If the line is missing, `first` is npos and `first + 1` wraps to 0; the second search
        // then covers the whole text, finds nothing either, and only the first check fails.
        const std::size_t first = text.find(line);
        EXPECT_NE(first, std::string::npos) << line << "\n" << text;
        EXPECT_EQ(text.find(line, first + 1), std::string::npos) << "warned twice: " << line;
    }
}

TEST(Preferences, AFolderThatCannotBeMadeThrows) {
    TempProfile profile;
    // A regular file in place of a parent folder makes creation fail for every user, whereas a
    // permission bit would not stop root.
    test_support::writeFile(profile.dir() / "plain-file", "x");
    EXPECT_THROW(Preferences(profile.dir() / "plain-file" / "profile"), std::runtime_error);
}
}  // namespace
}  // namespace engine
