// The embedded back end: one SQLite file (WAL), a pool of connections, one
// per thread at work. ":memory:" gives a private database of one connection
// (tests). Several processes may share one file; they then share its ranking.
#pragma once
#include <memory>
#include <string>

#include "server/connection_pool.h"
#include "server/ranking_store.h"
#include "server/sqlite_connection.h"

namespace ranking {

class SqliteStore : public RankingStore {
public:
    // Opens one connection at once so a bad path fails here. Throws StoreError.
    SqliteStore(const std::string& path, int connections);

    RegisterResult registerBest(const Registration& registration) override;
    std::vector<Entry> top(int limit) override;
    std::optional<Entry> entry(int64_t id) override;
    std::optional<int64_t> entryOf(Identity identity) override;
    std::vector<ValueCount> valueCounts() override;
    int64_t count() override;
    bool markVerified(int64_t id, uint32_t scoreValue) override;

private:
    ConnectionPool<SqliteConnection> pool_;
};

}  // namespace ranking
