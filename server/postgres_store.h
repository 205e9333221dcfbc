// The shared back end: PostgreSQL through libpqxx, a pool of connections per
// process, every statement prepared on each connection when it opens. Any
// number of server processes may use one database: each registration is one
// statement, so they all see one ranking.
#pragma once
#include <memory>
#include <string>

#include "server/connection_pool.h"
#include "server/ranking_store.h"

namespace ranking {

struct PostgresConnection;  // a libpqxx connection, inside postgres_store.cpp

class PostgresStore : public RankingStore {
public:
    // Connects once at once (creating the schema when missing) so a bad
    // address fails here. Throws StoreError.
    PostgresStore(const std::string& address, int connections);
    ~PostgresStore() override;

    RegisterResult registerBest(const Registration& registration) override;
    std::vector<Entry> top(int limit) override;
    std::optional<Entry> entry(int64_t id) override;
    std::optional<int64_t> entryOf(Identity identity) override;
    std::vector<ValueCount> valueCounts() override;
    int64_t count() override;
    bool markVerified(int64_t id, uint32_t scoreValue) override;

private:
    template<class Work> auto withConnection(Work&& work);

    ConnectionPool<PostgresConnection> pool_;
};

}  // namespace ranking
