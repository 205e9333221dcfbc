// The real program on a desktop without a compositor, where nothing keeps a
// window's covered pixels: what another window or a hover tip uncovers must
// be drawn again from the picture the game presented last, with a window
// manager (openbox) and without one; and with one, the opening's last
// outline must be the window as it then appears, frame and all. The screen
// is read from the X server's screen memory. Skipped when Xvfb, openbox or
// the X tools are missing.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>

#include <QImage>
#include <QRect>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "common/processes.h"
#include "common/scratch_dir.h"
#include "common/virtual_display.h"

// Rectangles in failure messages.
inline void PrintTo(const QRect& r, std::ostream* out)
{
    *out << r.x() << "," << r.y() << " " << r.width() << "x" << r.height();
}

namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

// Where the frame's client area holds the game view (under the button bar),
// and a point on the bar's high-score button, which always takes the pointer.
const QPoint kViewInClient(0, 36);
const QSize kViewSize(400, 300);
const QPoint kHighScoreButtonInClient(132, 19);
// A screen corner away from the game window, where the pointer waits so the
// server's software pointer never lies on the pixels compared.
const QPoint kPointerAway(639, 479);

int differingPixels(const QImage& a, const QImage& b)
{
    if (a.size() != b.size()) return a.width() * a.height() + b.width() * b.height();
    int count = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            count += (a.pixel(x, y) & 0xFFFFFFu) != (b.pixel(x, y) & 0xFFFFFFu);
    return count;
}

class WindowManagerTest : public ::testing::Test {
protected:
    explicit WindowManagerTest(QSize screenSize = QSize(640, 480))
        : display(
              [this] {
                  fs::create_directories(dir.path() / "screen");
                  return dir.path() / "screen";
              }(),
              screenSize)
    {}
    void SetUp() override
    {
        for (const char* tool : {"Xvfb", "openbox", "xdotool", "xwininfo", "xprop", "xmessage"})
            if (!onPath(tool)) GTEST_SKIP() << tool << " is needed for the desktop run";
        ASSERT_FALSE(display.name().empty()) << "Xvfb did not start";
        ASSERT_FALSE(display.screen().isNull()) << "the screen memory cannot be read";
        if (managed()) startWindowManager();
    }
    void startWindowManager()
    {
        fs::create_directories(dir.path() / "home");
        manager = spawnQuietly({"openbox", "--sm-disable"}, windowManagerEnv());
        ASSERT_GT(manager, 0);
        for (int tries = 0; tries < 100 && !windowManagerRuns(); ++tries)
            std::this_thread::sleep_for(50ms);
        ASSERT_TRUE(windowManagerRuns()) << "openbox did not take over the screen:\n"
                                         << readAll(dir.path() / "helpers.log");
    }
    void TearDown() override
    {
        for (pid_t pid : {game, cover, manager}) stopProcess(pid);
    }
    virtual bool managed() const { return true; }

    std::vector<std::string> windowManagerEnv() const
    {
        return {"DISPLAY=" + display.name(), "HOME=" + (dir.path() / "home").string(),
                "XDG_CONFIG_HOME=" + (dir.path() / "home").string()};
    }
    std::vector<std::string> gameEnv() const
    {
        for (const char* sub : {"runtime", "tmp"}) fs::create_directories(dir.path() / sub);
        fs::permissions(dir.path() / "runtime", fs::perms::owner_all, fs::perm_options::replace);
        return {"DISPLAY=" + display.name(),
                "QT_QPA_PLATFORM=xcb",
                "ALSOFT_DRIVERS=null",
                "PQ_SNAPSHOT=" + snapshotFile().string(),
                "XDG_CONFIG_HOME=" + (dir.path() / "config").string(),
                "XDG_RUNTIME_DIR=" + (dir.path() / "runtime").string(),
                "TMPDIR=" + (dir.path() / "tmp").string(),
                "PQ_URL_LOG=" + (dir.path() / "opened.txt").string(),
                "PQ_TRACE=1"};
    }
    fs::path snapshotFile() const { return dir.path() / "snapshot.png"; }
    fs::path traceFile() const { return dir.path() / "trace.txt"; }

    // Starts a helper with its output and errors in a file of the scratch folder.
    pid_t spawnQuietly(const std::vector<std::string>& args, const std::vector<std::string>& env)
    {
        const std::string log = (dir.path() / "helpers.log").string();
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_APPEND,
                                         0600);
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
        const pid_t pid = spawn(args, env, &actions);
        posix_spawn_file_actions_destroy(&actions);
        return pid;
    }

    // Runs an X tool on the display; its standard output, or "" when it failed.
    std::string output(const std::vector<std::string>& args)
    {
        const fs::path out = dir.path() / "out.txt";
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0600);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        const pid_t pid = spawn(args, {"DISPLAY=" + display.name()}, &actions);
        posix_spawn_file_actions_destroy(&actions);
        if (pid <= 0 || waitExit(pid, 10000ms) != 0) return "";
        return readAll(out);
    }
    bool xdotool(std::vector<std::string> args)
    {
        args.insert(args.begin(), "xdotool");
        const pid_t pid = spawn(args, {"DISPLAY=" + display.name()});
        return pid > 0 && waitExit(pid, 10000ms) == 0;
    }
    static std::string readAll(const fs::path& file)
    {
        std::ostringstream text;
        text << std::ifstream(file).rdbuf();
        return text.str();
    }

    bool windowManagerRuns()
    {
        return output({"xprop", "-root", "_NET_SUPPORTING_WM_CHECK"}).find("window id") !=
               std::string::npos;
    }

    // The first visible window with that caption (of that process, if given), or "".
    std::string findWindow(const std::string& caption, pid_t pid = 0)
    {
        std::vector<std::string> args{"xdotool", "search", "--all", "--onlyvisible"};
        if (pid > 0) args.insert(args.end(), {"--pid", std::to_string(pid)});
        args.insert(args.end(), {"--name", caption});
        for (int tries = 0; tries < 100; ++tries) {
            std::istringstream ids(output(args));
            std::string id;
            if (ids >> id) return id;
            std::this_thread::sleep_for(100ms);
        }
        return "";
    }

    // A window's outer rectangle on the screen (border included), and the
    // ids xwininfo gives for its parent and the root.
    struct WindowInfo {
        QRect outer;
        std::string parent;
        std::string root;
    };
    WindowInfo windowInfo(const std::string& id)
    {
        const std::string text = output({"xwininfo", "-children", "-stats", "-id", id});
        const auto number = [&](const char* label) {
            std::smatch m;
            return std::regex_search(text, m, std::regex(std::string(label) + ": +(-?[0-9]+)"))
                       ? std::stoi(m[1])
                       : 0;
        };
        const auto windowId = [&](const char* label) {
            std::smatch m;
            return std::regex_search(text, m, std::regex(std::string(label) + ": +(0x[0-9a-f]+)"))
                       ? std::to_string(std::stoull(m[1], nullptr, 16))
                       : std::string();
        };
        const int border = number("Border width");
        return {QRect(number("Absolute upper-left X") - border,
                      number("Absolute upper-left Y") - border, number("Width") + 2 * border,
                      number("Height") + 2 * border),
                windowId("Parent window id"), windowId("Root window id")};
    }
    // The window manager's frame around a program's window: its ancestor
    // just below the root.
    QRect frameOf(const std::string& window)
    {
        std::string id = window;
        WindowInfo info = windowInfo(id);
        for (int depth = 0; depth < 8 && !info.parent.empty() && info.parent != info.root; ++depth)
            info = windowInfo(id = info.parent);
        return info.outer;
    }

    // Waits until the trace holds `what`; false on time-out.
    bool traced(const std::string& what)
    {
        for (int tries = 0; tries < 100; ++tries) {
            if (readAll(traceFile()).find(what) != std::string::npos) return true;
            std::this_thread::sleep_for(50ms);
        }
        return false;
    }

    // Starts the game and waits until its title has run a second.
    void startToTitle(std::string& window)
    {
        game = startGame();
        ASSERT_GT(game, 0);
        window = findWindow("ポロッタ", game);
        ASSERT_FALSE(window.empty()) << "the game's window never appeared";
        ASSERT_TRUE(traced("klDrawBMPToDirectDrawSurface")) << "the game never started:\n"
                                                            << readAll(traceFile());
        std::this_thread::sleep_for(1000ms);
    }
    void pauseRound()
    {
        ASSERT_TRUE(xdotool({"key", "F6"}));
        ASSERT_TRUE(traced("Stop1")) << "F6 did not pause";
    }
    // Esc, the program's end, and the picture it presented last.
    QImage quitForTheLastPicture()
    {
        EXPECT_TRUE(xdotool({"key", "Escape"}));
        EXPECT_EQ(0, waitExit(game, 10000ms));
        game = -1;
        return QImage(snapshotFile().string().c_str()).convertToFormat(QImage::Format_RGB32);
    }
    // A round two seconds in, paused: the picture holds still.
    void startPausedRound(std::string& window)
    {
        ASSERT_NO_FATAL_FAILURE(startToTitle(window));
        ASSERT_TRUE(xdotool({"key", "F5"}));
        std::this_thread::sleep_for(2000ms);
        ASSERT_NO_FATAL_FAILURE(pauseRound());
    }
    bool pointerTo(QPoint p)
    {
        return xdotool({"mousemove", std::to_string(p.x()), std::to_string(p.y())});
    }
    // Another program's window of `size` centred on `centre`, one that never
    // takes the focus (so the game is not told to draw anything); its id.
    std::string coverCentredOn(QPoint centre, QSize size)
    {
        cover =
            spawnQuietly({"xmessage", "-title", "pq-cover", "-xrm", "*input: false", "-geometry",
                          std::to_string(size.width()) + "x" + std::to_string(size.height()) + "+" +
                              std::to_string(centre.x() - size.width() / 2) + "+" +
                              std::to_string(centre.y() - size.height() / 2),
                          "cover"},
                         {"DISPLAY=" + display.name()});
        return findWindow("pq-cover");
    }

    pid_t startGame()
    {
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 2, traceFile().c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const pid_t pid = spawn({std::getenv("PQ_POROTTA")}, gameEnv(), &actions);
        posix_spawn_file_actions_destroy(&actions);
        return pid;
    }

    // The screen's pixels in `area`; kept as NAME.png in PQ_E2E_SHOTS when set.
    QImage screenPart(const QRect& area, const std::string& name)
    {
        std::this_thread::sleep_for(500ms);  // the program has drawn what it will
        const QImage screen = display.screen();
        if (const char* keep = std::getenv("PQ_E2E_SHOTS"); keep && *keep) {
            fs::create_directories(keep);
            screen.save(QString::fromStdString((fs::path(keep) / (name + ".png")).string()));
        }
        return screen.copy(area);
    }
    // Waits until `area` no longer shows `before` (a window came over it);
    // false on time-out.
    bool changes(const QRect& area, const QImage& before)
    {
        for (int tries = 0; tries < 50; ++tries) {
            if (differingPixels(before, display.screen().copy(area)) > 0) return true;
            std::this_thread::sleep_for(100ms);
        }
        return false;
    }

    ScratchDir dir;
    VirtualDisplay display;
    pid_t manager = -1;
    pid_t game = -1;
    pid_t cover = -1;
};

// With a window manager and without one, where nothing else repaints either.
class EitherDesktopTest : public WindowManagerTest, public ::testing::WithParamInterface<bool> {
protected:
    using WindowManagerTest::WindowManagerTest;
    bool managed() const override { return GetParam(); }
};

std::string desktopName(const ::testing::TestParamInfo<bool>& info)
{
    return info.param ? "WithWindowManager" : "WithoutWindowManager";
}

using UncoveringTest = EitherDesktopTest;
INSTANTIATE_TEST_SUITE_P(Desktop, UncoveringTest, ::testing::Bool(), desktopName);

TEST_P(UncoveringTest, UncoveredPartsShowThePictureTheGameLastPresented)
{
    // A paused round holds still; frame by frame it only ever went straight
    // to the window, at the places that changed.
    std::string window;
    ASSERT_NO_FATAL_FAILURE(startPausedRound(window));
    ASSERT_TRUE(pointerTo(kPointerAway));
    const QPoint client = windowInfo(window).outer.topLeft();
    const QRect view(client + kViewInClient, kViewSize);
    const std::string shots = managed() ? "wm-" : "nowm-";
    const QImage paused = screenPart(view, shots + "1-paused");

    // A hover tip over the picture, then gone.
    const QPoint button = client + kHighScoreButtonInClient;
    ASSERT_TRUE(pointerTo(button));
    ASSERT_TRUE(changes(view, paused)) << "no tip showed";
    screenPart(view, shots + "2-tip");
    ASSERT_TRUE(pointerTo(kPointerAway));
    const QImage afterTip = screenPart(view, shots + "3-tip-gone");

    // Another program's window covers the picture, moves half away, goes.
    const std::string coverWindow = coverCentredOn(view.center(), QSize(260, 160));
    ASSERT_FALSE(coverWindow.empty()) << "the covering window never appeared";
    ASSERT_TRUE(changes(view, paused)) << "nothing covered the game";
    screenPart(view, shots + "4-covered");
    ASSERT_TRUE(xdotool({"windowmove", "--sync", coverWindow, std::to_string(view.right() - 100),
                         std::to_string(view.bottom() - 60)}));
    const QPoint coverCorner = frameOf(coverWindow).topLeft() - view.topLeft();
    const QImage halfUncovered = screenPart(view, shots + "5-half-uncovered");
    stopProcess(cover);
    cover = -1;
    const QImage uncovered = screenPart(view, shots + "6-uncovered");

    const QImage last = quitForTheLastPicture();
    ASSERT_EQ(kViewSize, last.size());
    EXPECT_EQ(0, differingPixels(last, paused));
    EXPECT_EQ(0, differingPixels(last, afterTip)) << "the tip left a mark";
    // Left of the window and above it, where it stood before it moved.
    for (const QRect clear : {QRect(0, 0, coverCorner.x(), kViewSize.height()),
                              QRect(0, 0, kViewSize.width(), coverCorner.y())})
        EXPECT_EQ(0, differingPixels(last.copy(clear), halfUncovered.copy(clear)))
            << "the part uncovered first is not the picture";
    EXPECT_EQ(0, differingPixels(last, uncovered)) << "the uncovered part is not the picture";
}

// The player's scale and full screen, picked while a round is paused: the
// whole window is made again at once at the new size, every game pixel a
// sharp block; what another window uncovers on it is the picture; both
// choices are kept.
class ScalingTest : public EitherDesktopTest {
protected:
    ScalingTest() : EitherDesktopTest(QSize(1920, 1080)) {}

    // The game's window once one of that size shows (a new scale makes it anew).
    std::string windowOfSize(QSize size)
    {
        for (int tries = 0; tries < 50; ++tries) {
            const std::string id = findWindow("ポロッタ", game);
            if (!id.empty() && windowInfo(id).outer.size() == size) return id;
            std::this_thread::sleep_for(100ms);
        }
        return "";
    }
    // The picture as it shows at `factor`.
    static QImage blownUp(const QImage& picture, int factor)
    {
        return picture.scaled(picture.size() * factor, Qt::IgnoreAspectRatio,
                              Qt::FastTransformation);
    }
};

INSTANTIATE_TEST_SUITE_P(Desktop, ScalingTest, ::testing::Bool(), desktopName);

TEST_P(ScalingTest, TheWindowTakesTheScaleAndFullScreenAtOnce)
{
    std::string window;
    ASSERT_NO_FATAL_FAILURE(startPausedRound(window));
    const QPoint away(5, 5);
    ASSERT_TRUE(pointerTo(away));
    const std::string shots = managed() ? "scale-wm-" : "scale-nowm-";
    const QImage paused = screenPart(
        QRect(windowInfo(window).outer.topLeft() + kViewInClient, kViewSize), shots + "1-paused");

    ASSERT_TRUE(xdotool({"key", "ctrl+2"}));
    const std::string doubled = windowOfSize(QSize(800, 672));
    ASSERT_FALSE(doubled.empty()) << "Ctrl+2 did not double the window";
    const QRect view(windowInfo(doubled).outer.topLeft() + kViewInClient * 2, kViewSize * 2);
    std::this_thread::sleep_for(1500ms);  // the note saying the new scale is gone
    const QImage atTwo = screenPart(view, shots + "2-double");

    // Another window over the new one, then gone.
    ASSERT_FALSE(coverCentredOn(view.center(), QSize(300, 200)).empty())
        << "the covering window never appeared";
    ASSERT_TRUE(changes(view, atTwo)) << "nothing covered the game";
    stopProcess(cover);
    cover = -1;
    ASSERT_TRUE(pointerTo(away));
    const QImage uncovered = screenPart(view, shots + "3-uncovered");

    // Full screen: the largest whole factor that fits 1920 x 1080 is 3,
    // the 1200 x 1008 window centred on black.
    ASSERT_TRUE(xdotool({"key", "F11"}));
    ASSERT_FALSE(windowOfSize(QSize(1920, 1080)).empty()) << "F11 did not fill the screen";
    const QRect content(QPoint(360, 36), QSize(1200, 1008));
    const QImage screen = screenPart(QRect(QPoint(0, 0), QSize(1920, 1080)), shots + "4-full");
    const QImage atThree = screen.copy(QRect(content.topLeft() + kViewInClient * 3, kViewSize * 3));
    const QImage leftMargin = screen.copy(QRect(0, 100, 360, 900));
    ASSERT_TRUE(xdotool({"key", "Escape"}));
    EXPECT_EQ(0, waitExit(game, 10000ms));
    game = -1;

    EXPECT_EQ(0, differingPixels(blownUp(paused, 2), atTwo)) << "not the picture at twice its size";
    EXPECT_EQ(0, differingPixels(atTwo, uncovered)) << "the uncovered part is not the picture";
    EXPECT_EQ(0, differingPixels(blownUp(paused, 3), atThree)) << "not the picture at three times";
    QImage black(leftMargin.size(), QImage::Format_RGB32);
    black.fill(Qt::black);
    EXPECT_EQ(0, differingPixels(black, leftMargin)) << "full screen is not centred on black";
    const std::string profile = readAll(dir.path() / "config" / "MORU-PIKOTA" / "ポロッタ.conf");
    EXPECT_NE(std::string::npos, profile.find("scale=2")) << profile;
    EXPECT_NE(std::string::npos, profile.find("fullScreen=true")) << profile;
}

// A round that goes on after the window came back from another scale shows
// every frame in the new window.
TEST_P(ScalingTest, ARoundPlayedOnAfterAScaleChangeShowsEveryFrame)
{
    std::string window;
    ASSERT_NO_FATAL_FAILURE(startToTitle(window));
    ASSERT_TRUE(xdotool({"key", "F5"}));
    ASSERT_TRUE(xdotool({"key", "ctrl+2"}));
    ASSERT_FALSE(windowOfSize(QSize(800, 672)).empty()) << "Ctrl+2 did not double the window";
    ASSERT_TRUE(xdotool({"key", "ctrl+1"}));
    const std::string single = windowOfSize(QSize(400, 336));
    ASSERT_FALSE(single.empty()) << "Ctrl+1 did not bring the window back to its size";
    std::this_thread::sleep_for(2500ms);  // the round runs on, the note goes
    ASSERT_NO_FATAL_FAILURE(pauseRound());
    ASSERT_TRUE(pointerTo(QPoint(5, 5)));
    const QImage shown =
        screenPart(QRect(windowInfo(single).outer.topLeft() + kViewInClient, kViewSize),
                   std::string(managed() ? "scale-wm-" : "scale-nowm-") + "5-single-played");
    const QImage last = quitForTheLastPicture();
    ASSERT_EQ(kViewSize, last.size());
    EXPECT_EQ(0, differingPixels(last, shown)) << "the window does not show the last frame";
}

// The outline the opening ends with is where the window then stands, with
// the frame the window manager puts around it.
TEST_F(WindowManagerTest, TheOpeningEndsOnTheWindowWithItsFrame)
{
    game = startGame();
    ASSERT_GT(game, 0);
    const std::string window = findWindow("ポロッタ", game);
    ASSERT_FALSE(window.empty()) << "the game's window never appeared";
    ASSERT_TRUE(traced("klDrawBMPToDirectDrawSurface")) << "the game never started:\n"
                                                        << readAll(traceFile());
    std::smatch m;
    const std::string trace = readAll(traceFile());
    ASSERT_TRUE(std::regex_search(
        trace, m, std::regex("transition outline ends at (-?[0-9]+),(-?[0-9]+) ([0-9]+)x([0-9]+)")))
        << trace;
    const QRect outline(std::stoi(m[1]), std::stoi(m[2]), std::stoi(m[3]), std::stoi(m[4]));
    const QRect frame = frameOf(window);
    EXPECT_GT(frame.height(), windowInfo(window).outer.height()) << "no frame around the window";
    EXPECT_EQ(frame, outline);
}

}  // namespace
