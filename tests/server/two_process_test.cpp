// Two server processes on one database give one ranking: registrations
// through either land in the same table, each sees the other's at once where
// it reads fresh (the highlighted row) and within a second in its cached
// page. Runs on a shared SQLite file always, and on PostgreSQL where the
// test run has a cluster (PQ_TEST_PG_STATE).
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <regex>
#include <thread>

#include "ranking_text.h"
#include "server/form_fields.h"
#include "server/store_factory.h"
#ifdef PQ_TEST_WITH_POSTGRES
#include "postgres_cluster.h"
#endif

// Handed to posix_spawn so each server starts with the test process's own environment.
extern char** environ;

namespace ranking {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Runs the server binary as a child process with its stderr in a log file, and learns its port
// from that log. The destructor stops a server that the test has not stopped.
class ServerProcess {
public:
    ServerProcess(const std::string& database, const fs::path& log) : log_(log)
    {
        const char* binary = std::getenv("PQ_RANKING_SERVER");
        if (binary == nullptr) throw std::runtime_error("PQ_RANKING_SERVER is not set");
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // The child's stderr (descriptor 2) goes to the log, truncated, so awaitPort reads only
        // this run's lines.
        posix_spawn_file_actions_addopen(&actions, 2, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0600);
        // Port 0 lets the system pick a free port, so the two servers never compete for one, and
        // the one picked is read back from the log.
        std::vector<std::string> args = {binary, "--listen", "127.0.0.1:0",
                                         "--db", database,   "--max-registrations-per-minute",
                                         "0"};
        std::vector<char*> argv;
        // data() gives writable pointers into args, which lives until after posix_spawn has copied
        // the argument list.
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        const int failed = posix_spawn(&pid_, binary, &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        if (failed != 0) throw std::runtime_error("cannot start the server");
        // The constructor returns only once the log names the port, so client() never sees port 0.
        port_ = awaitPort();
    }
    ~ServerProcess()
    {
        // pid_ is 0 after stop(), so a server stopped by the test is not signalled or waited for
        // twice.
        if (pid_ > 0) stop();
    }
    // SIGTERM; the exit status.
    int stop()
    {
        ::kill(pid_, SIGTERM);
        int status = 0;
        ::waitpid(pid_, &status, 0);
        pid_ = 0;
        // A normal exit gives its code; a death by signal gives 128 plus the signal number, e.g.
        // 137 for SIGKILL (9), so it can never be taken for a clean 0.
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    httplib::Client client() const { return httplib::Client("127.0.0.1", port_); }

private:
    // Re-reads the whole log every 10 ms, for up to 1000 tries (about ten seconds), until the line
    // announcing the address appears.
    int awaitPort()
    {
        const std::regex serving(R"(serving http://127\.0\.0\.1:(\d+))");
        for (int i = 0; i < 1000; ++i) {
            std::ifstream in(log_);
            const std::string text((std::istreambuf_iterator<char>(in)), {});
            std::smatch m;
            if (std::regex_search(text, m, serving)) return std::stoi(m[1]);
            std::this_thread::sleep_for(10ms);
        }
        throw std::runtime_error("the server did not start");
    }

    fs::path log_;
    pid_t pid_ = 0;
    int port_ = 0;
};

struct Database {
    std::string name;
    // Called with the scratch folder before the servers start; both servers get the same returned
    // address as --db.
    std::function<std::string(const fs::path& scratch)> prepare;  // empty database's address
};

class TwoProcesses : public ::testing::TestWithParam<Database> {
protected:
    void SetUp() override
    {
        // The folder is named after this process's pid, so separate test runs use separate
        // folders. A leftover folder from an earlier process with the same pid is cleared.
        scratch = fs::temp_directory_path() / ("ranking-two-" + std::to_string(getpid()));
        fs::remove_all(scratch);
        fs::create_directories(scratch);
        address = GetParam().prepare(scratch);
    }
    void TearDown() override { fs::remove_all(scratch); }

    // Posts one ranking text and a name as a form. Any answer but a 303 redirect gives "", which
    // callers treat as failure; otherwise the Location header is returned.
    static std::string registerThrough(httplib::Client& c, uint32_t stamp, uint32_t ms,
                                       const std::string& name)
    {
        const auto r = c.Post("/cgi-bin/ranking/rdiv.cgi",
                              encodeForm({{"Y", sample::rankingText(ms, stamp)}, {"name", name}}),
                              "application/x-www-form-urlencoded");
        if (!r || r->status != 303) return "";
        return r->get_header_value("Location");
    }

    fs::path scratch;
    std::string address;
};

TEST_P(TwoProcesses, GiveOneRanking)
{
    ServerProcess a(address, scratch / "a.log"), b(address, scratch / "b.log");
    httplib::Client ca = a.client(), cb = b.client();

    // Both at once, each with its own players.
    std::thread first([&] {
        httplib::Client c = a.client();
        for (uint32_t i = 1; i <= 30; ++i) EXPECT_NE("", registerThrough(c, i, 5000 + i * 10, "a"));
    });
    std::thread second([&] {
        httplib::Client c = b.client();
        for (uint32_t i = 31; i <= 60; ++i)
            EXPECT_NE("", registerThrough(c, i, 5000 + i * 10, "b"));
    });
    first.join();
    second.join();
    // One player through both: better through B, then worse through A.
    registerThrough(ca, 100, 20000, "first");
    const std::string better = registerThrough(cb, 100, 4000, "better");
    const std::string worse = registerThrough(ca, 100, 30000, "worse");
    ASSERT_NE("", better);
    // The worse time is not stored. Its redirect is the better one's address without the fragment,
    // plus "&kept=1#me".
    EXPECT_EQ(better.substr(0, better.find('#')) + "&kept=1#me", worse);

    const auto listA = ca.Get("/api/ranking?limit=1000"), listB = cb.Get("/api/ranking?limit=1000");
    ASSERT_TRUE(listA && listB);
    EXPECT_EQ(listA->body, listB->body);
    // Each row is one JSON object: 60 from the threads plus one for stamp 100.
    EXPECT_EQ(61, std::count(listA->body.begin(), listA->body.end(), '{'));
    // At 4000 ms, "better" is faster than every other entry (5010 ms and up), so it is ranked
    // first.
    EXPECT_EQ(0u, listA->body.find(R"([{"rank":1,"name":"better","scoreText":"4.00")"));

    // A shows B's registration highlighted at once…
    const auto mine = ca.Get(better.substr(0, better.find('#')));
    ASSERT_TRUE(mine);
    EXPECT_TRUE(std::regex_search(mine->body, std::regex(R"(<tr class="me" id="me">.*better)")));
    // …and both cached pages agree within a second.
    std::this_thread::sleep_for(1100ms);
    EXPECT_EQ(ca.Get("/ranking")->body, cb.Get("/ranking")->body);

    // Both servers must exit with 0 on SIGTERM.
    EXPECT_EQ(0, a.stop());
    EXPECT_EQ(0, b.stop());
}

std::vector<Database> databases()
{
    // The SQLite file lies in the scratch folder, so TearDown removes it.
    std::vector<Database> all = {{"sqlite", [](const fs::path& scratch) {
                                      return "sqlite:" + (scratch / "shared.sqlite").string();
                                  }}};
#ifdef PQ_TEST_WITH_POSTGRES
    all.push_back({"postgres", [](const fs::path&) {
                       const std::optional<std::string> url = cluster::postgresUrl();
                       if (!url) throw std::runtime_error("no PostgreSQL cluster");
                       // The store is opened once to create the table, which emptyRanking then
                       // clears of rows from earlier runs.
                       openStore(*url, 1);  // the table exists from here on
                       cluster::emptyRanking(*url);
                       return *url;
                   }});
#endif
    return all;
}

// The parameter's name becomes the test name's suffix, e.g. GiveOneRanking/sqlite.
INSTANTIATE_TEST_SUITE_P(Shared, TwoProcesses, ::testing::ValuesIn(databases()),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace ranking
