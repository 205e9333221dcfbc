/*
 * Implements the store over PostgreSQL with libpqxx. When a pooled connection opens, it creates
 * the schema under an advisory lock and prepares every statement from ranking_sql.h by index. Each
 * method borrows a connection through withConnection, runs prepared statements outside any
 * explicit transaction and maps the rows to Entry values. Library failures reach callers as
 * StoreError.
 */
#include "server/postgres_store.h"

#include <pqxx/pqxx>

#include <algorithm>
#include <string>

#include "server/ranking_sql.h"

namespace ranking {

struct PostgresConnection {
    explicit PostgresConnection(const std::string& address) : link(address) {}
    pqxx::connection link;
};

namespace {

// Serialises the schema step of processes that start together.
constexpr int64_t kSchemaLock = 0x706f726f74746121;

// Prepared statements are named by their index into sql::kStatements, so run needs only that
// index.
std::string statementName(int which) { return "ranking_" + std::to_string(which); }

std::unique_ptr<PostgresConnection> openConnection(const std::string& address)
{
    auto opened = std::make_unique<PostgresConnection>(address);
    pqxx::connection* connection = &opened->link;
    {
        pqxx::work schema(*connection);
        // The lock is scoped to the transaction and held until commit, so a second process
        // starting at the same moment waits instead of running the schema statements alongside.
        schema.exec_params("SELECT pg_advisory_xact_lock($1)", kSchemaLock);
        schema.exec(sql::createBoard(sql::kPostgresId));
        schema.exec(sql::kCreateOrderIndex);
        schema.commit();
    }
    // Prepared statements belong to one connection, so each new connection prepares them all.
    for (int i = 0; i < sql::kStatementCount; ++i) {
        connection->prepare(statementName(i), sql::kStatements[i]);
        connection->prepare_now(statementName(i));  // a broken statement fails at start
    }
    return opened;
}

// Columns id, name, score_text, score_value, registered_at, verified.
Entry entryColumns(const pqxx::row& row)
{
    Entry e;
    e.id = row[0].as<int64_t>();
    e.name = row[1].as<std::string>();
    e.scoreText = row[2].as<std::string>();
    // score_value is read as a 64-bit integer and narrowed to uint32_t. verified is stored as an
    // integer, and any nonzero value counts as true.
    e.scoreValue = uint32_t(row[3].as<int64_t>());
    e.registeredAtMs = row[4].as<int64_t>();
    e.verified = row[5].as<int>() != 0;
    return e;
}

// Every statement here is one implicit transaction of its own.
template<class... Args> pqxx::result run(PostgresConnection& c, int which, Args&&... args)
{
    pqxx::nontransaction t(c.link);
    return t.exec_prepared(statementName(which), std::forward<Args>(args)...);
}

}  // namespace

PostgresStore::PostgresStore(const std::string& address, int connections)
    : pool_(std::max(1, connections), [address] { return openConnection(address); })
{
    // This borrows a connection and runs a statement, so an unreachable address or a failing
    // schema step throws StoreError from the constructor.
    count();
}

PostgresStore::~PostgresStore() = default;

template<class Work> auto PostgresStore::withConnection(Work&& work)
{
    // StoreError passes through unchanged. Any other std::exception, such as a libpqxx error, is
    // wrapped with a postgresql prefix so callers handle one type.
    try {
        return pool_.with(std::forward<Work>(work));
    } catch (const StoreError&) {
        throw;
    } catch (const std::exception& e) {
        throw StoreError(std::string("postgresql: ") + e.what());
    }
}

RegisterResult PostgresStore::registerBest(const Registration& r)
{
    return withConnection([&](PostgresConnection& c) {
        const int64_t tick = r.identity.stampTick, time = r.identity.stampTime;
        // A non-empty result from the upsert is taken as a write. An empty one means the stored
        // time was kept, and a second statement then fetches its id by identity.
        const pqxx::result written = run(c, sql::kUpsert, tick, time, r.name, r.scoreText,
                                         int64_t{r.scoreValue}, r.registeredAtMs);
        if (!written.empty()) return RegisterResult{written[0][0].as<int64_t>(), true};
        const pqxx::result kept = run(c, sql::kEntryOf, tick, time);
        // The two statements run as separate transactions, so the row can vanish between them.
        if (kept.empty()) throw StoreError("postgresql: the kept entry is gone");
        return RegisterResult{kept[0][0].as<int64_t>(), false};
    });
}

std::vector<Entry> PostgresStore::top(int limit)
{
    return withConnection([&](PostgresConnection& c) {
        std::vector<Entry> entries;
        for (const pqxx::row& row : run(c, sql::kTop, int64_t{limit})) {
            entries.push_back(entryColumns(row));
            // Ranks come from position in the result, starting at 1, so they rely on kTop
            // returning rows in ranking order.
            entries.back().rank = int64_t(entries.size());
        }
        return entries;
    });
}

std::optional<Entry> PostgresStore::entry(int64_t id)
{
    return withConnection([&](PostgresConnection& c) -> std::optional<Entry> {
        const pqxx::result found = run(c, sql::kEntry, id);
        if (found.empty()) return std::nullopt;
        Entry e = entryColumns(found[0]);
        // Column 6, after the six entry columns, carries the entry's rank.
        e.rank = found[0][6].as<int64_t>();
        return e;
    });
}

std::optional<int64_t> PostgresStore::entryOf(Identity identity)
{
    return withConnection([&](PostgresConnection& c) -> std::optional<int64_t> {
        const pqxx::result found =
            run(c, sql::kEntryOf, int64_t{identity.stampTick}, int64_t{identity.stampTime});
        if (found.empty()) return std::nullopt;
        return found[0][0].as<int64_t>();
    });
}

std::vector<ValueCount> PostgresStore::valueCounts()
{
    return withConnection([&](PostgresConnection& c) {
        std::vector<ValueCount> counts;
        for (const pqxx::row& row : run(c, sql::kValueCounts))
            counts.push_back({uint32_t(row[0].as<int64_t>()), row[1].as<int64_t>()});
        return counts;
    });
}

int64_t PostgresStore::count()
{
    return withConnection(
        [&](PostgresConnection& c) { return run(c, sql::kCount)[0][0].as<int64_t>(); });
}

bool PostgresStore::markVerified(int64_t id, uint32_t scoreValue)
{
    return withConnection([&](PostgresConnection& c) {
        // True only when the statement changed at least one row.
        return run(c, sql::kMarkVerified, id, int64_t{scoreValue}).affected_rows() > 0;
    });
}

}  // namespace ranking
