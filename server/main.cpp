// porotta-ranking: the world ranking the game's Send button opens. Serves
// until SIGINT or SIGTERM; every failure to start exits 1 with its cause.
#include <signal.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <thread>

#include "server/log_line.h"
#include "server/ranking_server.h"
#include "server/replay_judge.h"
#include "server/server_options.h"
#include "server/store_factory.h"

namespace {

using namespace ranking;

// The default database's folder is made on first start, owner-only.
bool makeDataFolder(const std::string& database)
{
    if (!database.starts_with("sqlite:") || database == "sqlite::memory:") return true;
    const std::filesystem::path folder = std::filesystem::path(database.substr(7)).parent_path();
    if (folder.empty()) return true;
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) {
        std::fprintf(stderr, "porotta-ranking: cannot make %s: %s\n", folder.c_str(),
                     error.message().c_str());
        return false;
    }
    return true;
}

// Blocks the stop signals in every thread the server starts; one thread of
// our own waits for them and stops the server.
sigset_t blockStopSignals()
{
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    sigaddset(&signals, SIGHUP);
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);
    return signals;
}

int serve(const ServerOptions& options)
{
    umask(077);  // the folder and the database files are the owner's alone
    if (!makeDataFolder(options.database)) return 1;
    std::unique_ptr<RankingStore> store;
    try {
        store = openStore(options.database, options.dbConnections);
    } catch (const StoreError& e) {
        std::fprintf(stderr, "porotta-ranking: cannot open the database: %s\n", e.what());
        return 1;
    }
    ReplayJudge replays;
    std::string error;
    if (!replays.open(error)) {
        std::fprintf(stderr, "porotta-ranking: cannot check replays: %s\n", error.c_str());
        return 1;
    }
    const sigset_t signals = blockStopSignals();
    RankingServer server(options, *store, FrontLimits{}, &replays);
    if (!server.bind()) {
        std::fprintf(stderr, "porotta-ranking: cannot listen on %s:%d: %s\n", options.host.c_str(),
                     options.port, std::strerror(errno));
        return 1;
    }
    std::thread waiter([&server, signals] {
        int received = 0;
        sigwait(&signals, &received);
        logLine(std::string("stopping on signal ") + strsignal(received));
        server.stop();
    });
    logLine(
        "serving http://" + options.host + ":" + std::to_string(server.port()) + " with " +
        (options.database.starts_with("sqlite:") ? options.database : std::string("postgresql")));
    const bool served = server.run();
    if (!served) {
        logLine("serving failed");
        pthread_kill(waiter.native_handle(), SIGTERM);
    }
    waiter.join();
    return served ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv)
{
    const OptionsParse parse = parseServerOptions(std::vector<std::string>(argv + 1, argv + argc));
    if (!parse.options) {
        std::fprintf(stderr, "porotta-ranking: %s\n%s", parse.error.c_str(), kServerUsage);
        return 2;
    }
    if (parse.options->help) {
        std::fputs(kServerUsage, stdout);
        return 0;
    }
    return serve(*parse.options);
}
