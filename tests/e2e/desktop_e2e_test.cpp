// The real program under a virtual X server: it opens its window, a click
// starts a round that shows on screen, Esc ends it with exit code 0, the
// picture it presented last is written where PQ_SNAPSHOT says and the click
// is in the saved player record. The program's configuration folder is a
// temporary one. Skipped when Xvfb or xdotool is not installed.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QImage>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "shell/atlas_match.h"
#include "common/scratch_dir.h"

extern char** environ;

namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

bool onPath(const std::string& program)
{
    const char* path = std::getenv("PATH");
    std::string dirs = path ? path : "";
    for (size_t start = 0; start <= dirs.size();) {
        const size_t end = std::min(dirs.find(':', start), dirs.size());
        if (::access((dirs.substr(start, end - start) + "/" + program).c_str(), X_OK) == 0)
            return true;
        start = end + 1;
    }
    return false;
}

// Starts a program with extra environment entries (NAME=value, overriding);
// returns its process id, or -1.
pid_t spawn(const std::vector<std::string>& args, const std::vector<std::string>& env = {},
            const posix_spawn_file_actions_t* actions = nullptr)
{
    std::vector<std::string> entries(env);
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        const std::string name = entry.substr(0, entry.find('='));
        bool overridden = false;
        for (const std::string& mine : env)
            overridden = overridden || mine.rfind(name + "=", 0) == 0;
        if (!overridden)
            entries.push_back(entry);
    }
    std::vector<char*> argv, envp;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    for (const std::string& e : entries) envp.push_back(const_cast<char*>(e.c_str()));
    argv.push_back(nullptr);
    envp.push_back(nullptr);
    pid_t pid = -1;
    if (posix_spawnp(&pid, argv[0], actions, nullptr, argv.data(), envp.data()) != 0)
        return -1;
    return pid;
}

// Exit code once the process ended within the time; -1 if it did not (it is then killed).
int waitExit(pid_t pid, std::chrono::milliseconds limit)
{
    const auto until = std::chrono::steady_clock::now() + limit;
    int status = 0;
    while (std::chrono::steady_clock::now() < until) {
        if (::waitpid(pid, &status, WNOHANG) == pid)
            return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        std::this_thread::sleep_for(20ms);
    }
    ::kill(pid, SIGKILL);
    ::waitpid(pid, &status, 0);
    return -1;
}

// A private X server on a display number it picks itself; gone with the object.
class VirtualDisplay {
public:
    VirtualDisplay()
    {
        int fds[2];
        if (::pipe(fds) != 0)
            return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, fds[1], 3);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        // -noreset: a server that resets when its last client leaves refuses the
        // next program that connects during the reset.
        pid_ = spawn({"Xvfb", "-displayfd", "3", "-noreset", "-nolisten", "tcp", "-screen", "0",
                      "640x480x24"},
                     {}, &actions);
        posix_spawn_file_actions_destroy(&actions);
        ::close(fds[1]);
        pollfd p{fds[0], POLLIN, 0};
        char buffer[16] = {};
        if (pid_ > 0 && ::poll(&p, 1, 10000) == 1 && ::read(fds[0], buffer, sizeof buffer - 1) > 0)
            name_ = ":" + std::to_string(std::atoi(buffer));
        ::close(fds[0]);
    }
    ~VirtualDisplay()
    {
        if (pid_ > 0) {
            ::kill(pid_, SIGTERM);
            waitExit(pid_, 5000ms);
        }
    }
    const std::string& name() const { return name_; }

private:
    pid_t pid_ = -1;
    std::string name_;
};

// The game view's part of a grab of the frame's client area (under the bar).
QImage viewPart(const fs::path& grab) { return QImage(grab.string().c_str()).copy(0, 36, 400, 300); }

class DesktopE2ETest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!onPath("Xvfb") || !onPath("xdotool"))
            GTEST_SKIP() << "Xvfb and xdotool are needed for the end-to-end run";
        ASSERT_FALSE(display.name().empty()) << "Xvfb did not start";
    }

    // Runs a helper on the virtual display and waits for it; its exit code.
    int run(const std::vector<std::string>& args)
    {
        const pid_t pid = spawn(args, env());
        return pid > 0 ? waitExit(pid, 10000ms) : -1;
    }
    std::vector<std::string> env() const
    {
        return {"DISPLAY=" + display.name(), "QT_QPA_PLATFORM=xcb", "ALSOFT_DRIVERS=null",
                "PQ_SNAPSHOT=" + (dir.path() / "snapshot.png").string(),
                "XDG_CONFIG_HOME=" + (dir.path() / "config").string()};
    }
    // The saved record's totalClicks as porotta-tool shows it, or -1.
    long long storedClicks()
    {
        const fs::path out = dir.path() / "record.json";
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const pid_t tool = spawn({std::getenv("PQ_POROTTA_TOOL"), "record", "show"}, env(), &actions);
        posix_spawn_file_actions_destroy(&actions);
        if (tool <= 0 || waitExit(tool, 10000ms) != 0)
            return -1;
        std::ostringstream json;
        json << std::ifstream(out).rdbuf();
        std::smatch clicks;
        const std::string text = json.str();
        if (!std::regex_search(text, clicks, std::regex("\"totalClicks\": ([0-9]+)")))
            return -1;
        return std::stoll(clicks[1]);
    }
    // The id of the game's window once it is mapped, or "".
    std::string findWindow()
    {
        const fs::path out = dir.path() / "window.txt";
        for (int tries = 0; tries < 100; ++tries) {
            const std::string command = "DISPLAY=" + display.name() +
                                        " xdotool search --onlyvisible --name 'ポロッタ' > " +
                                        out.string() + " 2>/dev/null";
            if (std::system(command.c_str()) == 0) {
                std::FILE* f = std::fopen(out.c_str(), "r");
                char line[64] = {};
                const bool got = f && std::fgets(line, sizeof line, f);
                if (f) std::fclose(f);
                if (got) return std::to_string(std::strtoull(line, nullptr, 10));
            }
            std::this_thread::sleep_for(100ms);
        }
        return "";
    }

    VirtualDisplay display;
    ScratchDir dir;
};

TEST_F(DesktopE2ETest, ClickStartsARoundOnScreenAndEscQuits)
{
    const QImage atlas = loadShippedAtlas();
    ASSERT_FALSE(atlas.isNull());

    const pid_t game = spawn({std::getenv("PQ_POROTTA")}, env());
    ASSERT_GT(game, 0);
    const std::string window = findWindow();
    ASSERT_FALSE(window.empty()) << "the game's window never appeared";
    std::this_thread::sleep_for(500ms);

    const fs::path title = dir.path() / "title.png";
    ASSERT_EQ(0, run({std::getenv("PQ_SCREEN_GRAB"), title.string(), window}));
    EXPECT_GT(matchingShare(viewPart(title), atlas, kAtlasTitleTop), 0.9);

    ASSERT_EQ(0, run({"xdotool", "mousemove", "--window", window, "200", "150", "click", "1"}));
    std::this_thread::sleep_for(2500ms);  // READY, GO! and the first second of the round
    const fs::path round = dir.path() / "round.png";
    ASSERT_EQ(0, run({std::getenv("PQ_SCREEN_GRAB"), round.string(), window}));
    EXPECT_GT(matchingShare(viewPart(round), atlas, kAtlasPlayTop), 0.5);

    ASSERT_EQ(0, run({"xdotool", "key", "Escape"}));
    EXPECT_EQ(0, waitExit(game, 10000ms));
    const QImage snapshot((dir.path() / "snapshot.png").string().c_str());
    ASSERT_EQ(QSize(400, 300), snapshot.size());
    EXPECT_GT(matchingShare(snapshot, atlas, kAtlasPlayTop), 0.5);
    EXPECT_GE(storedClicks(), 1);
}

}  // namespace

namespace {

size_t unpackedAssetFiles(const fs::path& folder)
{
    size_t count = 0;
    for (const auto& entry : fs::directory_iterator(folder))
        count += entry.path().filename().string().rfind("mgr", 0) == 0;
    return count;
}

// Asked to stop by the system (logout, kill, Ctrl+C), the program still shuts
// down the normal way: exit code 0 and no unpacked asset left in the temporary folder.
TEST_F(DesktopE2ETest, StopSignalsShutDownCleanly)
{
    for (int sig : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(sig);
        const fs::path tmp = dir.path() / ("tmp" + std::to_string(sig));
        fs::create_directories(tmp);
        std::vector<std::string> environment = env();
        environment.push_back("TMPDIR=" + tmp.string());
        const pid_t game = spawn({std::getenv("PQ_POROTTA")}, environment);
        ASSERT_GT(game, 0);
        ASSERT_FALSE(findWindow().empty()) << "the game's window never appeared";
        for (int tries = 0; tries < 100 && unpackedAssetFiles(tmp) < 8; ++tries)
            std::this_thread::sleep_for(100ms);
        ASSERT_EQ(8u, unpackedAssetFiles(tmp)) << "the pack was never unpacked";

        ::kill(game, sig);
        EXPECT_EQ(0, waitExit(game, 10000ms));
        EXPECT_EQ(0u, unpackedAssetFiles(tmp));
    }
}

}  // namespace
