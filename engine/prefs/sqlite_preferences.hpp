#pragma once
// The SQLite preferences file as the engine's preferences store.
#include <filesystem>

#include "engine/core/preferences_store.hpp"
#include "engine/prefs/preferences.hpp"

namespace engine {
class SqlitePreferences final : public PreferencesStore {
public:
    explicit SqlitePreferences(const std::filesystem::path& profileDir) : file_(profileDir) {}
    const std::filesystem::path& filePath() const { return file_.filePath(); }

    int getInt(std::string_view key) override { return file_.getInt(key); }
    float getFloat(std::string_view key) override { return file_.getFloat(key); }
    std::string getString(std::string_view key) override { return file_.getString(key); }
    void setInt(std::string_view key, int value) override { file_.setInt(key, value); }
    void setFloat(std::string_view key, float value) override { file_.setFloat(key, value); }
    void setString(std::string_view key, std::string_view value) override { file_.setString(key, value); }
    bool hasKey(std::string_view key) override { return file_.hasKey(key); }
    void deleteKey(std::string_view key) override { file_.deleteKey(key); }
    void eraseAll() override { file_.eraseAll(); }

private:
    Preferences file_;
};
}  // namespace engine
