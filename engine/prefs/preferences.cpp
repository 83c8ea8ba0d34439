/*
 * Keeps typed values by key in an SQLite table with the columns key, type and value. The getters
 * go through read, which compares the stored type name and lets decode check the value; the
 * setters, deleteKey and eraseAll build a PreferenceChange for apply, which does the writing.
 * These public reads and writes turn an sqlite::Error into a log line and a fallback, while apply
 * itself lets it through, so that PreferenceWriter can retry.
 */
#include "engine/prefs/preferences.hpp"

#include <sqlite3.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <stdexcept>
#include <system_error>

#include "engine/core/log.hpp"
#include "engine/prefs/store_file.hpp"

namespace engine {
namespace fs = std::filesystem;

namespace {
// These names are stored in the type column: if one is changed, values already saved under it read
// as another type.
constexpr std::string_view kIntType = "int";
constexpr std::string_view kFloatType = "float";
constexpr std::string_view kStringType = "string";

fs::path fileInProfile(const fs::path& dir) {
    std::error_code error;
    fs::create_directories(dir, error);
    // A folder that exists already is not an error here.
    if (error)
        throw std::runtime_error("cannot create the profile folder " + dir.string() + ": " + error.message());
    return dir / Preferences::kFileName;
}

// Runs one read or write; a failure is logged and turns into `fallback`.
template <class T, class Fn>
T logFailure(std::string_view action, std::string_view key, T fallback, Fn&& run) {
    // Only sqlite::Error is caught; other exceptions pass on to the caller.
    try {
        return run();
    } catch (const sqlite::Error& error) {
        logError("preferences: could not {} '{}': {}", action, key, error.what());
        return fallback;
    }
}

// Whatever is neither int nor float counts as a string, so a new alternative in Value needs a case
// here and a bind in apply.
std::string_view typeOf(const PreferenceChange::Value& value) {
    if (std::holds_alternative<int>(value)) return kIntType;
    if (std::holds_alternative<float>(value)) return kFloatType;
    return kStringType;
}

// The stored value as the type asked for: empty when it is one, else why it is not.
std::string decode(const sqlite::StatementUse& row, int& out) {
    // Column 1 is the value and column 0 the type, in the order read_ selects them.
    if (row.columnType(1) != SQLITE_INTEGER) return {"is not a whole number"};
    const long long v = row.columnInt(1);
    // SQLite integers have 64 bits: 2147483648 is refused here instead of wrapping to a negative
    // int.
    if (v < INT_MIN || v > INT_MAX) return {"is out of the range of an int"};
    out = static_cast<int>(v);
    return {};
}

std::string decode(const sqlite::StatementUse& row, float& out) {
    const int column = row.columnType(1);
    if (column == SQLITE_NULL) return {};  // a NaN is stored as no value
    // A whole number is accepted as well, since it converts to a float.
    if (column != SQLITE_FLOAT && column != SQLITE_INTEGER) return {"is not a number"};
    const double v = row.columnDouble(1);
    // An infinity passes and stays one, but a finite 1e39 is refused: it exceeds FLT_MAX, about
    // 3.4e38, and converting it would be undefined.
    if (std::isfinite(v) && std::fabs(v) > FLT_MAX) return {"is out of the range of a float"};
    out = static_cast<float>(v);
    return {};
}

std::string decode(const sqlite::StatementUse& row, std::string& out) {
    if (row.columnType(1) != SQLITE_TEXT) return {"is not text"};
    out = row.columnText(1);
    return {};
}

const char* article(std::string_view type) {
    return type == kIntType ? "an" : "a";
}
}  // namespace

// The database must be open before the statements are prepared on it. Errors are not caught here
// and reach the caller. The write statement replaces type and value together, so setInt followed
// by setString on one key leaves a single row of type string.
Preferences::Preferences(const fs::path& profileDir)
    : file_(fileInProfile(profileDir)),
      db_(openPreferencesFile(file_)),
      read_(sqlite::prepare(db_.get(), "SELECT type, value FROM preferences WHERE key = ?1")),
      has_(sqlite::prepare(db_.get(), "SELECT 1 FROM preferences WHERE key = ?1")),
      write_(sqlite::prepare(db_.get(),
                             "INSERT INTO preferences(key, type, value) VALUES(?1, ?2, ?3) "
                             "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value")),
      delete_(sqlite::prepare(db_.get(), "DELETE FROM preferences WHERE key = ?1")),
      deleteAll_(sqlite::prepare(db_.get(), "DELETE FROM preferences")) {}

Preferences::~Preferences() = default;

// Warns once per key for the life of this object, so a value read in each frame does not flood the
// log.
void Preferences::reportOddValue(std::string_view key, std::string_view why) const {
    if (warned_.count(key)) return;
    warned_.emplace(key);
    logWarn("preferences: the value of '{}' {}; the game reads its default instead", key, why);
}

// Reads `key` as `type`. What another type or a value out of range holds reads as `fallback`.
template <class T>
T Preferences::read(std::string_view key, std::string_view type, T fallback) const {
    // Filled inside the lambda but reported after it, when the statement is no longer in use.
    std::string problem;
    const T value = logFailure("read", key, fallback, [&]() -> T {
        sqlite::StatementUse use(read_.get());
        use.bindText(1, key);
        // A missing key is no problem to report; it just gives the fallback.
        if (!use.step()) return fallback;
        const std::string stored = use.columnText(0);
        if (stored != type) {
            // For a string read through getInt this gives "is a string, not an int".
            problem = "is " + std::string(article(stored)) + " " + stored + ", not " + article(type) + " " +
                      std::string(type);
            return fallback;
        }
        // Starts as the fallback because decode may succeed without setting it, as it does for a
        // stored NULL.
        T out = fallback;
        problem = decode(use, out);
        return problem.empty() ? out : fallback;
    });
    if (!problem.empty()) reportOddValue(key, problem);
    return value;
}

// A missing key, an odd value and a failed read give 0 too; hasKey tells whether a row exists.
int Preferences::getInt(std::string_view key) const {
    return read(key, kIntType, 0);
}

float Preferences::getFloat(std::string_view key) const {
    return read(key, kFloatType, 0.0f);
}

std::string Preferences::getString(std::string_view key) const {
    return read(key, kStringType, std::string());
}

// Looks for the row only, so it is true even where a getter rejects the value and returns its
// default.
bool Preferences::hasKey(std::string_view key) const {
    return logFailure("read", key, false, [&] {
        sqlite::StatementUse use(has_.get());
        use.bindText(1, key);
        return use.step();
    });
}

// Throws sqlite::Error on failure, which the setters catch through logFailure and PreferenceWriter
// catches in tryCommit.
void Preferences::apply(const PreferenceChange& change) {
    switch (change.kind) {
        case PreferenceChange::Kind::set: {
            sqlite::StatementUse use(write_.get());
            use.bindText(1, change.key);
            use.bindText(2, typeOf(change.value));
            // The variant holds one alternative, so just one of these three binds takes place.
            if (const int* i = std::get_if<int>(&change.value)) use.bindInt(3, *i);
            if (const float* f = std::get_if<float>(&change.value)) use.bindDouble(3, *f);
            if (const std::string* s = std::get_if<std::string>(&change.value)) use.bindText(3, *s);
            use.step();
            return;
        }
        case PreferenceChange::Kind::remove: {
            sqlite::StatementUse use(delete_.get());
            use.bindText(1, change.key);
            // Deleting a key that is not there changes no row and is no error, so deleteKey
            // returns true for it as well.
            use.step();
            return;
        }
        case PreferenceChange::Kind::eraseAll: {
            sqlite::StatementUse use(deleteAll_.get());
            use.step();
            return;
        }
    }
}

// Sets how long SQLite itself keeps trying for a lock held by another connection before a
// statement fails as busy.
void Preferences::setBusyTimeout(int milliseconds) {
    sqlite3_busy_timeout(db_.get(), milliseconds);
}

bool Preferences::setInt(std::string_view key, int value) {
    return logFailure("save", key, false, [&] {
        apply(PreferenceChange::set(std::string(key), value));
        return true;
    });
}

bool Preferences::setFloat(std::string_view key, float value) {
    return logFailure("save", key, false, [&] {
        apply(PreferenceChange::set(std::string(key), value));
        return true;
    });
}

bool Preferences::setString(std::string_view key, std::string_view value) {
    return logFailure("save", key, false, [&] {
        // The change owns its strings, so both views are copied and need to be valid only during
        // the call.
        apply(PreferenceChange::set(std::string(key), std::string(value)));
        return true;
    });
}

bool Preferences::deleteKey(std::string_view key) {
    return logFailure("delete", key, false, [&] {
        apply(PreferenceChange::remove(std::string(key)));
        return true;
    });
}

bool Preferences::eraseAll() {
    // There is no single key to name, so "all keys" fills its place in the message: could not
    // erase 'all keys'.
    return logFailure("erase", "all keys", false, [&] {
        apply(PreferenceChange::eraseAll());
        return true;
    });
}
}  // namespace engine
