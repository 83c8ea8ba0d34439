#pragma once
// The preferences store: typed values by key, one SQLite file per profile.
//
// Every set is its own committed transaction, synced to disk before it returns, so nothing is
// lost when the game crashes (or the power goes) after a set. Other processes of the same profile
// may read and write at the same time: a write waits for theirs instead of overwriting the file,
// and every read asks the file, so it sees their committed writes at once.
//
// Types are strict: a key holds an int, a float or a string, set by the last set. A missing key
// reads as 0, 0.0f or ""; one that holds another type, or a value out of the type's range (a file
// written by another program), reads the same and is reported once per key on the log. hasKey is
// true whatever the type. A NaN float is stored as no value and reads back as 0.0f.
//
// Failures at run time (a disk error, another process holding the file past the busy timeout)
// are logged; the get reads the default and the set or erase returns false.
// One instance is used from one thread at a time. The game's store (sqlite_preferences.hpp) reads
// through one and writes through another on its own thread, so that no frame waits for the file.
#include <filesystem>
#include <set>
#include <string>
#include <string_view>

#include "engine/prefs/preference_change.hpp"
#include "engine/prefs/sqlite_handle.hpp"

namespace engine {
class Preferences {
  public:
    static constexpr const char* kFileName = "preferences.sqlite";

    // Opens `<profileDir>/preferences.sqlite`, creating the directory and the file as needed.
    // A damaged file is moved aside with a warning on the log and a fresh store starts.
    // Throws std::runtime_error when no usable store can be opened there.
    explicit Preferences(const std::filesystem::path& profileDir);
    ~Preferences();
    Preferences(const Preferences&) = delete;
    Preferences& operator=(const Preferences&) = delete;

    // `$XDG_DATA_HOME/sandkeep`, or `~/.local/share/sandkeep` when that is unset, empty or relative.
    static std::filesystem::path defaultProfileDir();

    const std::filesystem::path& filePath() const { return file_; }

    int getInt(std::string_view key) const;
    float getFloat(std::string_view key) const;
    std::string getString(std::string_view key) const;
    bool hasKey(std::string_view key) const;

    // Each returns true once the value is committed to disk.
    bool setInt(std::string_view key, int value);
    bool setFloat(std::string_view key, float value);
    bool setString(std::string_view key, std::string_view value);
    bool deleteKey(std::string_view key);
    bool eraseAll();

    // Commits one change; throws sqlite::Error when it cannot (the file busy, a disk error).
    void apply(const PreferenceChange& change);
    // How long a write waits for another process before it fails.
    void setBusyTimeout(int milliseconds);
    // Warns on the log, once per key, that a value cannot be read as asked.
    void reportOddValue(std::string_view key, std::string_view why) const;

  private:
    template <class T>
    T read(std::string_view key, std::string_view type, T fallback) const;

    std::filesystem::path file_;
    sqlite::Connection db_;
    sqlite::Statement read_;
    sqlite::Statement has_;
    sqlite::Statement write_;
    sqlite::Statement delete_;
    sqlite::Statement deleteAll_;
    mutable std::set<std::string, std::less<>> warned_;  // keys whose odd value was reported
};
}  // namespace engine
