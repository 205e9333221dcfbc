// The pump: the tick check (interval, same millisecond, clock wrap), no
// ticks before the start-up step or while inactive, a tick answering 0
// destroys the frame, and sleeping until the next step keeps the step clock
// exact: a whole round ends on the same step as with a tick every millisecond.
#include "shell/frame_fixture.h"
#include "shell/mg_pump.h"

#include "runtime/runtime_local.h"

namespace {

class PumpTest : public FrameFixture {
protected:
    int ticks() const { return static_cast<int>(std::count(calls.begin(), calls.end(), "tick 1")); }
};

TEST_F(PumpTest, NoTicksAndNoTimerBeforeTheStartUpStepOrWhileInactive)
{
    make();
    CMgPump pump(*frame);
    clock.advance(5);
    EXPECT_EQ(-1, pump.runOnce());

    ASSERT_TRUE(frame->showFrame());
    runOpening(*frame, clock);
    calls.clear();
    frame->activationChanged(false);
    clock.advance(5);
    EXPECT_EQ(-1, pump.runOnce());
    EXPECT_EQ(0, ticks());
    frame->activationChanged(true);
    clock.advance(1);
    EXPECT_EQ(1, pump.runOnce());  // a module that cannot tell: again in a millisecond
    EXPECT_EQ(1, ticks());
}

TEST_F(PumpTest, OneTickPerMillisecondReadingAndTheIntervalAcrossTheWrap)
{
    clock.set(0xFFFFFFF0u);
    ready();
    CMgPump pump(*frame);
    clock.advance(1);
    pump.runOnce();
    pump.runOnce();  // same millisecond
    EXPECT_EQ(1, ticks());

    frame->setTickInterval(3);
    calls.clear();
    int sleeps = 0;
    for (int ms = 0; ms < 24; ++ms) {
        clock.advance(1);
        sleeps += pump.runOnce();
    }
    EXPECT_EQ(6, ticks());  // every 4 ms, through 0xFFFFFFFF -> 0
    EXPECT_GT(sleeps, 24);  // it asked to sleep up to the next due tick
}

TEST_F(PumpTest, ATickAnsweringZeroDestroysTheFrameAndTicksStop)
{
    ready();
    CMgPump pump(*frame);
    game->tickResult = 0;
    clock.advance(1);
    EXPECT_EQ(-1, pump.runOnce());
    EXPECT_TRUE(frame->isHidden());
    clock.advance(1);
    pump.runOnce();
    EXPECT_EQ(1, ticks());
}

// Forwards to the real module and notes the step a stop came from: during
// a step, klNextStep is that step's due time + 16.
class StepWatch final : public CMgGame {
public:
    explicit StepWatch(CMgGame* inner) : inner_(inner) {}
    uint32_t stopStep = 0;
    int stops = 0;

    void describe(GameDescription& out) override { inner_->describe(out); }
    int start() override { return inner_->start(); }
    int end() override { return inner_->end(); }
    int tick(int active) override { return inner_->tick(active); }
    int message(const pq::Message& m) override { return inner_->message(m); }
    void started() override { inner_->started(); }
    void pause(int paused) override { inner_->pause(paused); }
    void stopped() override
    {
        stopStep = klNextStep - klStepLength;
        ++stops;
        inner_->stopped();
    }
    uint32_t msUntilNextStep() override { return inner_->msUntilNextStep(); }

private:
    std::unique_ptr<CMgGame> inner_;
};

struct RoundEnd {
    uint32_t startedAt = 0;
    uint32_t stopStep = 0;
    int wakes = 0;
};

class PumpRoundTest : public ::testing::Test {
protected:
    void SetUp() override { pq::setClock(&clock); }
    void TearDown() override { pq::setClock(nullptr); }

    // A round left alone until it times out. `sleeping`: the clock moves on
    // by what the pump asked plus a few ms of lateness, as a loaded machine
    // wakes it; otherwise by one millisecond a pass, as the old pump did.
    RoundEnd playUntouchedRound(bool sleeping)
    {
        clock.set(50000);  // the opening moves it on by however long it takes
        auto watch = std::make_unique<StepWatch>(klCreateGame());
        StepWatch* w = watch.get();
        CMgFrame frame(std::move(watch));
        EXPECT_TRUE(frame.showFrame());
        runOpening(frame, clock);
        EXPECT_TRUE(frame.initialised());
        CMgPump pump(frame);
        RoundEnd end;
        uint32_t lateness = 0;
        // The title for two seconds after the start-up step, on time in both
        // runs; then the click. Times below count from the start-up step.
        const uint32_t ready = clock.timeMs();
        while (clock.timeMs() - ready < 2000)
            clock.advance(sleeping ? std::max(1, pump.runOnce()) : (pump.runOnce(), 1));
        end.startedAt = clock.timeMs() - ready;
        frame.command(kCmdStart);
        while (w->stops == 0 && clock.timeMs() - ready < 90000) {
            const int sleep = pump.runOnce();
            ++end.wakes;
            lateness = (lateness * 7 + 3) % 9;  // 0..8 ms, deterministic
            clock.advance(sleeping ? static_cast<uint32_t>(std::max(0, sleep)) + lateness : 1);
        }
        end.stopStep = w->stopStep - ready;
        return end;
    }

    QtAppFirst app;
    TempConfigHome home;
    pq::VirtualClock clock;
};

TEST_F(PumpRoundTest, ARoundEndsOnTheSameStepWhenThePumpSleepsUntilTheStepIsDue)
{
    const RoundEnd polled = playUntouchedRound(false);
    const RoundEnd slept = playUntouchedRound(true);
    ASSERT_NE(0u, polled.stopStep);
    EXPECT_EQ(polled.startedAt, slept.startedAt);
    EXPECT_EQ(polled.stopStep, slept.stopStep);
    const uint32_t roundMs = polled.stopStep - polled.startedAt;
    EXPECT_GE(roundMs, 60000u);
    EXPECT_LT(roundMs, 70000u);
    // Woken about once a step, not once a millisecond.
    EXPECT_LT(slept.wakes, static_cast<int>(roundMs / 16) + 100);
}

}  // namespace
