/*
 * Runs one prepared statement that the connection hands out, from binding its parameters through
 * stepping to reading columns, and resets it when the run is destroyed. The bind overloads return
 * the run so calls can chain. Any result code other than SQLITE_ROW or SQLITE_DONE, and any failed
 * bind, goes to the connection's fail with the operation's name. Column reads refer to the current
 * row, so they mean something only after step() returned true.
 */
#include "server/sqlite_run.h"

#include <sqlite3.h>

namespace ranking {

SqliteRun::SqliteRun(SqliteConnection& connection, sql::Statement which)
    : connection_(connection), statement_(connection.statement(which))
{}

// sqlite3_reset keeps the bound values, so the next run of the same statement must bind every
// parameter again.
SqliteRun::~SqliteRun() { sqlite3_reset(statement_); }

SqliteRun& SqliteRun::bind(int index, int64_t value)
{
    if (sqlite3_bind_int64(statement_, index, value) != SQLITE_OK) connection_.fail("bind");
    return *this;
}

SqliteRun& SqliteRun::bind(int index, const std::string& value)
{
    // SQLITE_TRANSIENT makes SQLite copy the text, so the string may be gone before step() runs.
    if (sqlite3_bind_text(statement_, index, value.data(), int(value.size()), SQLITE_TRANSIENT) !=
        SQLITE_OK)
        connection_.fail("bind");
    return *this;
}

bool SqliteRun::step()
{
    const int rc = sqlite3_step(statement_);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    connection_.fail("step");
}

void SqliteRun::finish()
{
    while (step()) {
    }
}

int64_t SqliteRun::integer(int column) const { return sqlite3_column_int64(statement_, column); }

std::string SqliteRun::text(int column) const
{
    // A NULL column gives a null pointer and so an empty string. The length comes from
    // sqlite3_column_bytes, called after the text, so embedded zero bytes are kept.
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement_, column));
    return text != nullptr ? std::string(text, size_t(sqlite3_column_bytes(statement_, column)))
                           : std::string();
}

}  // namespace ranking
