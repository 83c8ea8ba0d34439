#pragma once
// Owning handles for SQLite connections and statements, and the small calls built on them.
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace engine::sqlite {
struct ConnectionCloser {
    void operator()(sqlite3* db) const;
};
struct StatementFinalizer {
    void operator()(sqlite3_stmt* stmt) const;
};
using Connection = std::unique_ptr<sqlite3, ConnectionCloser>;
using Statement = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

// A failed SQLite call; `code` is the primary result code (SQLITE_BUSY, SQLITE_CORRUPT, ...).
class Error : public std::runtime_error {
  public:
    Error(int code, const std::string& what) : std::runtime_error(what), code_(code) {}
    int code() const { return code_; }

  private:
    int code_;
};

Connection open(const std::string& path);
Statement prepare(sqlite3* db, std::string_view sql);
// Runs one statement and returns the first column of its first row ("" when it yields none).
std::string queryText(sqlite3* db, std::string_view sql);
// Whether a result code says the file is not a usable database, as opposed to locked or out of space.
bool meansDamaged(int code);

// Resets and unbinds a reused statement when it goes out of scope, so that no read
// transaction stays open between calls and no bound view outlives its call.
class StatementUse {
  public:
    explicit StatementUse(sqlite3_stmt* stmt) : stmt_(stmt) {}
    ~StatementUse();
    StatementUse(const StatementUse&) = delete;
    StatementUse& operator=(const StatementUse&) = delete;

    void bindText(int index, std::string_view text);
    void bindInt(int index, long long value);
    void bindDouble(int index, double value);
    // One step: true when a row is ready, false when the statement is done; throws on failure.
    bool step();
    int columnType(int index) const;  // SQLITE_INTEGER, SQLITE_FLOAT, SQLITE_TEXT, SQLITE_BLOB or SQLITE_NULL
    long long columnInt(int index) const;
    double columnDouble(int index) const;
    std::string columnText(int index) const;

  private:
    void check(int rc);
    sqlite3_stmt* stmt_;
};
}  // namespace engine::sqlite
