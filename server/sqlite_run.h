// One run of a prepared statement: bind, step, read columns. The statement is
// reset when the run ends, so no connection keeps a read snapshot open
// between calls (which would hold the WAL file from being checkpointed).
#pragma once
#include <cstdint>
#include <string>

#include "server/sqlite_connection.h"

namespace ranking {

class SqliteRun {
public:
    SqliteRun(SqliteConnection& connection, sql::Statement which);
    ~SqliteRun();
    SqliteRun(const SqliteRun&) = delete;
    SqliteRun& operator=(const SqliteRun&) = delete;

    SqliteRun& bind(int index, int64_t value);
    SqliteRun& bind(int index, const std::string& value);
    // True for a row, false when done; throws StoreError.
    bool step();
    // step() until done, for statements that change data.
    void finish();
    int64_t integer(int column) const;
    std::string text(int column) const;

private:
    SqliteConnection& connection_;
    sqlite3_stmt* statement_;
};

}  // namespace ranking
