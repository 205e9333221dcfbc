/*
 * Opens one SQLite connection, sets WAL and synchronous for file databases, creates the schema
 * when absent, and prepares every statement once. Any failure throws StoreError after the
 * constructor closes whatever was opened. statement hands out a prepared statement with its
 * bindings cleared.
 */
#include "server/sqlite_connection.h"

#include <sqlite3.h>

#include <string_view>

#include "server/ranking_store.h"

namespace ranking {

namespace {

constexpr int kBusyTimeoutMs = 5000;

// Each statement's parameters must be $1, $2, ... in order of first use, or
// SQLite would number them differently from PostgreSQL.
bool parametersInOrder(sqlite3_stmt* statement)
{
    const int count = sqlite3_bind_parameter_count(statement);
    for (int i = 1; i <= count; ++i) {
        const char* name = sqlite3_bind_parameter_name(statement, i);
        // "$1" then "$2" passes. A statement whose first parameter is "$2", or that uses "?" (no
        // name), fails.
        if (name == nullptr || std::string_view(name) != "$" + std::to_string(i)) return false;
    }
    return true;
}

}  // namespace

SqliteConnection::SqliteConnection(const std::string& path)
{
    // open may throw after some handles exist. close releases them here, because the destructor
    // does not run when a constructor throws.
    try {
        open(path);
    } catch (...) {
        close();
        throw;
    }
}

void SqliteConnection::open(const std::string& path)
{
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    if (sqlite3_open_v2(path.c_str(), &db_, flags, nullptr) != SQLITE_OK) fail("open");
    sqlite3_busy_timeout(db_, kBusyTimeoutMs);
    if (path != ":memory:") {
        execute("PRAGMA journal_mode=WAL");
        // With WAL, NORMAL loses no committed row on a crash of the process;
        // only a power cut may take the last transactions.
        execute("PRAGMA synchronous=NORMAL");
    }
    execute(sql::createBoard(sql::kSqliteId));
    execute(sql::kCreateOrderIndex);
    for (int i = 0; i < sql::kStatementCount; ++i) {
        if (sqlite3_prepare_v3(db_, sql::kStatements[i], -1, SQLITE_PREPARE_PERSISTENT,
                               &statements_[i], nullptr) != SQLITE_OK)
            fail("prepare");
        // A statement with misordered parameters is already stored in statements_, so close still
        // finalizes it.
        if (!parametersInOrder(statements_[i])) throw StoreError("sqlite: parameters out of order");
    }
}

SqliteConnection::~SqliteConnection() { close(); }

void SqliteConnection::close()
{
    for (sqlite3_stmt*& statement : statements_) {
        sqlite3_finalize(statement);
        statement = nullptr;
    }
    sqlite3_close_v2(db_);
    db_ = nullptr;
}

void SqliteConnection::fail(const char* what)
{
    // sqlite3_open_v2 leaves the handle null only when it cannot allocate one, hence the
    // out-of-memory text.
    const std::string detail = db_ != nullptr ? sqlite3_errmsg(db_) : "out of memory";
    throw StoreError(std::string("sqlite ") + what + ": " + detail);
}

void SqliteConnection::execute(const std::string& sqlText)
{
    if (sqlite3_exec(db_, sqlText.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) fail("schema");
}

sqlite3_stmt* SqliteConnection::statement(sql::Statement which)
{
    sqlite3_stmt* statement = statements_[which];
    sqlite3_clear_bindings(statement);
    return statement;
}

}  // namespace ranking
