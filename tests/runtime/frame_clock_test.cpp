/*
 * Drives a started CMgGameModule tick by tick on the fixture's virtual clock, while the boot
 * handler records klInput at each logic step. An active tick runs every step due on a 16 ms grid
 * and presents once, and inactive ticks, moves and run-state calls resynchronise that grid to now.
 * A step may rest the loop until a message arrives, and the audio device is asked to settle at set
 * intervals. Mouse presses latch between steps, pause freezes once and leaves the freeze length in
 * klPauseMark, and after end both tick and pause return at once.
 */
#include <gtest/gtest.h>

#include "platform/audio_device.h"
#include "platform/display.h"
#include "runtime/module_fixture.h"

namespace {

// --- catch-up -------------------------------------------------------------

struct CatchUpCase {
    uint32_t start;         // step time at start()
    uint32_t late;          // how far past due the first tick comes
    int steps;              // logic steps it runs
    uint32_t nextAfterNow;  // klNextStep - now afterwards
};

// Overriding the fixture's start time lets each case begin near the 32-bit wrap.
class CatchUp : public ModuleTest, public ::testing::WithParamInterface<CatchUpCase> {
protected:
    uint32_t startTime() const override { return GetParam().start; }
};

TEST_P(CatchUp, RunsOneStepPerElapsedStepPlusOneAndDrawsOnce)
{
    const CatchUpCase& c = GetParam();
    clock.advance(c.late);
    EXPECT_EQ(module.tick(1), 1);
    EXPECT_EQ(steps(), c.steps);
    EXPECT_EQ(presents(), 1);
    // Unsigned subtraction keeps the distance right when klNextStep has wrapped past zero and now
    // has not: from 0xFFFFFFF8 with 7 late, 8 - 0xFFFFFFFF is 9.
    EXPECT_EQ(klNextStep - clock.timeMs(), c.nextAfterNow);
}

// Steps run are late/16 + 1. From 1000 with 40 late the clock reads 1040, steps run for 1000, 1016
// and 1032, and the next is due at 1048, 8 ms ahead. From 0xFFFFFFF0 the same 40 ms end at 24,
// with the next step due at 32.
INSTANTIATE_TEST_SUITE_P(
    Lateness, CatchUp,
    ::testing::Values(CatchUpCase{1000, 0, 1, 16}, CatchUpCase{1000, 15, 1, 1},
                      CatchUpCase{1000, 16, 2, 16}, CatchUpCase{1000, 40, 3, 8},
                      // the due time and the steps cross the 32-bit wrap
                      CatchUpCase{0xFFFFFFF0u, 40, 3, 8}, CatchUpCase{0xFFFFFFFFu, 0, 1, 16},
                      CatchUpCase{0xFFFFFFF8u, 7, 1, 9}, CatchUpCase{0xFFFFFFF8u, 8, 1, 8}));

TEST_F(ModuleTest, TickBeforeTheStepIsDueRunsAndDrawsNothing)
{
    // The first tick runs the step due at 1000 and moves the due time to 1016. At 1015 a tick does
    // nothing, and at 1016 the second step runs with its own present.
    module.tick(1);
    clock.advance(15);
    module.tick(1);
    EXPECT_EQ(steps(), 1);
    EXPECT_EQ(presents(), 1);
    clock.advance(1);
    module.tick(1);
    EXPECT_EQ(steps(), 2);
    EXPECT_EQ(presents(), 2);
}

TEST_F(ModuleTest, SteadyTicksAcrossTheClockWrapKeepOneStepPer16Ms)
{
    // 0xFFFFFF00 is 256 ms before the wrap, so the sixteenth tick lands on zero and the remaining
    // ticks run past it.
    clock.set(0xFFFFFF00u);
    module.stopped();  // resynchronise to the new time
    for (int i = 0; i < 40; ++i) {
        module.tick(1);
        clock.advance(16);
    }
    EXPECT_EQ(steps(), 40);
    EXPECT_EQ(presents(), 40);
}

TEST_F(ModuleTest, InactiveTickOnlyResynchronises)
{
    module.tick(1);
    clock.advance(100);
    // The inactive tick leaves klNextStep at now, so the next active tick runs a single step
    // instead of the backlog due since 1016.
    module.tick(0);
    EXPECT_EQ(steps(), 1);
    EXPECT_EQ(presents(), 1);
    EXPECT_EQ(klNextStep, clock.timeMs());
    module.tick(1);
    EXPECT_EQ(steps(), 2);  // one step, no catch-up for the 100 ms
}

TEST_F(ModuleTest, MoveAndStoppedResynchronise)
{
    // An id of 0 stands for calling stopped() instead of sending a message. Steps are cleared on
    // each pass so that only that pass's own tick is counted.
    for (uint32_t id : {pq::msg::Move, 0u}) {
        probe::steps.clear();
        clock.advance(100);
        if (id)
            send(id);
        else
            module.stopped();
        module.tick(1);
        EXPECT_EQ(steps(), 1) << id;
    }
}

// --- rest -----------------------------------------------------------------

class Rest : public ModuleTest {
protected:
    void SetUp() override
    {
        ModuleTest::SetUp();
        // With this flag set, the recording handler calls klTaskMayRest, so from this step on the
        // loop waits for a message instead of a due time.
        probe::restAfterStep = true;
        module.tick(1);  // one step, and the game rests from here on
        ASSERT_EQ(steps(), 1);
        ASSERT_EQ(module.msUntilNextStep(), CMgGame::kUntilMessage);
    }
};

TEST_F(Rest, NoStepRunsUntilAMessageThenOneWithoutCatchUp)
{
    clock.advance(1000);
    module.tick(1);
    EXPECT_EQ(steps(), 1);
    EXPECT_EQ(presents(), 1);
    send(pq::msg::MouseLeave);
    // Any message, here MouseLeave, makes the next step due at once, and the tick after it runs
    // exactly one step.
    EXPECT_EQ(module.msUntilNextStep(), 0u);
    module.tick(1);
    EXPECT_EQ(steps(), 2);  // the 62 skipped steps would have changed nothing
}

TEST_F(Rest, AMessageWithinTheStepKeepsTheStepGrid)
{
    clock.advance(5);
    send(pq::msg::MouseMove, 0, pq::packPoint(10, 20));
    // The step before ran at 1000, so the next is due at 1016. A message at 1005 keeps that due
    // time, giving 11 ms, rather than restarting the grid at the message.
    EXPECT_EQ(module.msUntilNextStep(), 11u);
    clock.advance(11);
    module.tick(1);
    EXPECT_EQ(steps(), 2);
    EXPECT_EQ(probe::steps.back().x, 10);
}

TEST_F(Rest, EveryRunStateCallEndsIt)
{
    const std::pair<const char*, void (*)(CMgGameModule&)> calls[] = {
        {"started", [](CMgGameModule& m) { m.started(); }},
        {"stopped", [](CMgGameModule& m) { m.stopped(); }},
        {"pause", [](CMgGameModule& m) { m.pause(1); }},
    };
    // restAfterStep stays set, so each checked step rests again and the next call in the list
    // starts from a fresh rest.
    for (const auto& [name, call] : calls) {
        clock.advance(100);
        call(module);
        module.pause(0);
        const int before = steps();  // a pause runs a pass of its own
        module.tick(1);
        EXPECT_EQ(steps(), before + 1) << name;
    }
}

TEST_F(Rest, APausedHostRestsWhateverTheHandlersSay)
{
    // The handlers no longer ask for rest, and the message ends the rest left by SetUp, so only
    // the paused host can make the loop wait for a message.
    probe::restAfterStep = false;
    send(pq::msg::MouseMove);
    host.state = klRunPaused;
    module.pause(1);
    clock.advance(16);
    module.tick(1);
    EXPECT_EQ(module.msUntilNextStep(), CMgGame::kUntilMessage);
    host.state = klRunRunning;
    module.pause(0);
    const int before = steps();
    module.tick(1);
    EXPECT_EQ(steps(), before + 1);
    EXPECT_NE(module.msUntilNextStep(), CMgGame::kUntilMessage);
}

TEST_F(Rest, ThePointerCrossingTheGameAreaEdgeEndsIt)
{
    const pq::Point origin = host.gameWindow.clientOrigin();
    host.gameWindow.pointer = {origin.x + 500, origin.y};  // outside: the system cursor shows
    // Only one step runs for the 100 ms, just as when a message ends a rest.
    clock.advance(100);
    module.tick(1);
    EXPECT_EQ(klCursorShown, 1);
    EXPECT_EQ(steps(), 2);  // the game hides its own pointer on that step
    host.gameWindow.pointer = {origin.x + 500, origin.y + 10};
    clock.advance(100);
    module.tick(1);
    EXPECT_EQ(steps(), 2);  // still outside: nothing to show
}

// --- sound settling ---------------------------------------------------------

// A device whose mixer never finds itself silent: it counts how often the
// frame clock asks.
class AwakeDevice final : public pq::AudioDevice {
public:
    // Holds the fixture's counter by reference, so every device that AwakeOutput opens adds to the
    // same count.
    explicit AwakeDevice(int& settles) : settles_(settles) {}
    std::unique_ptr<pq::SoundBuffer> createBuffer(const pq::AudioFormat&, const uint8_t*, size_t,
                                                  const std::string&) override
    {
        return nullptr;
    }
    bool settle() override
    {
        ++settles_;
        return false;
    }

private:
    int& settles_;
};

class AwakeOutput final : public pq::AudioOutput {
public:
    explicit AwakeOutput(int& settles) : settles_(settles) {}
    std::unique_ptr<pq::AudioDevice> open() override
    {
        return std::make_unique<AwakeDevice>(settles_);
    }

private:
    int& settles_;
};

class SoundSettling : public ModuleTest {
protected:
    void SetUp() override
    {
        // The output is installed before the fixture's start so that the module opens this device,
        // and it is removed only after end.
        pq::setAudioOutput(&output);
        ModuleTest::SetUp();
    }
    void TearDown() override
    {
        ModuleTest::TearDown();
        pq::setAudioOutput(nullptr);
    }
    int settles = 0;
    AwakeOutput output{settles};
};

TEST_F(SoundSettling, ARunningRoundAsksAFewTimesASecondARestAtOnceThenEvery250Ms)
{
    for (int i = 0; i < 63; ++i) {  // one second of steps
        module.tick(1);
        clock.advance(16);
    }
    EXPECT_EQ(settles, 4);  // at 0, 256, 512 and 768 ms, not on every step

    settles = 0;
    probe::restAfterStep = true;
    module.tick(1);
    EXPECT_EQ(settles, 1);  // the rest begins while the mixer still runs
    // While resting, the loop wakes every 250 ms to ask again, since the mixer never reports
    // silence.
    EXPECT_EQ(module.msUntilNextStep(), 250u);
    clock.advance(250);
    module.tick(1);
    EXPECT_EQ(settles, 2);
}

// --- latches --------------------------------------------------------------

struct ButtonCase {
    const char* name;
    uint32_t down, dblClk, up;
    // Member pointers pick the left or right button's fields, so one test body serves both
    // buttons.
    uint8_t klMouseInput::*isDown;
    uint8_t klMouseInput::*isUp;
    uint8_t klMouseInput::*isHeld;
};

class Latches : public ModuleTest, public ::testing::WithParamInterface<ButtonCase> {
protected:
    // Returns a reference into probe::steps, which stays valid only until the next step appends to
    // it.
    const klMouseInput& stepAfterTick()
    {
        clock.advance(16);
        module.tick(1);
        return probe::steps.back();
    }
};

TEST_P(Latches, PressAndReleaseBetweenStepsAreSeenByOneStep)
{
    const ButtonCase& b = GetParam();
    module.tick(1);
    send(b.down);
    send(b.up);
    // Copied, because the next stepAfterTick may grow the vector and move the element that a
    // reference would point to.
    const klMouseInput seen = stepAfterTick();
    EXPECT_EQ(seen.*b.isDown, 1);
    EXPECT_EQ(seen.*b.isUp, 1);
    EXPECT_EQ(seen.*b.isHeld, 0);
    // Down and up are latches that one step consumes, so the step after sees neither.
    const klMouseInput later = stepAfterTick();
    EXPECT_EQ(later.*b.isDown, 0);
    EXPECT_EQ(later.*b.isUp, 0);
}

TEST_P(Latches, HeldOutlastsStepsAndAPressForgetsAnEarlierRelease)
{
    const ButtonCase& b = GetParam();
    module.tick(1);
    send(b.up);
    // A double click counts as a press: it sets down and held and clears the release latched
    // before it.
    send(b.dblClk);
    klMouseInput seen = stepAfterTick();
    EXPECT_EQ(seen.*b.isDown, 1);
    EXPECT_EQ(seen.*b.isUp, 0);
    EXPECT_EQ(seen.*b.isHeld, 1);
    seen = stepAfterTick();
    EXPECT_EQ(seen.*b.isDown, 0);
    EXPECT_EQ(seen.*b.isHeld, 1);
    send(b.up);
    seen = stepAfterTick();
    EXPECT_EQ(seen.*b.isUp, 1);
    EXPECT_EQ(seen.*b.isHeld, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Buttons, Latches,
    ::testing::Values(ButtonCase{"left", pq::msg::LButtonDown, pq::msg::LButtonDblClk,
                                 pq::msg::LButtonUp, &klMouseInput::leftDown, &klMouseInput::leftUp,
                                 &klMouseInput::leftHeld},
                      ButtonCase{"right", pq::msg::RButtonDown, pq::msg::RButtonDblClk,
                                 pq::msg::RButtonUp, &klMouseInput::rightDown,
                                 &klMouseInput::rightUp, &klMouseInput::rightHeld}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ModuleTest, MouseMoveStoresSignedClientCoordinates)
{
    // Negative coordinates survive the packing, so a position left of the client area arrives as
    // -3.
    send(pq::msg::MouseMove, 0, pq::packPoint(-3, 299));
    EXPECT_EQ(klInput.x, -3);
    EXPECT_EQ(klInput.y, 299);
}

// --- pause ----------------------------------------------------------------

TEST_F(ModuleTest, PauseActsOnceAndLeavesTheFreezeLengthInThePauseMark)
{
    // klPauseMark holds the tick count while frozen and becomes the freeze length on unpause: 5750
    // - 5000 = 750.
    clock.setTickCount(5000);
    module.pause(1);
    EXPECT_EQ(klPauseMark, 5000u);
    EXPECT_EQ(presents(), 1);
    EXPECT_EQ(klCursorShown, 1);

    clock.setTickCount(6000);
    module.pause(1);  // already frozen: nothing
    EXPECT_EQ(klPauseMark, 5000u);
    EXPECT_EQ(presents(), 1);

    clock.setTickCount(5750);
    module.pause(0);
    EXPECT_EQ(klPauseMark, 750u);
    EXPECT_EQ(presents(), 2);
    module.pause(0);
    EXPECT_EQ(klPauseMark, 750u);
    EXPECT_EQ(presents(), 2);
    // The pause and unpause together showed the cursor only once, and the repeated calls changed
    // nothing.
    EXPECT_EQ(host.gameWindow.cursorShows, 1);
}

TEST_F(ModuleTest, UnpauseWithoutPauseDoesNothing)
{
    clock.setTickCount(5000);
    module.pause(0);
    EXPECT_EQ(klPauseMark, 0u);
    EXPECT_EQ(presents(), 0);
    EXPECT_EQ(steps(), 0);
}

TEST_F(ModuleTest, PausePassRunsNothingWhileTheHostIsPausedAndKeepsLatches)
{
    // While the host reports paused, the pause pass runs no step. The unpause pass runs one, and
    // the press latched before it is still there.
    host.state = klRunPaused;
    send(pq::msg::LButtonDown);
    module.pause(1);
    EXPECT_EQ(steps(), 0);
    host.state = klRunRunning;
    module.pause(0);
    EXPECT_EQ(steps(), 1);
    EXPECT_EQ(klInput.leftDown, 1);  // the pause pass does not clear latches
}

TEST_F(ModuleTest, WhileFrozenTheCursorStaysShownOverTheGameArea)
{
    module.pause(1);
    clock.advance(16);
    // The pointer stays over the game area, yet the tick leaves the cursor shown while frozen. The
    // first tick after unpause hides it again.
    module.tick(1);
    EXPECT_EQ(klCursorShown, 1);
    module.pause(0);
    clock.advance(16);
    module.tick(1);
    EXPECT_EQ(klCursorShown, 0);
}

// --- cursor ---------------------------------------------------------------

struct PointerCase {
    int dx, dy;  // relative to the client origin
    bool inside;
};

class CursorBounds : public ModuleTest, public ::testing::WithParamInterface<PointerCase> {};

TEST_P(CursorBounds, AreInclusiveOf401By301Positions)
{
    // Offsets from 0 to 400 and from 0 to 300 count as inside, edges included. One past either far
    // edge, or one before the origin, is outside.
    host.gameWindow.origin = {50, 60};
    host.gameWindow.pointer = {50 + GetParam().dx, 60 + GetParam().dy};
    EXPECT_EQ(klCursorShown, 0);  // start hid it
    module.tick(1);
    EXPECT_EQ(klCursorShown, GetParam().inside ? 0 : 1);
    EXPECT_EQ(host.gameWindow.cursorShows, GetParam().inside ? 0 : 1);
    ASSERT_FALSE(host.gameWindow.cursorMoves.empty());
    EXPECT_EQ(host.gameWindow.cursorMoves.back().x, host.gameWindow.pointer.x);
}

INSTANTIATE_TEST_SUITE_P(Positions, CursorBounds,
                         ::testing::Values(PointerCase{0, 0, true}, PointerCase{400, 300, true},
                                           PointerCase{400, 0, true}, PointerCase{0, 300, true},
                                           PointerCase{401, 0, false}, PointerCase{-1, 0, false},
                                           PointerCase{0, 301, false}, PointerCase{0, -1, false}));

TEST_F(ModuleTest, CursorShowAndHideMoveTheCounterByOneEach)
{
    EXPECT_EQ(host.gameWindow.cursorHides, 1);  // start
    host.gameWindow.pointer = {500, 0};
    module.tick(1);
    module.tick(1);
    host.gameWindow.pointer = {10, 10};
    // The cursor is shown once however many ticks find the pointer outside, and an inactive tick
    // does not hide it. The next active tick inside hides it, which brings hides to two counting
    // the one from start.
    module.tick(0);  // inactive: stays shown
    EXPECT_EQ(klCursorShown, 1);
    module.tick(1);
    module.tick(1);
    EXPECT_EQ(klCursorShown, 0);
    EXPECT_EQ(host.gameWindow.cursorShows, 1);
    EXPECT_EQ(host.gameWindow.cursorHides, 2);
}

// --- end ------------------------------------------------------------------

TEST_F(ModuleTest, AfterEndTickAndPauseReturnAtOnceButLatchesStillWork)
{
    // TearDown calls end a second time after this test.
    module.end();
    clock.advance(100);
    EXPECT_EQ(module.tick(1), 1);
    module.pause(1);
    EXPECT_EQ(steps(), 0);
    EXPECT_EQ(presents(), 0);
    EXPECT_EQ(klPauseMark, 0u);
    send(pq::msg::LButtonDown);
    // Messages still update the latches after end: the press sets held.
    EXPECT_EQ(klInput.leftHeld, 1);
    send(pq::msg::Paint);  // no display any more: harmless
}

TEST_F(ModuleTest, DescribeFillsTheGamesDescription)
{
    GameDescription d;
    module.describe(d);
    EXPECT_EQ(d.title, "ポロッタ");
    EXPECT_EQ(d.version, "2.10");
    EXPECT_EQ(d.productCode, "PQ210");
    EXPECT_EQ(d.shortTitle, "ポロン");
    EXPECT_EQ(d.width, 400);
    EXPECT_EQ(d.height, 300);
    EXPECT_EQ(d.tickInterval, 0);
    EXPECT_EQ(d.usesPack, 1);
}

}  // namespace

namespace {

TEST(ModuleStart, DisplayFailureReleasesDestroysTheGameWindowAndReturns1)
{
    // Builds its own clock and host instead of using the fixture, whose SetUp asserts that start
    // succeeds.
    pq::VirtualClock clock;
    pq::setClock(&clock);
    FakeHost host;
    ScopedHost scoped(&host);
    // The display fault makes the display fail to open inside start. It is reset straight after
    // start so that a failing assertion below cannot leave it set for later tests.
    pq::displayFaults().open = true;
    CMgGameModule module(probe::kBootTable);
    EXPECT_EQ(module.start(), 1);
    pq::displayFaults() = pq::DisplayFaults{};

    ASSERT_EQ(host.gameWindow.boxes.size(), 1u);
    EXPECT_EQ(host.gameWindow.boxes[0].text, "klDrawInit : can't use DirectDraw");
    EXPECT_TRUE(host.gameWindow.destroyed);
    EXPECT_TRUE(host.mainWindow.destroyed);  // klError's forced quit
    EXPECT_EQ(klDrawBackSurface(), nullptr);
    pq::setClock(nullptr);
}

}  // namespace
