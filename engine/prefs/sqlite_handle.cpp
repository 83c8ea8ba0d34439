/*
 * Wraps SQLite's C calls in handles that free themselves and turns failed calls into Error. A
 * connection comes from open, statements are prepared on it, and a StatementUse covers one run of
 * a statement: bind, step, read the columns, then reset, which leaves the statement ready for the
 * next run.
 */
#include "engine/prefs/sqlite_handle.hpp"

#include <sqlite3.h>

namespace engine::sqlite {
namespace {
// The message belongs to the latest call on the connection, so this must run before any other call
// on it.
std::string describe(sqlite3* db, int rc) {
    return db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
}
}  // namespace

// Unlike sqlite3_close, this accepts statements that are not finalized yet and frees the
// connection after the last of them.
void ConnectionCloser::operator()(sqlite3* db) const {
    sqlite3_close_v2(db);
}
void StatementFinalizer::operator()(sqlite3_stmt* stmt) const {
    sqlite3_finalize(stmt);
}

Connection open(const std::string& path) {
    sqlite3* raw = nullptr;
    const int rc = sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    // Owned before the check, because a failed open usually still returns a handle that has to be
    // closed.
    Connection db(raw);
    if (rc != SQLITE_OK) throw Error(rc & 0xff, path + ": " + describe(raw, rc));
    sqlite3_extended_result_codes(raw, 1);
    return db;
}

Statement prepare(sqlite3* db, std::string_view sql) {
    sqlite3_stmt* raw = nullptr;
    const int rc =
        sqlite3_prepare_v3(db, sql.data(), int(sql.size()), SQLITE_PREPARE_PERSISTENT, &raw, nullptr);
    Statement stmt(raw);
    if (rc != SQLITE_OK) throw Error(rc & 0xff, describe(db, rc));
    return stmt;
}

std::string queryText(sqlite3* db, std::string_view sql) {
    const Statement stmt = prepare(db, sql);
    // Declared after `stmt`, so it is destroyed first and the reset runs before the statement is
    // finalized.
    StatementUse use(stmt.get());
    return use.step() ? use.columnText(0) : std::string();
}

bool meansDamaged(int code) {
    return code == SQLITE_CORRUPT || code == SQLITE_NOTADB;
}

StatementUse::~StatementUse() {
    sqlite3_reset(stmt_);
    sqlite3_clear_bindings(stmt_);
}

void StatementUse::bindText(int index, std::string_view text) {
    // An empty view may carry no pointer, which SQLite would bind as NULL rather than "".
    const char* data = text.data() ? text.data() : "";
    // SQLITE_STATIC makes no copy: the text must stay alive until this object is gone. Parameters
    // count from 1, columns from 0.
    check(sqlite3_bind_text(stmt_, index, data, int(text.size()), SQLITE_STATIC));
}

void StatementUse::bindInt(int index, long long value) {
    check(sqlite3_bind_int64(stmt_, index, value));
}

void StatementUse::bindDouble(int index, double value) {
    check(sqlite3_bind_double(stmt_, index, value));
}

bool StatementUse::step() {
    const int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    check(rc);
    return false;
}

int StatementUse::columnType(int index) const {
    return sqlite3_column_type(stmt_, index);
}

long long StatementUse::columnInt(int index) const {
    return sqlite3_column_int64(stmt_, index);
}

double StatementUse::columnDouble(int index) const {
    return sqlite3_column_double(stmt_, index);
}

std::string StatementUse::columnText(int index) const {
    // The text is fetched before its length, as the fetch may convert the value. Using the length
    // keeps embedded NULs.
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, index));
    return text ? std::string(text, std::size_t(sqlite3_column_bytes(stmt_, index))) : std::string();
}

void StatementUse::check(int rc) {
    // The low byte is the primary code: 517 (SQLITE_BUSY_SNAPSHOT) becomes 5 (SQLITE_BUSY).
    if (rc != SQLITE_OK) throw Error(rc & 0xff, describe(sqlite3_db_handle(stmt_), rc));
}
}  // namespace engine::sqlite
