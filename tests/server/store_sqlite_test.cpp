// The storage suite on SQLite: a private in-memory database, and a file
// shared by a pool of connections as the server uses it.
#include <unistd.h>

#include <filesystem>

#include "server/sqlite_store.h"
#include "server/store_factory.h"
#include "store_suite.h"

namespace ranking::suite {
namespace {

namespace fs = std::filesystem;

// One folder for the whole run, removed when the program ends.
struct ScratchFolder {
    ScratchFolder()
        : path(fs::temp_directory_path() / ("ranking-store-" + std::to_string(getpid())))
    {
        fs::remove_all(path);
        fs::create_directories(path);
    }
    ~ScratchFolder() { fs::remove_all(path); }
    fs::path path;
};
ScratchFolder scratch;

fs::path freshFile()
{
    static int serial = 0;
    return scratch.path / ("ranking-" + std::to_string(++serial) + ".sqlite");
}

INSTANTIATE_TEST_SUITE_P(
    Sqlite, StoreSuite,
    ::testing::Values(StoreMaker{"memory", [] { return openStore("sqlite::memory:", 4); }},
                      StoreMaker{"file",
                                 [] { return openStore("sqlite:" + freshFile().string(), 4); }}),
    makerName);

TEST(SqliteStore, FileKeepsTheRankingAcrossOpenings)
{
    const fs::path file = freshFile();
    openStore("sqlite:" + file.string(), 2)->registerBest({{1, 2}, "kept", "9.99", 7, 1});
    const auto again = openStore("sqlite:" + file.string(), 2);
    ASSERT_EQ(1, again->count());
    EXPECT_EQ("kept", again->top(1)[0].name);
}

TEST(StoreFactory, RefusesUnknownAddressesAndUnopenableFiles)
{
    for (const char* address : {"", "sqlite:", "mysql://x/y", "/tmp/file.sqlite"}) {
        SCOPED_TRACE(address);
        EXPECT_THROW(openStore(address, 1), StoreError);
    }
    EXPECT_THROW(openStore("sqlite:/nonexistent-dir/sub/ranking.sqlite", 1), StoreError);
}

}  // namespace
}  // namespace ranking::suite
