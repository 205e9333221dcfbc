// The real program under a virtual X server: it opens its window, a click
// starts a round that shows on screen, Esc ends it with exit code 0, the
// picture it presented last is written where PQ_SNAPSHOT says and the click
// is in the saved player record. The program's configuration folder is a
// temporary one. Skipped when Xvfb or xdotool is not installed.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <unistd.h>

#include <QImage>
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "common/scratch_dir.h"
#include "e2e/processes.h"
#include "e2e/virtual_display.h"
#include "shell/atlas_match.h"

namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

// The game view's part of a grab of the frame's client area (under the bar).
QImage viewPart(const fs::path& grab)
{
    return QImage(grab.string().c_str()).copy(0, 36, 400, 300);
}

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
    // The program's record, runtime and temporary folders are the test's own
    // (a game the user is playing is never reached); `who` names a second set.
    std::vector<std::string> env(const std::string& who = "") const
    {
        const fs::path runtime = dir.path() / ("runtime" + who);
        const fs::path tmp = dir.path() / ("tmp" + who);
        fs::create_directories(runtime);
        fs::permissions(runtime, fs::perms::owner_all, fs::perm_options::replace);
        fs::create_directories(tmp);
        return {"DISPLAY=" + display.name(),
                "QT_QPA_PLATFORM=xcb",
                "ALSOFT_DRIVERS=null",
                "PQ_SNAPSHOT=" + (dir.path() / "snapshot.png").string(),
                "XDG_CONFIG_HOME=" + (dir.path() / ("config" + who)).string(),
                "XDG_RUNTIME_DIR=" + runtime.string(),
                "TMPDIR=" + tmp.string(),
                "PQ_URL_LOG=" + (dir.path() / "opened.txt").string(),
                "PQ_TRACE=1"};
    }
    // The saved record's totalClicks as porotta-tool shows it, or -1.
    long long storedClicks()
    {
        const fs::path out = dir.path() / "record.json";
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0600);
        const pid_t tool =
            spawn({std::getenv("PQ_POROTTA_TOOL"), "record", "show"}, env(), &actions);
        posix_spawn_file_actions_destroy(&actions);
        if (tool <= 0 || waitExit(tool, 10000ms) != 0) return -1;
        std::ostringstream json;
        json << std::ifstream(out).rdbuf();
        std::smatch clicks;
        const std::string text = json.str();
        if (!std::regex_search(text, clicks, std::regex("\"totalClicks\": ([0-9]+)"))) return -1;
        return std::stoll(clicks[1]);
    }
    // The id of the game's window (of that process, if given) once it is
    // mapped, or "".
    // The frame by its caption (the opening's popup has none), of that
    // process; with `anyWindow`, the first window of the process at all.
    std::string findWindow(pid_t pid = 0, bool anyWindow = false)
    {
        const fs::path out = dir.path() / "window.txt";
        const std::string which =
            anyWindow ? "--pid " + std::to_string(pid)
                      : (pid > 0 ? "--all --pid " + std::to_string(pid) + " " : std::string()) +
                            "--name 'ポロッタ'";
        for (int tries = 0; tries < 100; ++tries) {
            const std::string command = "DISPLAY=" + display.name() +
                                        " xdotool search --onlyvisible " + which + " > " +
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

    // The window that has the keyboard focus now.
    std::string focusedWindow()
    {
        const fs::path out = dir.path() / "focus.txt";
        const std::string command = "DISPLAY=" + display.name() + " xdotool getwindowfocus > " +
                                    out.string() + " 2>/dev/null";
        if (std::system(command.c_str()) != 0) return "";
        std::ifstream in(out);
        std::string id;
        in >> id;
        return id;
    }

    // The opening is over once the start-up step has unpacked the pack.
    static void waitForStartUp(const fs::path& tmp)
    {
        for (int tries = 0; tries < 100 && unpackedAssetFiles(tmp) < 8; ++tries)
            std::this_thread::sleep_for(100ms);
    }
    static size_t unpackedAssetFiles(const fs::path& folder)
    {
        size_t count = 0;
        for (const auto& entry : fs::directory_iterator(folder))
            count += entry.path().filename().string().rfind("mgr", 0) == 0;
        return count;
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
    const std::string window = findWindow(game);
    ASSERT_FALSE(window.empty()) << "the game's window never appeared";
    waitForStartUp(dir.path() / "tmp");
    std::this_thread::sleep_for(500ms);

    const fs::path title = dir.path() / "title.png";
    ASSERT_EQ(0, run({std::getenv("PQ_SCREEN_GRAB"), title.string(), window}));
    EXPECT_GT(matchingShare(viewPart(title), atlas, kAtlasTitleTop), 0.9);

    // A dialog closed, the frame is active again (there is no window manager
    // here to hand it back), so its keys and its game go on working.
    ASSERT_EQ(0, run({"xdotool", "key", "F10"}));
    std::this_thread::sleep_for(1000ms);
    ASSERT_EQ(0, run({"xdotool", "key", "Escape"}));
    std::this_thread::sleep_for(500ms);
    EXPECT_EQ(window, focusedWindow());

    ASSERT_EQ(0, run({"xdotool", "mousemove", "--window", window, "200", "150", "click", "1"}));
    std::this_thread::sleep_for(2500ms);  // READY, GO! and the first second of the round
    const fs::path round = dir.path() / "round.png";
    ASSERT_EQ(0, run({std::getenv("PQ_SCREEN_GRAB"), round.string(), window}));
    EXPECT_GT(matchingShare(viewPart(round), atlas, kAtlasPlayTop), 0.5);

    // Paused, the screen holds still: it must show exactly the last picture
    // presented, which frame by frame only ever sent the places that changed.
    ASSERT_EQ(0, run({"xdotool", "key", "F6"}));
    std::this_thread::sleep_for(500ms);
    const fs::path paused = dir.path() / "paused.png";
    ASSERT_EQ(0, run({std::getenv("PQ_SCREEN_GRAB"), paused.string(), window}));

    ASSERT_EQ(0, run({"xdotool", "key", "Escape"}));
    EXPECT_EQ(0, waitExit(game, 10000ms));
    const QImage snapshot((dir.path() / "snapshot.png").string().c_str());
    ASSERT_EQ(QSize(400, 300), snapshot.size());
    EXPECT_GT(matchingShare(snapshot, atlas, kAtlasPlayTop), 0.5);
    EXPECT_EQ(viewPart(paused).convertToFormat(QImage::Format_RGB32),
              snapshot.convertToFormat(QImage::Format_RGB32));
    EXPECT_GE(storedClicks(), 1);
}

}  // namespace

namespace {

struct ProgramRun {
    int exitCode = -1;
    std::string out;
    std::string err;
};

// Runs porotta without any display and with its output in files.
ProgramRun runWithoutDisplay(const std::vector<std::string>& args, const fs::path& folder)
{
    const fs::path out = folder / "out.txt";
    const fs::path err = folder / "err.txt";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    std::vector<std::string> command{std::getenv("PQ_POROTTA")};
    command.insert(command.end(), args.begin(), args.end());
    const pid_t pid =
        spawn(command, {"DISPLAY=", "WAYLAND_DISPLAY=", "QT_QPA_PLATFORM="}, &actions);
    posix_spawn_file_actions_destroy(&actions);
    ProgramRun run;
    run.exitCode = pid > 0 ? waitExit(pid, 10000ms) : -1;
    std::ostringstream o, e;
    o << std::ifstream(out).rdbuf();
    e << std::ifstream(err).rdbuf();
    run.out = o.str();
    run.err = e.str();
    return run;
}

// Asking for help or the version never starts the game, and without a
// display the program says so in one line instead of aborting.
TEST(DesktopProgram, HelpVersionAndNoDisplayEndAtOnce)
{
    ScratchDir folder;
    const ProgramRun help = runWithoutDisplay({"--help"}, folder.path());
    EXPECT_EQ(0, help.exitCode);
    EXPECT_EQ(0u, help.out.rfind("usage: porotta ", 0)) << help.out;
    EXPECT_NE(std::string::npos, help.out.find("PQ_SNAPSHOT")) << help.out;
    const ProgramRun version = runWithoutDisplay({"--version"}, folder.path());
    EXPECT_EQ(0, version.exitCode);
    EXPECT_EQ("ポロッタ 2.10\n", version.out);
    const ProgramRun headless = runWithoutDisplay({}, folder.path());
    EXPECT_EQ(1, headless.exitCode);
    EXPECT_EQ("", headless.out);
    EXPECT_EQ(
        "porotta: no display to open the window on (neither DISPLAY nor WAYLAND_DISPLAY is "
        "set)\n",
        headless.err);
}

// Asked to stop by the system (logout, kill, Ctrl+C), the program still shuts
// down the normal way: exit code 0 and no unpacked asset left in the temporary folder.
TEST_F(DesktopE2ETest, StopSignalsShutDownCleanly)
{
    for (int sig : {SIGTERM, SIGINT, SIGHUP, SIGQUIT, SIGUSR1}) {
        SCOPED_TRACE(sig);
        const std::string who = std::to_string(sig);
        const fs::path tmp = dir.path() / ("tmp" + who);
        const pid_t game = spawn({std::getenv("PQ_POROTTA")}, env(who));
        ASSERT_GT(game, 0);
        ASSERT_FALSE(findWindow(game).empty()) << "the game's window never appeared";
        waitForStartUp(tmp);
        ASSERT_EQ(8u, unpackedAssetFiles(tmp)) << "the pack was never unpacked";

        ::kill(game, sig);
        EXPECT_EQ(0, waitExit(game, 10000ms));
        EXPECT_EQ(0u, unpackedAssetFiles(tmp));
    }
}

// A stop that comes during the opening, before the game's own loop runs, is
// not lost: the program ends instead of playing on.
TEST_F(DesktopE2ETest, AStopDuringTheOpeningEndsTheProgram)
{
    const pid_t game = spawn({std::getenv("PQ_POROTTA")}, env("-opening"));
    ASSERT_GT(game, 0);
    ASSERT_FALSE(findWindow(game, true).empty()) << "the opening never appeared";
    ::kill(game, SIGTERM);
    EXPECT_EQ(0, waitExit(game, 10000ms));
}

std::vector<std::string> unpackedAssetNames(const fs::path& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.path().filename().string().rfind("mgr", 0) == 0)
            names.push_back(entry.path().filename().string());
    return names;
}

// What a hard kill leaves behind is removed by the next start.
TEST_F(DesktopE2ETest, TheNextStartRemovesWhatAKilledRunLeft)
{
    const fs::path tmp = dir.path() / "tmp-kill";
    const std::vector<std::string> environment = env("-kill");
    std::vector<std::string> left;
    for (int run = 0; run < 2; ++run) {
        const pid_t game = spawn({std::getenv("PQ_POROTTA")}, environment);
        ASSERT_GT(game, 0);
        // The killed run's files are there until the new run unpacks.
        const auto onlyNewFiles = [&] {
            const std::vector<std::string> names = unpackedAssetNames(tmp);
            return names.size() == 8 && std::none_of(left.begin(), left.end(), [&](auto& name) {
                       return std::find(names.begin(), names.end(), name) != names.end();
                   });
        };
        for (int tries = 0; tries < 100 && !onlyNewFiles(); ++tries)
            std::this_thread::sleep_for(100ms);
        EXPECT_TRUE(onlyNewFiles()) << "run " << run;
        ::kill(game, run == 0 ? SIGKILL : SIGTERM);
        waitExit(game, 10000ms);
        left = unpackedAssetNames(tmp);
        if (run == 0) {
            EXPECT_EQ(8u, left.size()) << "a hard kill cleans nothing up itself";
        }
    }
    EXPECT_TRUE(left.empty());
}

}  // namespace

namespace {

// A player's session, step by step, with a screenshot of each moment (kept
// in PQ_E2E_SHOTS when set, to look at): the opening, the title, F5 starts,
// F6 pauses and resumes, switching to another window pauses and coming
// back resumes, F9 hands the help page to the browser, a second start
// brings the first forward and ends at once, Esc quits.
class PlayerSessionTest : public DesktopE2ETest {
protected:
    fs::path shot(const std::string& name, const std::string& window = "")
    {
        const char* keep = std::getenv("PQ_E2E_SHOTS");
        const fs::path folder = keep && *keep ? fs::path(keep) : dir.path();
        fs::create_directories(folder);
        const fs::path out = folder / (name + ".png");
        std::vector<std::string> args{std::getenv("PQ_SCREEN_GRAB"), out.string()};
        if (!window.empty()) args.push_back(window);
        EXPECT_EQ(0, run(args)) << name;
        return out;
    }
    int xdotool(std::vector<std::string> args)
    {
        args.insert(args.begin(), "xdotool");
        return run(args);
    }
    // Starts the game with its stderr (the trace) kept in a file.
    pid_t startGame(const std::string& who, const fs::path& stderrFile)
    {
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 2, stderrFile.c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const pid_t pid = spawn({std::getenv("PQ_POROTTA")}, env(who), &actions);
        posix_spawn_file_actions_destroy(&actions);
        return pid;
    }
    static std::string readAll(const fs::path& file)
    {
        std::ostringstream text;
        text << std::ifstream(file).rdbuf();
        return text.str();
    }
    static size_t count(const std::string& text, const std::string& what)
    {
        size_t n = 0;
        for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
            ++n;
        return n;
    }
    // Waits until the trace holds `n` lines of `what`; false on time-out.
    bool traced(const fs::path& trace, const std::string& what, size_t n)
    {
        for (int tries = 0; tries < 50; ++tries) {
            if (count(readAll(trace), what) >= n) return true;
            std::this_thread::sleep_for(100ms);
        }
        return false;
    }
    // Whether `upper` is stacked above `lower` (xwininfo lists the root's
    // children top first). Without a window manager the server refuses to move the
    // focus on an old timestamp, so the stacking is what shows "forward".
    bool stackedAbove(const std::string& upper, const std::string& lower)
    {
        const fs::path out = dir.path() / "stack.txt";
        const std::string command = "DISPLAY=" + display.name() + " xwininfo -root -children > " +
                                    out.string() + " 2>/dev/null";
        if (std::system(command.c_str()) != 0) return false;
        std::vector<unsigned long long> order;
        std::istringstream lines(readAll(out));
        for (std::string line; std::getline(lines, line);)
            if (const size_t at = line.find("0x"); at != std::string::npos)
                order.push_back(std::strtoull(line.c_str() + at, nullptr, 16));
        const auto index = [&](const std::string& id) {
            return std::find(order.begin(), order.end(), std::stoull(id)) - order.begin();
        };
        return index(upper) < index(lower) && index(lower) < static_cast<long>(order.size());
    }
};

TEST_F(PlayerSessionTest, PlayedAsAPlayerWouldPlayIt)
{
    const QImage atlas = loadShippedAtlas();
    ASSERT_FALSE(atlas.isNull());
    const fs::path trace = dir.path() / "trace.txt";
    const pid_t game = startGame("", trace);
    ASSERT_GT(game, 0);
    std::this_thread::sleep_for(400ms);
    shot("1-transition");
    const std::string window = findWindow(game);
    ASSERT_FALSE(window.empty()) << "the game's window never appeared";
    std::this_thread::sleep_for(800ms);
    shot("2-fly-in", window);
    waitForStartUp(dir.path() / "tmp");
    std::this_thread::sleep_for(500ms);
    EXPECT_GT(matchingShare(viewPart(shot("3-title", window)), atlas, kAtlasTitleTop), 0.9);

    ASSERT_EQ(0, xdotool({"key", "F5"}));
    std::this_thread::sleep_for(2500ms);  // READY, GO! and the first second of the round
    EXPECT_GT(matchingShare(viewPart(shot("4-round", window)), atlas, kAtlasPlayTop), 0.5);

    ASSERT_EQ(0, xdotool({"key", "F6"}));
    EXPECT_TRUE(traced(trace, "Stop1", 1)) << "F6 did not pause";
    shot("5-paused-stop-checked", window);
    ASSERT_EQ(0, xdotool({"key", "F6"}));
    EXPECT_TRUE(traced(trace, "Stop0", 1)) << "F6 did not resume";

    // Another program's window takes the focus: the game pauses; back, it resumes.
    const pid_t other = startGame("-other", dir.path() / "other.txt");
    const std::string otherWindow = findWindow(other);
    ASSERT_FALSE(otherWindow.empty());
    xdotool({"windowfocus", "--sync", otherWindow});
    EXPECT_TRUE(traced(trace, "Stop1", 2)) << "deactivation did not pause";
    shot("6-other-window-active");
    xdotool({"windowfocus", "--sync", window});
    EXPECT_TRUE(traced(trace, "Stop0", 2)) << "activation did not resume";

    ASSERT_EQ(0, xdotool({"key", "F9"}));
    EXPECT_TRUE(traced(trace, "Stop0", 3)) << "the help command did not resume";
    EXPECT_NE(std::string::npos, readAll(dir.path() / "opened.txt").find("/porotta.html"))
        << "F9 opened nothing";

    // A second start while the other window has the focus: the first comes
    // forward, the second ends at once without touching record or temp files.
    xdotool({"windowfocus", "--sync", otherWindow});
    const fs::path profile = dir.path() / "config" / "MORU-PIKOTA";
    const auto before = fs::exists(profile) ? fs::last_write_time(profile) : fs::file_time_type{};
    std::vector<std::string> secondEnv = env();
    const fs::path secondTmp = dir.path() / "tmp-second";
    fs::create_directories(secondTmp);
    for (std::string& entry : secondEnv)
        if (entry.rfind("TMPDIR=", 0) == 0) entry = "TMPDIR=" + secondTmp.string();
    const pid_t second = spawn({std::getenv("PQ_POROTTA")}, secondEnv);
    EXPECT_EQ(0, waitExit(second, 5000ms)) << "the second start did not end by itself";
    std::this_thread::sleep_for(500ms);
    EXPECT_TRUE(stackedAbove(window, otherWindow)) << "the first window did not come forward";
    EXPECT_TRUE(fs::is_empty(secondTmp));
    EXPECT_TRUE(!fs::exists(profile) || fs::last_write_time(profile) == before);
    shot("7-first-brought-forward");

    ::kill(other, SIGTERM);
    waitExit(other, 10000ms);
    xdotool({"windowfocus", "--sync", window});
    ASSERT_EQ(0, xdotool({"key", "Escape"}));
    EXPECT_EQ(0, waitExit(game, 10000ms));
}

TEST_F(PlayerSessionTest, AFirstCopyKilledHardLeavesNothingThatBlocksTheNextStart)
{
    const pid_t killed = startGame("", dir.path() / "killed.txt");
    ASSERT_FALSE(findWindow(killed).empty());
    ::kill(killed, SIGKILL);
    waitExit(killed, 5000ms);

    const pid_t next = startGame("", dir.path() / "next.txt");
    ASSERT_FALSE(findWindow(next).empty()) << "the next start did not open its window";
    ::kill(next, SIGTERM);
    EXPECT_EQ(0, waitExit(next, 10000ms));
}

}  // namespace
