/*
 * Drives the game's play task through the fixture and checks the sprites and work fields it
 * leaves: the ready banner's zoom and the go banner, a timed-out round with its stretched pose,
 * stopping and pausing, the bottle level, the burst pulse and the pointer sprite. Most tests call
 * startRound, then stepTo a play state and frame, then read klScene sprites and klPlayWork(). The
 * level and burst tests instead point klTaskWork at the play work and call klPlayShow directly.
 * They change klDrink between calls without advancing the task.
 */
#include "game_fixture.h"

namespace gametest {
namespace {

class PlaySequenceTest : public GameFixture {
protected:
    // Runs logic steps until the play task is in `state` with `frame`.
    void stepTo(int state, int frame)
    {
        // The state is checked before each step, so no step runs when it is already reached; the
        // 5000-step cap turns a state that never comes into a failure instead of an endless loop.
        for (int i = 0; i < 5000; ++i) {
            if (playState() == state && klPlayWork()->frame == frame) return;
            runSteps(1);
        }
        // FAIL returns only from this helper, so the test goes on and its later expectations
        // report whatever state was reached.
        FAIL() << "never reached state " << state << " frame " << frame;
    }

    void startRound()
    {
        // The first step builds the scene; the start request set afterwards is acted on by a later
        // step.
        startGame();
        runSteps(1);
        host.setRunState(klRequestStart);
    }
};

TEST_F(PlaySequenceTest, ReadyBannerZoomsAroundItsCentreThenGoFollows)
{
    startRound();
    const klSprite* banner = klScene.readyBanner;
    stepTo(kPlayReady, 15);
    EXPECT_EQ(0, banner->visible);
    stepTo(kPlayReady, 16);
    EXPECT_EQ(1, banner->visible);
    EXPECT_EQ(1, banner->scaled);
    // At frame 16 the banner is 99 x 15 at (160, 142), so its centre is near (209.5, 149.5).
    EXPECT_EQ(160, banner->x);
    EXPECT_EQ(142, banner->y);
    EXPECT_EQ(160 + 99, banner->right);
    EXPECT_EQ(142 + 15, banner->bottom);
    stepTo(kPlayReady, 29);
    // Between frames 16 and 29 the banner grows from 99 x 15 to 345 x 53.
    EXPECT_EQ(345, banner->right - banner->x);
    EXPECT_EQ(53, banner->bottom - banner->y);
    stepTo(kPlayReady, 30);
    EXPECT_EQ(0, banner->scaled);
    // Unscaled at (28, 122) with its 364 x 56 source, the banner is centred at (210, 150), the
    // same point as the small banner at frame 16.
    EXPECT_EQ(28, banner->x);
    EXPECT_EQ(122, banner->y);
    stepTo(kPlayReady, 88);
    EXPECT_EQ(0, banner->visible);
    EXPECT_EQ(1, klScene.standbySprite->visible);
    // The go banner shows at x 18, its place from the scene set-up, and the first pose replaces
    // the standby sprite.
    stepTo(kPlayDrink, 0);
    EXPECT_EQ(1, klScene.goBanner->visible);
    EXPECT_EQ(18, klScene.goBanner->x);
    EXPECT_EQ(0, klScene.standbySprite->visible);
    EXPECT_EQ(klScene.poseSprite[0][0], klPlayWork()->shown);
    EXPECT_EQ(1, klScene.poseSprite[0][0]->visible);
    stepTo(kPlayDrink, 25);
    EXPECT_EQ(0, klScene.goBanner->visible);
}

TEST_F(PlaySequenceTest, TimeLimitShows5999AndStretchesTheSpewPose)
{
    startRound();
    stepTo(kPlayDrink, 1);
    // Moving the clock 60000 ticks on puts the next step past the time limit, so that step ends
    // the drinking.
    clock.setTickCount(clock.tickCount() + 60000);
    runSteps(1);
    EXPECT_EQ(kPlayResult, playState());
    EXPECT_EQ(1, klPlayWork()->timedOut);
    // Digits are 33 source columns wide for seconds and 26 for fractions, so the source offsets
    // read 5, 9, 9 and 9.
    EXPECT_EQ(5 * 33, klScene.timerTens->srcLeft);
    EXPECT_EQ(9 * 33, klScene.timerOnes->srcLeft);
    EXPECT_EQ(9 * 26, klScene.timerTenths->srcLeft);
    EXPECT_EQ(9 * 26 + 26, klScene.timerHundredths->srcRight);
    klSprite* pose = klScene.poseSprite[0][2];
    EXPECT_EQ(pose, klPlayWork()->shown);
    // At result frame 90 the pose is drawn 200 wide, twice its 100-wide source, with its bottom at
    // 87 + 160 = 247.
    stepTo(kPlayResult, 90);
    EXPECT_EQ(1, pose->scaled);
    EXPECT_EQ(87, pose->x);
    EXPECT_EQ(287, pose->right);
    EXPECT_EQ(247, pose->bottom);
    stepTo(kPlayWait, 0);
    EXPECT_EQ(0, pose->scaled);
    EXPECT_EQ(143, pose->x);
    // A timed-out round gives the host no result but one stop call.
    EXPECT_TRUE(host.results.empty());
    EXPECT_EQ(1, host.stops);
}

// A stop during the failure picture must not leave the pose stretched for
// the next round's spew.
TEST_F(PlaySequenceTest, StopDuringTheFailurePictureRestoresThePose)
{
    startRound();
    stepTo(kPlayDrink, 1);
    // No step runs here; the steps taken by stepTo see the moved clock.
    clock.setTickCount(clock.tickCount() + 60000);
    stepTo(kPlayResult, 95);
    klSprite* pose = klScene.poseSprite[0][2];
    ASSERT_EQ(1, pose->scaled);
    // The stop is requested while the pose is still stretched, and two steps bring the task back
    // to kPlayWait.
    host.setRunState(klRequestStop);
    runSteps(2);
    EXPECT_EQ(kPlayWait, playState());
    EXPECT_EQ(0, pose->scaled);
    EXPECT_EQ(143, pose->x);
    EXPECT_EQ(87, pose->y);
    EXPECT_EQ(0, pose->visible);
}

TEST_F(PlaySequenceTest, PauseTimeIsAddedToTheGoTick)
{
    startRound();
    stepTo(kPlayDrink, 1);
    const uint32_t goTick = klPlayWork()->goTick;
    host.setRunState(klRequestTogglePause);
    // The frame is still 1 after the paused run, so no drinking step ran during those 5000 ms.
    runMs(5000);
    EXPECT_EQ(1, klPlayWork()->frame);
    host.setRunState(klRequestTogglePause);  // its pass is the first drinking step after the freeze
    // The 5000 ms spent paused is added to goTick, and klPauseMark is cleared once it has been
    // counted.
    EXPECT_EQ(goTick + 5000, klPlayWork()->goTick);
    EXPECT_EQ(0u, klPauseMark);
}

// One amount drunk and the source bottom expected for the empty-bottle sprite.
struct LevelCase {
    double drunk;
    int srcBottom;
};

TEST_F(PlaySequenceTest, BottleLevelFollowsTheAmountDrunk)
{
    startRound();
    stepTo(kPlayDrink, 1);
    // The bottom moves from 188 to 253 in whole rows: 3.5 still gives 188 and 3.6 gives 189, and
    // it stays 253 from 346 on, so larger amounts are held there.
    const LevelCase cases[] = {
        {0, 188},   {0.01, 188}, {3.5, 188}, {3.6, 189}, {35, 194},
        {175, 221}, {346, 253},  {350, 253}, {400, 253},
    };
    PlayWork& work = *klPlayWork();
    // klPlayShow is called directly, so klTaskWork must point at the play work it updates.
    klTaskWork = &work;
    for (const LevelCase& c : cases) {
        SCOPED_TRACE(c.drunk);
        klDrink.drunk = c.drunk;
        klPlayShow();
        EXPECT_EQ(c.srcBottom, klScene.bottleEmptySprite->srcBottom);
    }
}

TEST_F(PlaySequenceTest, BurstAppearsFromThirtyPercentAndPulses)
{
    startRound();
    stepTo(kPlayDrink, 1);
    PlayWork& work = *klPlayWork();
    klTaskWork = &work;
    klSprite* burst = klScene.burstSprite;

    klDrink.pressure = 47.9;  // 29 %
    klPlayShow();
    EXPECT_EQ(0, burst->visible);
    EXPECT_EQ(0, work.burstOn);

    klDrink.pressure = 48;  // 30 %: the face's own 40 x 32 plus the pulse
    // Each klPlayShow call advances the pulse one step: the size rises from 1 to 4, holds, falls
    // to 0 and rises again, while the source column switches between 200 and 275 every two calls.
    const int sizes[] = {1, 2, 3, 4, 4, 3, 2, 1, 0, 1, 2};
    const int colours[] = {200, 200, 275, 275, 200, 200, 275, 275, 200, 200, 275};
    for (size_t i = 0; i < std::size(sizes); ++i) {
        SCOPED_TRACE(i);
        klPlayShow();
        EXPECT_EQ(1, burst->visible);
        EXPECT_EQ(1, klScene.miniFaceSprite->visible);
        EXPECT_EQ(sizes[i], work.burstSize);
        EXPECT_EQ(colours[i], burst->srcLeft);
        // Half the growth is taken off x so the burst stays centred on x 62; size 3 gives 62 - 1 =
        // 61 with integer division and a width of 43.
        EXPECT_EQ(62 - sizes[i] / 2, burst->x);
        EXPECT_EQ(40 + sizes[i], burst->right - burst->x);
        EXPECT_EQ(32 + sizes[i], burst->bottom - burst->y);
    }

    klDrink.pressure = 400;  // clamped to 100 %: limit 50, 35 x 28 wider
    klPlayShow();
    EXPECT_EQ(50, work.burstLimit);
    EXPECT_EQ(40 + work.burstSize + 35, burst->right - burst->x);
    EXPECT_EQ(32 + work.burstSize + 28, burst->bottom - burst->y);
}

TEST_F(PlaySequenceTest, PointerSpriteFollowsTheMouseAndItsButtons)
{
    startGame();
    runSteps(1);
    const klSprite* pointer = klScene.pointerSprite;
    // The move message and window.pointer are both set to the same point before the step.
    send(pq::msg::MouseMove, 37, 251);
    window.pointer = {37, 251};
    runSteps(1);
    EXPECT_EQ(37, pointer->x);
    EXPECT_EQ(251, pointer->y);
    EXPECT_EQ(1, pointer->visible);
    EXPECT_EQ(300, pointer->srcLeft);
    send(pq::msg::RButtonDown, 37, 251);
    runSteps(1);
    // Holding the right button picks the next 16-column cell, 316 to 332.
    EXPECT_EQ(316, pointer->srcLeft);
    EXPECT_EQ(332, pointer->srcRight);
    send(pq::msg::RButtonUp, 37, 251);
    // x 420 lies outside the 400-wide area, so the sprite hides and returns to its plain cell.
    send(pq::msg::MouseMove, 420, 251);
    window.pointer = {420, 251};
    runSteps(1);
    EXPECT_EQ(300, pointer->srcLeft);
    EXPECT_EQ(0, pointer->visible);  // the system cursor is back outside the area
}

}  // namespace
}  // namespace gametest
