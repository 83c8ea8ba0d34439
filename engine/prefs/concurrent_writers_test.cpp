/*
 * Lets several child processes write to one new profile at the same time, then reads the store
 * back in the parent to see that each key arrived with its own value. Names and values are
 * computed from writer and index alone, so parent and children agree on them without sharing data.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/prefs/preferences.hpp"
#include "engine/prefs/test_support.hpp"

namespace engine {
namespace {
constexpr int kWriters = 2;
constexpr int kKeysPerWriter = 200;

std::string keyOf(int writer, int n) {
    return "writer" + std::to_string(writer) + ".key" + std::to_string(n);
}
// Writers cannot produce the same value while n stays below 10000: writer 1 with n = 5 gives
// 10005.
int valueOf(int writer, int n) {
    return writer * 10000 + n;
}

// Each child opens the (not yet created) profile itself, so creating the file races as well.
int writeOwnKeys(const std::filesystem::path& dir, int writer) {
    Preferences prefs(dir);
    for (int n = 0; n < kKeysPerWriter; ++n) {
        // The result becomes the child's outcome: 1 and 2 tell which kind of write failed.
        if (!prefs.setInt(keyOf(writer, n), valueOf(writer, n))) return 1;
        if (!prefs.setString("last", keyOf(writer, n))) return 2;
    }
    return 0;
}

TEST(PreferencesProcesses, TwoWritersOnOneProfileLoseNoKey) {
    test_support::TempProfile profile;
    const auto ended = test_support::runInChildren(
        kWriters, [&](int writer) { return writeOwnKeys(profile.dir(), writer); });
    for (int writer = 0; writer < kWriters; ++writer) EXPECT_EQ(ended[writer], 0) << "writer " << writer;

    const Preferences prefs(profile.dir());
    int found = 0;
    for (int writer = 0; writer < kWriters; ++writer)
        for (int n = 0; n < kKeysPerWriter; ++n)
            found += prefs.getInt(keyOf(writer, n)) == valueOf(writer, n);
    EXPECT_EQ(found, kWriters * kKeysPerWriter);
    const std::string last = prefs.getString("last");
    // Either writer may finish last, but each one's final write to `last` names its own key 199.
    EXPECT_TRUE(last == keyOf(0, kKeysPerWriter - 1) || last == keyOf(1, kKeysPerWriter - 1)) << last;
}
}  // namespace
}  // namespace engine
