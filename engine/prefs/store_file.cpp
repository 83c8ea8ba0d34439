#include "engine/prefs/store_file.hpp"

#include <sqlite3.h>

#include <stdexcept>
#include <string>

#include "engine/core/log.hpp"
#include "engine/prefs/damaged_file.hpp"
#include "engine/prefs/file_lock.hpp"

namespace engine {
namespace fs = std::filesystem;

namespace {
class DamagedFile : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS preferences("
    " key TEXT PRIMARY KEY NOT NULL,"
    " type TEXT NOT NULL CHECK(type IN ('int', 'float', 'string')),"
    " value"
    ") WITHOUT ROWID";

// The check reports over several lines; the log wants one.
std::string oneLine(std::string text) {
    for (char& c : text)
        if (c == '\n') c = ' ';
    return text;
}

// A database made by another program (or another version of the table) is as unusable as a
// damaged file: every statement the store runs must compile against its table. Checked before
// anything is written, so the file is set aside as it was found.
void checkLayout(sqlite3* db) {
    const std::string kind = sqlite::queryText(
        db, "SELECT type FROM sqlite_master WHERE name = 'preferences' AND type != 'trigger'");
    if (kind.empty()) return;  // a new file, or one without our table: it is made
    // A view or an index of that name leaves no room for the table.
    if (kind != "table") throw DamagedFile("it is a database of another layout: its 'preferences' is a " + kind);

    for (const char* sql : {"SELECT key, type, value FROM preferences",
                            "INSERT INTO preferences(key, type, value) VALUES(?1, ?2, ?3) "
                            "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value"}) {
        try {
            sqlite::prepare(db, sql);
        } catch (const sqlite::Error& error) {
            throw DamagedFile(std::string("it is a database of another layout: ") + error.what());
        }
    }
}

void configure(sqlite3* db) {
    // WAL lets readers go on while another process writes; FULL syncs the log on every commit, so
    // a set that returned survives a power cut too, not only a crash of the game.
    if (sqlite::queryText(db, "PRAGMA journal_mode=WAL") != "wal")
        throw std::runtime_error("the preferences file cannot use a write-ahead log here");
    sqlite::queryText(db, "PRAGMA synchronous=FULL");
    sqlite::queryText(db, kCreateTable);
}

sqlite::Connection openChecked(const fs::path& file) {
    try {
        sqlite::Connection db = sqlite::open(file.string());
        sqlite3_busy_timeout(db.get(), kPreferencesBusyTimeoutMs);
        const std::string check = sqlite::queryText(db.get(), "PRAGMA quick_check(1)");
        if (check != "ok") throw DamagedFile(oneLine(check));
        checkLayout(db.get());
        configure(db.get());
        return db;
    } catch (const sqlite::Error& error) {
        if (sqlite::meansDamaged(error.code())) throw DamagedFile(error.what());
        throw std::runtime_error(file.string() + ": " + error.what());
    }
}
}  // namespace

sqlite::Connection openPreferencesFile(const fs::path& file) {
    // Opening is one process at a time: switching a new file to WAL does not wait for a busy
    // file, and a process that finds a damaged file must not move aside a fresh one made meanwhile.
    const FileLock lock(fs::path(file.string() + ".lock"));
    try {
        return openChecked(file);
    } catch (const DamagedFile& damage) {
        const fs::path aside = moveDamagedAside(file);
        logWarn("preferences: {} is damaged ({}); moved it to {} and started a fresh store", file.string(),
                damage.what(), aside.string());
    }
    try {
        return openChecked(file);
    } catch (const DamagedFile& damage) {
        throw std::runtime_error(file.string() + ": a fresh preferences file is damaged: " + damage.what());
    }
}
}  // namespace engine
