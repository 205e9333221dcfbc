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
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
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

#include "common/full_folder.h"
#include "common/processes.h"
#include "common/scratch_dir.h"
#include "common/virtual_display.h"
#include "platform/profile_ini.h"
#include "records/record_samples.h"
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
                "XDG_DATA_HOME=" + (dir.path() / ("data" + who)).string(),
                "XDG_RUNTIME_DIR=" + runtime.string(),
                "TMPDIR=" + tmp.string(),
                "PQ_URL_LOG=" + (dir.path() / "opened.txt").string(),
                "PQ_TRACE=1"};
    }
    // An environment with some entries (NAME=value) replaced or added.
    static std::vector<std::string> changed(std::vector<std::string> environment,
                                            const std::vector<std::string>& changes)
    {
        for (const std::string& change : changes) {
            const std::string name = change.substr(0, change.find('=') + 1);
            const auto same = [&](const std::string& e) { return e.rfind(name, 0) == 0; };
            environment.erase(std::remove_if(environment.begin(), environment.end(), same),
                              environment.end());
            environment.push_back(change);
        }
        return environment;
    }
    // A number of the saved record as porotta-tool shows it (`field` is a
    // pattern for what comes before it in the JSON: "\"totalClicks\": "), or
    // -1; `who` names the set of folders as env() does.
    long long storedNumber(const std::string& field, const std::string& who = "")
    {
        const fs::path out = dir.path() / "record.json";
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0600);
        const pid_t tool =
            spawn({std::getenv("PQ_POROTTA_TOOL"), "record", "show"}, env(who), &actions);
        posix_spawn_file_actions_destroy(&actions);
        if (tool <= 0 || waitExit(tool, 10000ms) != 0) return -1;
        std::ostringstream json;
        json << std::ifstream(out).rdbuf();
        std::smatch number;
        const std::string text = json.str();
        if (!std::regex_search(text, number, std::regex(field + "(-?[0-9]+)"))) return -1;
        return std::stoll(number[1]);
    }
    long long storedClicks() { return storedNumber("\"totalClicks\": "); }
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
    pid_t startGame(const std::string& who, const fs::path& stderrFile,
                    const std::vector<std::string>& options = {})
    {
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 2, stderrFile.c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0600);
        std::vector<std::string> args{std::getenv("PQ_POROTTA")};
        args.insert(args.end(), options.begin(), options.end());
        const pid_t pid = spawn(args, env(who), &actions);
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

// A whole round with the keyboard alone: Space starts it from the title,
// each swallow is Space held and let go, and the won time makes the table.
// The server repeats each held Space (its default: after 660 ms, 25 times a
// second), which must add no press: a repeat taken for a release and a
// press is a swallow and a new gulp 25 times a second, and the drinker
// spews. The opening is skipped.
TEST_F(PlayerSessionTest, ARoundWonWithSpaceAlone)
{
    const pid_t game = spawn({std::getenv("PQ_POROTTA"), "--no-opening"}, env());
    ASSERT_GT(game, 0);
    const std::string window = findWindow(game);
    ASSERT_FALSE(window.empty()) << "the game's window never appeared";
    waitForStartUp(dir.path() / "tmp");
    std::this_thread::sleep_for(500ms);
    xdotool({"windowfocus", "--sync", window});
    ASSERT_EQ(0, xdotool({"key", "space"}));
    // The rhythm of the round runner's won round, on the wall clock.
    const auto start = std::chrono::steady_clock::now();
    for (int k = 0; k < 12; ++k) {
        std::this_thread::sleep_until(start + std::chrono::milliseconds(1616 + 2640 * k));
        ASSERT_EQ(0, xdotool({"keydown", "space"}));
        if (k == 5) shot("space-held", window);
        std::this_thread::sleep_until(start + std::chrono::milliseconds(3536 + 2640 * k));
        ASSERT_EQ(0, xdotool({"keyup", "space"}));
    }
    std::this_thread::sleep_for(4000ms);  // the result, then the name dialog
    shot("space-won");
    ASSERT_EQ(0, xdotool({"key", "Return"}));  // the name as it stands
    std::this_thread::sleep_for(1000ms);
    xdotool({"windowfocus", "--sync", window});
    ASSERT_EQ(0, xdotool({"key", "Escape"}));
    EXPECT_EQ(0, waitExit(game, 10000ms));

    const std::string profile = readAll(dir.path() / "config" / "MORU-PIKOTA" / "ポロッタ.conf");
    const std::optional<std::string> text = pq::iniFindValue(profile, kMgProfileSection, "PQ210");
    ASSERT_TRUE(text.has_value()) << profile;
    MgInfo record{};
    ASSERT_TRUE(MgDecode(*text, reinterpret_cast<uint8_t*>(&record), kMgInfoSize));
    EXPECT_EQ(1, MgFilledScoreRows(record)) << "the round was not won";
    EXPECT_EQ(13, storedClicks()) << "the start and twelve holds, one press each";
    EXPECT_EQ(std::string::npos, profile.find("[options]")) << "no option was touched";
}

// The options as a player sets them: the volume from the bar's menu, M
// for silence (each with a note over the game), the table cleared after the
// question; a restart with the opening skipped keeps them all.
TEST_F(PlayerSessionTest, OptionsSetFromKeysAndTheMenuAreKeptAcrossARestart)
{
    const fs::path profile = dir.path() / "config" / "MORU-PIKOTA" / "ポロッタ.conf";
    fs::create_directories(profile.parent_path());
    MgInfo seeded{};
    ASSERT_EQ(0, MgInsertScore(seeded, "12.34", 4294967295u - 12340));
    MgEnterName(seeded, 0, "seed");
    seeded.totalClicks = 77;
    std::ofstream(profile) << "[mgInfo]\nPQ210="
                           << MgEncode(reinterpret_cast<const uint8_t*>(&seeded), kMgInfoSize)
                           << "\n";

    const fs::path trace = dir.path() / "options.txt";
    pid_t game = startGame("", trace, {"--no-opening"});
    std::string window = findWindow(game);
    ASSERT_FALSE(window.empty()) << "the game's window never appeared";
    waitForStartUp(dir.path() / "tmp");
    EXPECT_EQ(std::string::npos, readAll(trace).find("transition outline"))
        << "--no-opening played the opening";
    xdotool({"windowfocus", "--sync", window});
    const auto openMenu = [&] {
        // Between the version and the exit button: the bar itself.
        ASSERT_EQ(0, xdotool({"mousemove", "--window", window, "216", "18"}));
        ASSERT_EQ(0, xdotool({"click", "3"}));
        std::this_thread::sleep_for(700ms);
    };
    openMenu();
    // 音量 is the second item; its steps start at 0 %.
    for (const char* key :
         {"Down", "Down", "Right", "Down", "Down", "Down", "Down", "Down", "Down", "Down"})
        ASSERT_EQ(0, xdotool({"key", key}));
    shot("options-1-volume-menu");
    ASSERT_EQ(0, xdotool({"key", "Return"}));
    std::this_thread::sleep_for(300ms);
    shot("options-2-volume-note", window);
    ASSERT_EQ(0, xdotool({"key", "m"}));
    std::this_thread::sleep_for(300ms);
    shot("options-3-sound-off-note", window);
    openMenu();
    for (int k = 0; k < 6; ++k) ASSERT_EQ(0, xdotool({"key", "Down"}));  // ハイスコアを消去…
    ASSERT_EQ(0, xdotool({"key", "Return"}));
    std::this_thread::sleep_for(700ms);
    shot("options-4-clear-question");
    ASSERT_EQ(0, xdotool({"key", "alt+y"}));
    std::this_thread::sleep_for(500ms);
    xdotool({"windowfocus", "--sync", window});
    ASSERT_EQ(0, xdotool({"key", "Escape"}));
    ASSERT_EQ(0, waitExit(game, 10000ms));

    std::string text = readAll(profile);
    EXPECT_NE(std::string::npos, text.find("sound=false")) << text;
    EXPECT_NE(std::string::npos, text.find("volume=70")) << text;
    const std::optional<std::string> record = pq::iniFindValue(text, kMgProfileSection, "PQ210");
    ASSERT_TRUE(record.has_value()) << text;
    MgInfo kept{};
    ASSERT_TRUE(MgDecode(*record, reinterpret_cast<uint8_t*>(&kept), kMgInfoSize));
    EXPECT_EQ(0, MgFilledScoreRows(kept)) << "the table was not cleared";
    EXPECT_EQ(77u, kept.totalClicks) << "the totals went with the table";

    // Started again, M turns the sound on: it was off. The volume stays.
    game = startGame("", trace, {"--no-opening"});
    window = findWindow(game);
    ASSERT_FALSE(window.empty());
    waitForStartUp(dir.path() / "tmp");
    xdotool({"windowfocus", "--sync", window});
    ASSERT_EQ(0, xdotool({"key", "m"}));
    std::this_thread::sleep_for(300ms);
    shot("options-5-restarted-sound-on-note", window);
    ASSERT_EQ(0, xdotool({"key", "Escape"}));
    ASSERT_EQ(0, waitExit(game, 10000ms));
    text = readAll(profile);
    EXPECT_NE(std::string::npos, text.find("sound=true")) << text;
    EXPECT_NE(std::string::npos, text.find("volume=70")) << text;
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

namespace {

// How the program ends when it can't ask anybody anything: the record's
// last save must neither wait on a box nor be lost.
class SessionEndTest : public PlayerSessionTest {
protected:
    fs::path profileOf(const std::string& who)
    {
        const fs::path folder = dir.path() / ("config" + who) / "MORU-PIKOTA";
        fs::create_directories(folder);
        return folder / "ポロッタ.conf";
    }
};

// A stop signal whose last save fails ends the program at once with exit
// code 1 and the reason on stderr (no box waits for somebody), and the
// record stored before stays whole. The save fails on a FIFO in the
// profile's place, and on a file size limit set on the running program
// that cuts the 748-byte profile at 500 bytes (the stored window position
// is off the screen, so the exit has a new one to write).
TEST_F(SessionEndTest, AStopWhoseLastSaveFailsEndsAtOnceWithOneAndTheReason)
{
    const std::string oldProfile = "[mgInfo]\nPQ210=" + encodeRecord(sampleRecord()) + "\n";
    for (const bool fifo : {true, false}) {
        SCOPED_TRACE(fifo ? "a FIFO in place of the profile" : "a file size limit");
        const std::string who = fifo ? "-fifo" : "-limit";
        const fs::path profile = profileOf(who);
        if (fifo)
            ASSERT_EQ(0, ::mkfifo(profile.c_str(), 0600));
        else
            std::ofstream(profile, std::ios::binary) << oldProfile;
        const fs::path said = dir.path() / ("stderr" + who + ".txt");
        const pid_t game = startGame(who, said);
        ASSERT_FALSE(findWindow(game).empty()) << "the game's window never appeared\n"
                                               << readAll(said);
        waitForStartUp(dir.path() / ("tmp" + who));
        if (!fifo) {
            const rlimit limit{500, 500};
            ASSERT_EQ(0, ::prlimit(game, RLIMIT_FSIZE, &limit, nullptr));
        }

        ::kill(game, SIGTERM);
        EXPECT_EQ(1, waitExit(game, 10000ms)) << "-1: still waiting after 10 s";
        const std::string reason = fifo ? profile.string() + " is not a plain file"
                                        : "can't write " + profile.string() + ": File too large";
        EXPECT_NE(std::string::npos,
                  readAll(said).find("porotta: can't save the player record (" + reason))
            << readAll(said);
        if (fifo)
            EXPECT_TRUE(fs::is_fifo(profile));
        else
            EXPECT_EQ(oldProfile, readAll(profile));
        EXPECT_EQ(0u, unpackedAssetFiles(dir.path() / ("tmp" + who)));
    }
}

// The X server going away ends the program (the toolkit ends it with 1),
// but the session is kept: its clicks, the time of the round still going
// and where the window stood; the unpacked files go too.
TEST_F(SessionEndTest, LosingTheDisplayKeepsTheSession)
{
    const pid_t game = startGame("", dir.path() / "stderr.txt");
    const std::string window = findWindow(game);
    ASSERT_FALSE(window.empty()) << "the game's window never appeared\n"
                                 << readAll(dir.path() / "stderr.txt");
    waitForStartUp(dir.path() / "tmp");
    ASSERT_EQ(0, xdotool({"windowmove", "--sync", window, "40", "50"}));
    ASSERT_EQ(0, xdotool({"mousemove", "--window", window, "200", "150", "click", "--repeat", "3",
                          "--delay", "100", "1"}));
    std::this_thread::sleep_for(1500ms);

    display.stop();
    EXPECT_NE(-1, waitExit(game, 10000ms)) << "the program did not end";
    EXPECT_EQ(3, storedNumber("\"totalClicks\": "));
    EXPECT_GE(storedNumber("\"totalPlayMs\": "), 1500);
    EXPECT_EQ(40, storedNumber("\"x\": "));
    EXPECT_EQ(50, storedNumber("\"y\": "));
    EXPECT_EQ(0u, unpackedAssetFiles(dir.path() / "tmp"));
}

}  // namespace

namespace {

// A start that cannot go on says why on stderr, shows its box where it has a
// window and, once the box is closed, ends with 1.
class FailedStartTest : public DesktopE2ETest {
protected:
    // Runs the game with the test's environment changed by `overrides`,
    // closing every box it shows once its stderr has a line; its exit code
    // and stderr. The code is -1 when the program was killed by a signal or
    // never ended.
    ProgramRun runClosingBoxes(const std::string& who, const std::vector<std::string>& overrides)
    {
        const std::vector<std::string> environment = changed(env(who), overrides);
        const fs::path err = dir.path() / ("err" + who + ".txt");
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0600);
        const pid_t game = spawn({std::getenv("PQ_POROTTA")}, environment, &actions);
        posix_spawn_file_actions_destroy(&actions);
        ProgramRun result;
        int status = 0;
        for (int tries = 0; game > 0 && tries < 100; ++tries) {
            if (::waitpid(game, &status, WNOHANG) == game) {
                result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
                break;
            }
            std::this_thread::sleep_for(200ms);
            if (fs::file_size(err) > 0) run({"xdotool", "key", "Return"});
        }
        if (result.exitCode == -1 && game > 0 && ::waitpid(game, &status, WNOHANG) == 0)
            waitExit(game, 0ms);
        std::ostringstream text;
        text << std::ifstream(err).rdbuf();
        result.err = text.str();
        return result;
    }
};

TEST_F(FailedStartTest, AMissingTemporaryFolderEndsWithOne)
{
    const ProgramRun run = runClosingBoxes("-missing", {"TMPDIR=/nonexistent"});
    EXPECT_EQ(1, run.exitCode);
    EXPECT_NE(std::string::npos, run.err.find("porotta: リソースが壊れています。 temporary folder "
                                              "/nonexistent/: No such file or directory"))
        << run.err;
}

// The runtime objects then live in the temporary folder too: the one-page
// shared block must not be mapped without room behind it.
TEST_F(FailedStartTest, AFullTemporaryFolderEndsWithOneAndNoCrash)
{
    const FullFolder full;
    if (!full.mounted()) GTEST_SKIP() << "no right to mount a tmpfs here";
    const ProgramRun run = runClosingBoxes(
        "-full", {"TMPDIR=" + full.path(),
                  "XDG_RUNTIME_DIR=", "XDG_STATE_HOME=" + (dir.path() / "state").string()});
    EXPECT_EQ(1, run.exitCode) << run.err;
    EXPECT_NE(std::string::npos, run.err.find("PQ210: No space left on device")) << run.err;
    EXPECT_NE(std::string::npos, run.err.find("porotta: リソースが壊れています。")) << run.err;
}

TEST_F(FailedStartTest, ADisplayNobodyServesEndsWithOne)
{
    const ProgramRun run = runClosingBoxes("-nodisplay", {"DISPLAY=:59999"});
    EXPECT_EQ(1, run.exitCode);
    EXPECT_NE(std::string::npos,
              run.err.find("porotta: no window can be opened: the toolkit could not start"))
        << run.err;
}

// A pseudo-terminal for a program's standard output; what it wrote is read
// once it has ended.
class Terminal {
public:
    Terminal()
    {
        master_ = ::posix_openpt(O_RDWR | O_NOCTTY);
        if (master_ >= 0 && ::grantpt(master_) == 0 && ::unlockpt(master_) == 0)
            name_ = ::ptsname(master_);
    }
    ~Terminal()
    {
        if (master_ >= 0) ::close(master_);
    }
    Terminal(const Terminal&) = delete;
    Terminal& operator=(const Terminal&) = delete;

    const std::string& name() const { return name_; }
    std::string written() const
    {
        std::string text;
        char buffer[256];
        pollfd p{master_, POLLIN, 0};
        while (::poll(&p, 1, 100) == 1) {
            const ssize_t got = ::read(master_, buffer, sizeof buffer);
            if (got <= 0) break;
            text.append(buffer, static_cast<size_t>(got));
        }
        return text;
    }

private:
    int master_ = -1;
    std::string name_;
};

// Without XDG_RUNTIME_DIR, another user who took the fixed name in the
// temporary folder first neither keeps the game from starting nor hides it
// from a second start, which says on its terminal that it brought it forward.
TEST_F(PlayerSessionTest, AnotherUsersFolderUnderTheFixedNameNeitherStopsNorHidesTheGame)
{
    if (::getuid() != 0) GTEST_SKIP() << "only root can act as another user";
    const fs::path tmp = dir.path() / "tmp-shared";
    const fs::path taken = tmp / ("porotta-" + std::to_string(::getuid()));
    fs::create_directories(taken);
    ASSERT_EQ(0, ::chown(taken.c_str(), 65534, 65534));
    const std::vector<std::string> environment =
        changed(env(), {"TMPDIR=" + tmp.string(),
                        "XDG_RUNTIME_DIR=", "XDG_STATE_HOME=" + (dir.path() / "state").string()});

    const pid_t game = spawn({std::getenv("PQ_POROTTA")}, environment);
    ASSERT_GT(game, 0);
    const std::string window = findWindow(game);
    ASSERT_FALSE(window.empty()) << "the game did not start";

    Terminal terminal;
    if (terminal.name().empty()) {  // a chroot without /dev/pts, say
        ::kill(game, SIGTERM);
        EXPECT_EQ(0, waitExit(game, 10000ms));
        GTEST_SKIP() << "no pseudo-terminal can be opened here";
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, terminal.name().c_str(), O_WRONLY | O_NOCTTY, 0);
    const pid_t second = spawn({std::getenv("PQ_POROTTA")}, environment, &actions);
    posix_spawn_file_actions_destroy(&actions);
    EXPECT_EQ(0, waitExit(second, 5000ms));
    EXPECT_NE(std::string::npos,
              terminal.written().find("ポロッタ is already running; brought it to the front"));

    ::kill(game, SIGTERM);
    EXPECT_EQ(0, waitExit(game, 10000ms));
}

}  // namespace

namespace {

// Pixels of two pictures of the game view that differ by more than a little
// in any channel, leaving out the corner where "リプレイ" shows.
bool samePixel(QRgb p, QRgb q)
{
    return std::abs(qRed(p) - qRed(q)) <= 8 && std::abs(qGreen(p) - qGreen(q)) <= 8 &&
           std::abs(qBlue(p) - qBlue(q)) <= 8;
}

// Pixels of `shot` that match neither `frame` nor `next`: a frame reaches the
// screen as several puts of its changed places, so a grab may fall between
// them and show part of one step and part of the next.
int differingPixels(const QImage& shot, const QImage& frame, const QImage& next)
{
    int differing = 0;
    for (int y = 0; y < std::min(shot.height(), frame.height()); ++y)
        for (int x = 0; x < std::min(shot.width(), frame.width()); ++x) {
            if (x < 120 && y < 40) continue;  // the replay label
            // The timer's digits: the desktop replays the clock as it was
            // read, late steps included, while a script knows no lateness,
            // so its hundredths may run a step apart.
            if (x >= 114 && x < 240 && y >= 10 && y < 47) continue;
            const QRgb p = shot.pixel(x, y);
            const bool inNext = !next.isNull() && x < next.width() && y < next.height() &&
                                samePixel(p, next.pixel(x, y));
            differing += !samePixel(p, frame.pixel(x, y)) && !inNext;
        }
    return differing;
}

}  // namespace

// A round won on the desktop keeps its replay beside the record, the replay
// proves the table's value headless, and watched from the table (selected,
// Enter) it shows on screen the very pictures the round runner draws for
// the same steps; the totals do not move while it plays.
TEST_F(PlayerSessionTest, AWonRoundIsKeptProvedAndWatched)
{
    const pid_t game = startGame("", dir.path() / "trace.txt");
    ASSERT_GT(game, 0);
    const std::string window = findWindow(game);
    ASSERT_FALSE(window.empty());
    waitForStartUp(dir.path() / "tmp");
    std::this_thread::sleep_for(500ms);
    ASSERT_EQ(0, xdotool({"mousemove", "--window", window, "200", "180"}));
    ASSERT_EQ(0, xdotool({"key", "F5"}));
    // Twelve swallows of 1.92 s, one every 2.64 s: the bottle empties.
    const auto start = std::chrono::steady_clock::now();
    for (int k = 0; k < 12; ++k) {
        std::this_thread::sleep_until(start + std::chrono::milliseconds(1616 + 2640 * k));
        xdotool({"mousedown", "1"});
        std::this_thread::sleep_until(start + std::chrono::milliseconds(3536 + 2640 * k));
        xdotool({"mouseup", "1"});
    }
    std::this_thread::sleep_for(3s);
    ASSERT_EQ(0, xdotool({"key", "Return"}));  // the name as it stands
    std::this_thread::sleep_for(1s);

    const fs::path kept = dir.path() / "data/porotta/replays";
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(kept)) files.push_back(entry.path());
    ASSERT_EQ(files.size(), 1u);
    std::printf("kept replay: %ju bytes\n", uintmax_t(fs::file_size(files[0])));
    const long long value = storedNumber("\"value\": ");
    ASSERT_GT(value, 0);
    const fs::path verdict = dir.path() / "verdict.txt";
    ASSERT_EQ(0, std::system(("\"" + std::string(std::getenv("PQ_POROTTA_TOOL")) +
                              "\" replay verify " + files[0].string() + " > " + verdict.string())
                                 .c_str()));
    EXPECT_NE(readAll(verdict).find(" " + std::to_string(value) + "\n"), std::string::npos)
        << readAll(verdict);
    const long long clicks = storedClicks();

    ASSERT_EQ(0, xdotool({"key", "F8"}));
    std::this_thread::sleep_for(1500ms);
    ASSERT_EQ(0, xdotool({"key", "Down"}));
    ASSERT_EQ(0, xdotool({"key", "Return"}));
    const auto watchStart = std::chrono::steady_clock::now();
    const std::vector<int> moments = {2000, 9000, 20000};
    std::vector<QImage> shots;
    for (const int ms : moments) {
        std::this_thread::sleep_until(watchStart + std::chrono::milliseconds(ms));
        shots.push_back(viewPart(shot("replay-" + std::to_string(ms), window)));
    }
    // The round runner's pictures of the steps around each moment; the
    // screenshot is one of them.
    std::string frames;
    for (const int ms : moments)
        for (int step = ms / 16 - 40; step <= ms / 16 + 40; ++step)
            frames += " --frame " + std::to_string(step) + ":" +
                      (dir.path() / ("step-" + std::to_string(step) + ".png")).string();
    const std::string tool = "\"" + std::string(std::getenv("PQ_POROTTA_TOOL")) + "\"";
    ASSERT_EQ(0, std::system((tool + " replay show " + files[0].string() + " | " + tool + " round" +
                              frames + " - > /dev/null")
                                 .c_str()));
    for (size_t i = 0; i < moments.size(); ++i) {
        int best = INT32_MAX, bestStep = -1;
        for (int step = moments[i] / 16 - 40; step <= moments[i] / 16 + 40; ++step) {
            const auto stepPicture = [&](int n) {
                return QImage(
                    (dir.path() / ("step-" + std::to_string(n) + ".png")).string().c_str());
            };
            const int d = differingPixels(shots[i], stepPicture(step), stepPicture(step + 1));
            if (d < best) best = d, bestStep = step;
        }
        std::printf("replay at %d ms: step %d, %d pixels differ\n", moments[i], bestStep, best);
        EXPECT_EQ(best, 0) << moments[i];
    }
    ASSERT_EQ(0, xdotool({"key", "a"}));  // ends the watching; a key that means nothing else
    std::this_thread::sleep_for(500ms);
    ASSERT_EQ(0, xdotool({"key", "Escape"}));
    EXPECT_EQ(waitExit(game, 10000ms), 0);
    EXPECT_EQ(storedClicks(), clicks) << "watching counted clicks";
    EXPECT_EQ(storedNumber("\"value\": "), value);
}
