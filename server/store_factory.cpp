/*
 * Picks the store for a database address by its prefix and opens it. Anything unrecognised, or
 * "sqlite:" with nothing after it, throws StoreError.
 */
#include "server/store_factory.h"

#include <string_view>

#include "server/postgres_store.h"
#include "server/sqlite_store.h"

namespace ranking {

std::unique_ptr<RankingStore> openStore(const std::string& address, int connections)
{
    const std::string_view a(address);
    if (a.starts_with("sqlite:")) {
        // The 7 characters of "sqlite:" are dropped, so "sqlite:rank.db" opens "rank.db" and
        // "sqlite::memory:" opens ":memory:".
        const std::string path(a.substr(7));
        if (path.empty()) throw StoreError("sqlite: the address names no file");
        return std::make_unique<SqliteStore>(path, connections);
    }
    if (a.starts_with("postgresql://") || a.starts_with("postgres://"))
        return std::make_unique<PostgresStore>(address, connections);
    throw StoreError("the database address is neither sqlite:PATH nor postgresql://...");
}

}  // namespace ranking
