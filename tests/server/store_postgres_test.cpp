// The storage suite on PostgreSQL, against the throwaway cluster of this test
// run. Every test starts from an empty table.
#include "postgres_cluster.h"
#include "server/store_factory.h"
#include "store_suite.h"

namespace ranking::suite {
namespace {

std::unique_ptr<RankingStore> emptyPostgresStore()
{
    const std::optional<std::string> url = cluster::postgresUrl();
    if (!url) throw std::runtime_error("no PostgreSQL cluster: PQ_TEST_PG_STATE names none");
    std::unique_ptr<RankingStore> store = openStore(*url, 4);
    cluster::emptyRanking(*url);
    return store;
}

INSTANTIATE_TEST_SUITE_P(Postgres, StoreSuite,
                         ::testing::Values(StoreMaker{"cluster", emptyPostgresStore}), makerName);

TEST(PostgresStore, RefusesAnUnreachableDatabase)
{
    EXPECT_THROW(openStore("postgresql://ranking@127.0.0.1:1/none", 1), StoreError);
}

}  // namespace
}  // namespace ranking::suite
