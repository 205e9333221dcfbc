/*
 * Implements the ranking store on SQLite. Each public method borrows a connection from the pool
 * through pool_.with, runs named statements on it with SqliteRun and turns the rows into entries,
 * counts or ids. A run's statement is reset before the method hands the connection back.
 * Registration first tries an upsert; if that returns no row, a second statement looks up the
 * entry the store kept.
 */
#include "server/sqlite_store.h"

#include <sqlite3.h>

#include <algorithm>

#include "server/sqlite_run.h"

namespace ranking {

namespace {

// Columns id, name, score_text, score_value, registered_at, verified.
Entry entryColumns(const SqliteRun& run)
{
    Entry e;
    e.id = run.integer(0);
    e.name = run.text(1);
    e.scoreText = run.text(2);
    // The score value is stored as a 64-bit integer and cut back to 32 bits here.
    e.scoreValue = uint32_t(run.integer(3));
    e.registeredAtMs = run.integer(4);
    e.verified = run.integer(5) != 0;
    return e;
}

SqliteRun& bindIdentity(SqliteRun& run, int first, Identity identity)
{
    // The identity takes two consecutive parameters, first and first + 1, so registerBest binds
    // the other fields from 3 on.
    return run.bind(first, int64_t{identity.stampTick})
        .bind(first + 1, int64_t{identity.stampTime});
}

int poolSize(const std::string& path, int connections)
{
    // Each ":memory:" connection opens its own empty database, so the pool is kept to one
    // connection and every call sees the same data. Any other path gets at least one connection:
    // poolSize("rank.db", 0) is 1.
    return path == ":memory:" ? 1 : std::max(1, connections);
}

}  // namespace

SqliteStore::SqliteStore(const std::string& path, int connections)
    : pool_(poolSize(path, connections),
            [path] { return std::make_unique<SqliteConnection>(path); })
{
    // The query goes through the pool, so an error in opening or querying leaves the constructor
    // as an exception.
    count();
}

RegisterResult SqliteStore::registerBest(const Registration& r)
{
    return pool_.with([&](SqliteConnection& c) {
        {
            // The block ends the upsert's run, which resets its statement, before the lookup runs
            // on the same connection.
            SqliteRun upsert(c, sql::kUpsert);
            bindIdentity(upsert, 1, r.identity)
                .bind(3, r.name)
                .bind(4, r.scoreText)
                .bind(5, int64_t{r.scoreValue})
                .bind(6, r.registeredAtMs);
            // A row back is read as a registration that took, with the entry's id in column 0. No
            // row means the store kept the existing entry.
            if (upsert.step()) {
                const int64_t id = upsert.integer(0);
                // Steps the upsert to completion before the run is reset.
                upsert.finish();
                return RegisterResult{id, true};
            }
        }
        SqliteRun kept(c, sql::kEntryOf);
        // An identity that had no row after the upsert is treated as an error, not as an empty
        // result.
        if (!bindIdentity(kept, 1, r.identity).step())
            throw StoreError("sqlite: the kept entry is gone");
        return RegisterResult{kept.integer(0), false};
    });
}

std::vector<Entry> SqliteStore::top(int limit)
{
    return pool_.with([&](SqliteConnection& c) {
        SqliteRun run(c, sql::kTop);
        run.bind(1, int64_t{limit});
        std::vector<Entry> entries;
        while (run.step()) {
            entries.push_back(entryColumns(run));
            // The rank is the position in the returned order, counted from 1. The third row gets
            // rank 3, even when its score equals the second's.
            entries.back().rank = int64_t(entries.size());
        }
        return entries;
    });
}

std::optional<Entry> SqliteStore::entry(int64_t id)
{
    return pool_.with([&](SqliteConnection& c) -> std::optional<Entry> {
        SqliteRun run(c, sql::kEntry);
        if (!run.bind(1, id).step()) return std::nullopt;
        Entry e = entryColumns(run);
        // Unlike top(), the rank comes from the query, in its seventh column.
        e.rank = run.integer(6);
        return e;
    });
}

std::optional<int64_t> SqliteStore::entryOf(Identity identity)
{
    return pool_.with([&](SqliteConnection& c) -> std::optional<int64_t> {
        SqliteRun run(c, sql::kEntryOf);
        if (!bindIdentity(run, 1, identity).step()) return std::nullopt;
        return run.integer(0);
    });
}

std::vector<ValueCount> SqliteStore::valueCounts()
{
    return pool_.with([&](SqliteConnection& c) {
        SqliteRun run(c, sql::kValueCounts);
        std::vector<ValueCount> counts;
        while (run.step()) counts.push_back({uint32_t(run.integer(0)), run.integer(1)});
        return counts;
    });
}

int64_t SqliteStore::count()
{
    return pool_.with([&](SqliteConnection& c) {
        SqliteRun run(c, sql::kCount);
        // The step result is not checked; the count query is expected to give exactly one row.
        run.step();
        return run.integer(0);
    });
}

bool SqliteStore::markVerified(int64_t id, uint32_t scoreValue)
{
    return pool_.with([&](SqliteConnection& c) {
        SqliteRun run(c, sql::kMarkVerified);
        run.bind(1, id).bind(2, int64_t{scoreValue}).finish();
        // sqlite3_changes counts the rows changed by the last statement on this connection. It is
        // read while pool_.with still holds the connection, so false means no row matched.
        return sqlite3_changes(c.handle()) > 0;
    });
}

}  // namespace ranking
