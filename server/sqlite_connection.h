// One SQLite connection with every statement of ranking_sql.h prepared once
// (persistent), in WAL mode with a busy timeout, so several connections and
// several processes can share one file. Used by one thread at a time.
#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "server/ranking_sql.h"

struct sqlite3;
struct sqlite3_stmt;

namespace ranking {

class SqliteConnection {
public:
    // Opens (creating it and its schema when new) the database at `path`;
    // ":memory:" is a private database of this connection. Throws StoreError.
    explicit SqliteConnection(const std::string& path);
    ~SqliteConnection();
    SqliteConnection(const SqliteConnection&) = delete;
    SqliteConnection& operator=(const SqliteConnection&) = delete;

    // The prepared statement, with its bindings cleared (sqlite_run.h runs it).
    sqlite3_stmt* statement(sql::Statement which);
    [[noreturn]] void fail(const char* what);
    sqlite3* handle() const { return db_; }

private:
    void open(const std::string& path);
    void close();
    void execute(const std::string& sqlText);

    sqlite3* db_ = nullptr;
    std::array<sqlite3_stmt*, sql::kStatementCount> statements_{};
};

}  // namespace ranking
