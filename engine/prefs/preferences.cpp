#include "engine/prefs/preferences.hpp"

#include <stdexcept>
#include <system_error>

#include "engine/core/log.hpp"
#include "engine/prefs/store_file.hpp"

namespace engine {
namespace fs = std::filesystem;

namespace {
constexpr std::string_view kIntType = "int";
constexpr std::string_view kFloatType = "float";
constexpr std::string_view kStringType = "string";

fs::path fileInProfile(const fs::path& dir) {
    std::error_code error;
    fs::create_directories(dir, error);
    if (error)
        throw std::runtime_error("cannot create the profile folder " + dir.string() + ": " + error.message());
    return dir / Preferences::kFileName;
}

// Runs one read or write; a failure is logged and turns into `fallback`.
template <class T, class Fn>
T logFailure(std::string_view action, std::string_view key, T fallback, Fn&& run) {
    try {
        return run();
    } catch (const sqlite::Error& error) {
        logError("preferences: could not {} '{}': {}", action, key, error.what());
        return fallback;
    }
}

// Reads the value of `key` when it holds `type`; `fallback` otherwise.
template <class T, class Column>
T readTyped(sqlite3_stmt* read, std::string_view key, std::string_view type, T fallback, Column column) {
    return logFailure("read", key, fallback, [&]() -> T {
        sqlite::StatementUse use(read);
        use.bindText(1, key);
        use.bindText(2, type);
        return use.step() ? column(use) : fallback;
    });
}

template <class Bind>
bool writeTyped(sqlite3_stmt* write, std::string_view key, std::string_view type, Bind bindValue) {
    return logFailure("save", key, false, [&] {
        sqlite::StatementUse use(write);
        use.bindText(1, key);
        use.bindText(2, type);
        bindValue(use);
        use.step();
        return true;
    });
}
}  // namespace

Preferences::Preferences(const fs::path& profileDir)
    : file_(fileInProfile(profileDir)),
      db_(openPreferencesFile(file_)),
      read_(sqlite::prepare(db_.get(), "SELECT value FROM preferences WHERE key = ?1 AND type = ?2")),
      has_(sqlite::prepare(db_.get(), "SELECT 1 FROM preferences WHERE key = ?1")),
      write_(sqlite::prepare(db_.get(),
                             "INSERT INTO preferences(key, type, value) VALUES(?1, ?2, ?3) "
                             "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value")),
      delete_(sqlite::prepare(db_.get(), "DELETE FROM preferences WHERE key = ?1")),
      deleteAll_(sqlite::prepare(db_.get(), "DELETE FROM preferences")) {}

Preferences::~Preferences() = default;

int Preferences::getInt(std::string_view key) const {
    return readTyped(read_.get(), key, kIntType, 0, [](const auto& use) { return int(use.columnInt(0)); });
}

float Preferences::getFloat(std::string_view key) const {
    return readTyped(read_.get(), key, kFloatType, 0.0f,
                     [](const auto& use) { return float(use.columnDouble(0)); });
}

std::string Preferences::getString(std::string_view key) const {
    return readTyped(read_.get(), key, kStringType, std::string(),
                     [](const auto& use) { return use.columnText(0); });
}

bool Preferences::hasKey(std::string_view key) const {
    return logFailure("read", key, false, [&] {
        sqlite::StatementUse use(has_.get());
        use.bindText(1, key);
        return use.step();
    });
}

bool Preferences::setInt(std::string_view key, int value) {
    return writeTyped(write_.get(), key, kIntType, [&](auto& use) { use.bindInt(3, value); });
}

bool Preferences::setFloat(std::string_view key, float value) {
    return writeTyped(write_.get(), key, kFloatType, [&](auto& use) { use.bindDouble(3, value); });
}

bool Preferences::setString(std::string_view key, std::string_view value) {
    return writeTyped(write_.get(), key, kStringType, [&](auto& use) { use.bindText(3, value); });
}

bool Preferences::deleteKey(std::string_view key) {
    return logFailure("delete", key, false, [&] {
        sqlite::StatementUse use(delete_.get());
        use.bindText(1, key);
        use.step();
        return true;
    });
}

bool Preferences::eraseAll() {
    return logFailure("erase", "all keys", false, [&] {
        sqlite::StatementUse use(deleteAll_.get());
        use.step();
        return true;
    });
}
}  // namespace engine
