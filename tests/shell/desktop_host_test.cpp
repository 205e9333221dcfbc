// The desktop host against a recording game module and headless windows:
// run-state machine, click accounting, activation, keys, start-up step,
// results and the pump's tick check.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "shell/mg_desktop_host.h"
#include "shell/recording_game.h"
#include "platform/clock.h"
#include "platform/headless/headless_window.h"

namespace {

using Calls = std::vector<std::string>;
namespace msg = pq::msg;

// Passed to every host. With usesPack set, the start-up step fails before the game's start is
// called (first row of the start-failure table).
constexpr uint32_t kNoSuchPack = 0xFFFF;

class DesktopHostTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The virtual clock is installed before any host exists, so every time the host reads
        // comes from it; it starts at 1000 ms.
        pq::setClock(&clock);
        clock.set(1000);
    }
    void TearDown() override
    {
        // The host goes first, while the virtual clock is still installed.
        host.reset();
        pq::setClock(nullptr);
    }

    // The host with its game; ready() also runs the start-up step.
    void make()
    {
        // game stays a raw pointer after ownership moves into the host, so it is valid only while
        // host lives. startResult and usesPack are copied here, so tests must set them before
        // make().
        auto g = std::make_unique<RecordingGame>(calls);
        game = g.get();
        game->startResult = startResult;
        game->usesPack = usesPack;
        host = std::make_unique<CMgDesktopHost>(std::move(g), kNoSuchPack);
        host->attach(view, mainWindow);
    }
    void ready()
    {
        make();
        // WM_MG_READY runs the start-up step. The calls it causes are cleared, so each test sees
        // only its own.
        send(WM_MG_READY);
        calls.clear();
    }
    void send(uint32_t id, int x = 200, int y = 150)
    {
        // Every message carries the point (200, 150) unless given another.
        host->viewMessage(pq::Message{&view, id, 0, pq::packPoint(x, y)});
    }
    // Brings a ready host to run state 0, 1 or 2 and forgets the calls.
    void enterState(int state)
    {
        if (state != klRunStopped)
            host->setRunState(klRequestStart);
        if (state == klRunPaused)
            host->setRunState(klRequestTogglePause);
        calls.clear();
    }

    int startResult = 0;
    int usesPack = 0;
    Calls calls;
    RecordingGame* game = nullptr;
    pq::VirtualClock clock;
    pq::HeadlessWindow view;
    pq::HeadlessWindow mainWindow;
    std::unique_ptr<CMgDesktopHost> host;
};

struct Transition {
    int from;
    int request;
    int to;
    Calls calls;
};

TEST_F(DesktopHostTest, RunStateFollowsTheFramesTable)
{
    // Each row starts from a fresh ready host, so no row depends on the state a previous one left.
    const Transition table[] = {
        {klRunStopped, klRequestStart, klRunRunning, {"started"}},
        {klRunStopped, klRequestTogglePause, klRunStopped, {}},
        {klRunStopped, klRequestStop, klRunStopped, {}},
        {klRunRunning, klRequestTogglePause, klRunPaused, {"pause 1"}},
        {klRunPaused, klRequestTogglePause, klRunRunning, {"pause 0"}},
        {klRunRunning, klRequestStop, klRunStopped, {"stopped"}},
        {klRunPaused, klRequestStop, klRunStopped, {"stopped"}},
        {klRunRunning, klRequestStart, klRunRunning, {}},
        {klRunPaused, klRequestStart, klRunPaused, {}},
    };
    for (const Transition& t : table) {
        ready();
        enterState(t.from);
        // setRunState returns the new state, which must also be what runState() reports
        // afterwards.
        EXPECT_EQ(t.to, host->setRunState(t.request)) << "from " << t.from << " request " << t.request;
        EXPECT_EQ(t.to, host->runState());
        EXPECT_EQ(t.calls, calls) << "from " << t.from << " request " << t.request;
    }
}

// First session: 500 ms running, then 300 ms paused (left out), then 200 ms running, giving 700
// ms. Second session: 400 ms running, then 250 ms in a pause still open at stop, which counts,
// giving 650 ms.
TEST_F(DesktopHostTest, PlayTimeLeavesOutFinishedPausesButCountsTheCurrentOne)
{
    ready();
    host->setRunState(klRequestStart);
    clock.advance(500);
    host->setRunState(klRequestTogglePause);
    clock.advance(300);
    host->setRunState(klRequestTogglePause);
    clock.advance(200);
    host->setRunState(klRequestStop);
    EXPECT_EQ(700u, host->totalPlayMs());

    host->setRunState(klRequestStart);
    clock.advance(400);
    host->setRunState(klRequestTogglePause);
    clock.advance(250);
    host->setRunState(klRequestStop);
    EXPECT_EQ(700u + 650u, host->totalPlayMs());
}

TEST_F(DesktopHostTest, ClicksStartAStoppedGameAndCountOnlyWhileNotPaused)
{
    ready();
    send(msg::LButtonDown);
    // A press on a stopped game first starts it, then is forwarded as message 513.
    EXPECT_EQ((Calls{"started", "message 513"}), calls);
    EXPECT_EQ(klRunRunning, host->runState());

    for (uint32_t id : {msg::LButtonUp, msg::MouseMove, msg::RButtonDown, msg::LButtonDblClk,
                        msg::RButtonDblClk})
        send(id);
    // Of the five, only presses and double clicks count; the release and the move do not.
    EXPECT_EQ(4u, host->totalClicks());  // first press, right, both double clicks

    host->setRunState(klRequestTogglePause);
    calls.clear();
    // While paused, the press neither counts nor changes the run state.
    send(msg::LButtonDown);
    EXPECT_EQ(klRunPaused, host->runState());
    EXPECT_EQ(4u, host->totalClicks());
    EXPECT_EQ((Calls{"message 513"}), calls);  // the game still sees it
}

TEST_F(DesktopHostTest, BeforeTheStartUpStepTheViewIgnoresEverything)
{
    // make() without ready(): the start-up step never ran.
    make();
    send(msg::LButtonDown);
    send(msg::Paint);
    host->commandStart();
    EXPECT_EQ(Calls{}, calls);
    EXPECT_EQ(0u, host->totalClicks());
    EXPECT_FALSE(host->initialised());
}

TEST_F(DesktopHostTest, PaintForwardsThenTicksWithZero)
{
    ready();
    send(msg::Paint);
    // A paint is forwarded first (message 15), then the game is ticked with 0.
    EXPECT_EQ((Calls{"message 15", "tick 0"}), calls);
}

TEST_F(DesktopHostTest, KeysStartTogglePauseResetAndQuit)
{
    ready();
    host->commandTogglePause();  // F6 while stopped: the stop button is disabled
    EXPECT_EQ(Calls{}, calls);
    host->commandStart();
    host->commandTogglePause();
    EXPECT_EQ(klRunPaused, host->runState());
    host->commandTogglePause();
    EXPECT_EQ(klRunRunning, host->runState());
    EXPECT_EQ((Calls{"started", "pause 1", "pause 0"}), calls);

    // Reset while paused takes the module out of its pause before stopping.
    host->commandTogglePause();
    calls.clear();
    host->commandReset();
    EXPECT_EQ((Calls{"pause 0", "stopped"}), calls);
    EXPECT_EQ(klRunStopped, host->runState());

    host->commandQuit();
    EXPECT_TRUE(mainWindow.destroyed);
}

TEST_F(DesktopHostTest, DeactivationPausesARunningGameAndActivationResumesIt)
{
    ready();
    enterState(klRunRunning);
    // Losing activation pauses only a game that was running; regaining it undoes only that pause.
    host->activationChanged(false);
    EXPECT_EQ(klRunPaused, host->runState());
    EXPECT_FALSE(host->active());
    host->activationChanged(true);
    EXPECT_EQ(klRunRunning, host->runState());
    EXPECT_EQ((Calls{"pause 1", "pause 0"}), calls);

    // A game the player paused stays paused both ways.
    enterState(klRunPaused);
    host->activationChanged(false);
    host->activationChanged(true);
    EXPECT_EQ(klRunPaused, host->runState());
    EXPECT_EQ(Calls{}, calls);
}

TEST_F(DesktopHostTest, PumpTicksOncePerMillisecondOnlyWhileReadyAndActive)
{
    make();
    clock.advance(5);
    // Five milliseconds have passed, but the start-up step has not run yet.
    host->pumpTick();  // not started yet
    EXPECT_EQ(Calls{}, calls);

    send(WM_MG_READY);
    calls.clear();
    clock.advance(1);
    host->pumpTick();
    // A second pump in the same millisecond is not a second tick.
    host->pumpTick();  // same millisecond
    EXPECT_EQ((Calls{"tick 1"}), calls);

    host->activationChanged(false);
    clock.advance(1);
    // While inactive, the pump does not tick; the tick after reactivation is the only one added.
    host->pumpTick();
    host->activationChanged(true);
    clock.advance(1);
    host->pumpTick();
    EXPECT_EQ((Calls{"tick 1", "tick 1"}), calls);
}

TEST_F(DesktopHostTest, PumpHonoursTheTickIntervalAndTheClockWrapping)
{
    // Two milliseconds before the 32-bit millisecond count wraps to zero, so the eight steps cross
    // the wrap.
    clock.set(0xFFFFFFFEu);
    ready();
    host->setTickInterval(3);
    int ticks = 0;
    for (int ms = 0; ms < 8; ++ms) {
        clock.advance(1);
        host->pumpTick();
        // Each pass overwrites ticks with the total so far, so only the last count is checked.
        ticks = static_cast<int>(calls.size());
    }
    EXPECT_EQ(2, ticks);  // after 4 and 8 ms, across the wrap
}

TEST_F(DesktopHostTest, ATickAnsweringZeroDestroysTheMainWindowAndTicksStop)
{
    ready();
    // Once a tick answers 0, the host destroys the main window.
    game->tickResult = 0;
    clock.advance(1);
    host->pumpTick();
    EXPECT_TRUE(mainWindow.destroyed);
    // Delivered as the window system would. After it, the pump ticks no more.
    host->mainWindowDestroyed();
    clock.advance(1);
    host->pumpTick();
    EXPECT_EQ((Calls{"tick 1"}), calls);
}

struct StartFailure {
    int usesPack;
    int startResult;
    const char* text;
    Calls calls;
};

TEST_F(DesktopHostTest, StartUpFailuresShowOneMessageAndCloseTheWindow)
{
    const StartFailure table[] = {
        {1, 0, "リソースが壊れています。", {}},
        {0, 1, "DirectX の初期化に失敗しました。", {"start"}},
        {0, 7, "リソース不足により初期化に失敗しました。", {"start"}},
    };
    for (const StartFailure& f : table) {
        // A fresh window for each row, so boxes and destroyed start empty.
        mainWindow = pq::HeadlessWindow{};
        calls.clear();
        usesPack = f.usesPack;
        startResult = f.startResult;
        make();
        send(WM_MG_READY);
        ASSERT_EQ(1u, mainWindow.boxes.size()) << f.text;
        EXPECT_EQ(f.text, mainWindow.boxes[0].text);
        EXPECT_EQ("ポロッタ", mainWindow.boxes[0].caption);
        EXPECT_EQ(pq::BoxIcon::Error, mainWindow.boxes[0].icon);
        EXPECT_TRUE(mainWindow.destroyed);
        EXPECT_FALSE(host->initialised());
        EXPECT_EQ(f.calls, calls) << f.text;
        host.reset();  // a module that never started is not ended
        EXPECT_EQ(f.calls, calls) << f.text;
    }
}

TEST_F(DesktopHostTest, AResultIsHandledAfterTheStepThatReportedIt)
{
    ready();
    std::vector<std::string> shown;
    host->setResultHandler([&](const std::string& text) { shown.push_back(text); });
    // The result is not handed over at once: a WM_MG_RESULT message is posted to the view, and the
    // handler runs only when that message is delivered.
    host->reportResult("12.34", 1234);
    EXPECT_TRUE(shown.empty());
    ASSERT_EQ(1u, view.posted.size());
    EXPECT_EQ(WM_MG_RESULT, view.posted[0].id);
    host->viewMessage(view.posted[0]);
    EXPECT_EQ(std::vector<std::string>{"12.34"}, shown);
    EXPECT_EQ(Calls{}, calls);  // the game never sees the frame's own message
}

TEST_F(DesktopHostTest, TheHostEndsAStartedModuleOnceAndLetsGoOfTheRuntime)
{
    ready();
    // klHost points at the started host while it lives, and is cleared when the host is destroyed.
    EXPECT_EQ(host.get(), static_cast<CMgDesktopHost*>(klHost));
    host.reset();
    // Destroying the host ends the started module exactly once.
    EXPECT_EQ((Calls{"end"}), calls);
    EXPECT_EQ(nullptr, klHost);
}

}  // namespace
