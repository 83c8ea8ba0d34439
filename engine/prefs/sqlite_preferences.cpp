/*
 * Keeps callers from waiting on the file by holding changes in memory until they are written. A
 * change is pushed to the writer, which numbers it and calls back to add it to the pending ones; a
 * later callback with the same number retires it. Reads look at the pending changes first and ask
 * the file only when the key has none.
 */
#include "engine/prefs/sqlite_preferences.hpp"

#include <cmath>

namespace engine {
SqlitePreferences::SqlitePreferences(const std::filesystem::path& profileDir)
    : file_(profileDir),
      writer_(std::make_unique<PreferenceWriter>(
          profileDir,
          [this](std::uint64_t number, const PreferenceChange& c) { pending_.retire(number, c); })) {}

SqlitePreferences::~SqlitePreferences() {
    writer_.reset();  // saves what waits before the reading connection closes
}

void SqlitePreferences::change(PreferenceChange c) {
    // Readable before the writer can see it, so the writer never retires it ahead of its entry.
    writer_->push(std::move(c), [this](std::uint64_t number, const PreferenceChange& queued) {
        pending_.add(number, queued);
    });
}

template <class T>
T SqlitePreferences::read(std::string_view key, T fallback,
                          T (Preferences::*fromFile)(std::string_view) const) {
    // Pending comes before the file. The other way round, a change saved and retired between the
    // two lookups would be missed by both.
    const PendingChanges::Found found = pending_.find(key);
    switch (found.state) {
        case PendingChanges::Found::State::notPending:
            return (file_.*fromFile)(key);
        case PendingChanges::Found::State::removed:
            return fallback;
        case PendingChanges::Found::State::value:
            break;
    }
    // A pending value of another type hides the file's value too: after setString, getInt gives 0
    // and a report, as it will once the string is saved.
    if (const T* value = std::get_if<T>(&found.value)) return *value;
    file_.reportOddValue(key, "was set as another type");
    return fallback;
}

int SqlitePreferences::getInt(std::string_view key) {
    return read(key, 0, &Preferences::getInt);
}

float SqlitePreferences::getFloat(std::string_view key) {
    return read(key, 0.0f, &Preferences::getFloat);
}

std::string SqlitePreferences::getString(std::string_view key) {
    // `T` is deduced from the fallback as well, so a bare "" would not match the getter's
    // std::string.
    return read(key, std::string(), &Preferences::getString);
}

bool SqlitePreferences::hasKey(std::string_view key) {
    const PendingChanges::Found found = pending_.find(key);
    if (found.state == PendingChanges::Found::State::notPending) return file_.hasKey(key);
    return found.state == PendingChanges::Found::State::value;
}

void SqlitePreferences::setInt(std::string_view key, int value) {
    // The key is copied because the change outlives the caller's view.
    change(PreferenceChange::set(std::string(key), value));
}

void SqlitePreferences::setFloat(std::string_view key, float value) {
    // The file keeps a NaN as no value, which reads as 0; the pending copy reads the same.
    change(PreferenceChange::set(std::string(key), std::isnan(value) ? 0.0f : value));
}

void SqlitePreferences::setString(std::string_view key, std::string_view value) {
    change(PreferenceChange::set(std::string(key), std::string(value)));
}

void SqlitePreferences::deleteKey(std::string_view key) {
    change(PreferenceChange::remove(std::string(key)));
}

void SqlitePreferences::eraseAll() {
    change(PreferenceChange::eraseAll());
}
}  // namespace engine
