#pragma once
// The SQLite preferences file as the engine's preferences store. A set returns at once: the
// change is read back from memory until the writer's thread has it in the file, so no frame waits
// for another process that holds the file, and what waits is saved once it lets go (at the
// latest when the store closes, which waits a while for it). Reads ask the file for every key
// without a pending change, so they see other processes' writes at once.
#include <filesystem>
#include <memory>

#include "engine/core/preferences_store.hpp"
#include "engine/prefs/pending_changes.hpp"
#include "engine/prefs/preference_writer.hpp"
#include "engine/prefs/preferences.hpp"

namespace engine {
class SqlitePreferences final : public PreferencesStore {
public:
    explicit SqlitePreferences(const std::filesystem::path& profileDir);
    ~SqlitePreferences() override;
    const std::filesystem::path& filePath() const { return file_.filePath(); }

    int getInt(std::string_view key) override;
    float getFloat(std::string_view key) override;
    std::string getString(std::string_view key) override;
    void setInt(std::string_view key, int value) override;
    void setFloat(std::string_view key, float value) override;
    void setString(std::string_view key, std::string_view value) override;
    bool hasKey(std::string_view key) override;
    void deleteKey(std::string_view key) override;
    void eraseAll() override;

    // Waits until every change made so far is in the file, at most `limit`; false if some is not.
    bool flush(std::chrono::milliseconds limit) { return writer_->flush(limit); }

private:
    template <class T>
    T read(std::string_view key, T fallback, T (Preferences::*fromFile)(std::string_view) const);
    void change(PreferenceChange change);

    Preferences file_;  // reads
    PendingChanges pending_;
    std::unique_ptr<PreferenceWriter> writer_;
};
}  // namespace engine
