/*
 * Tests the drink model held in the global klDrink. A press starts a gulp, and each update grows
 * it, clamps it and counts down the timers. A release swallows the gulp into drunk and pressure.
 * Each update also recovers pressure, advances the rhythm cycle and judges the pace once per
 * 40-step window. Every case drives the model only through klDrinkPress, klDrinkUpdate and
 * klDrinkRelease, and sets fields directly to reach the exact situation it checks.
 */
#include <gtest/gtest.h>

#include "game/drink_model.h"

namespace {

class DrinkModelTest : public ::testing::Test {
protected:
    // Each test starts from klDrinkInit with default DrinkParams, so no klDrink state carries over
    // from an earlier test; tests that need other params call klDrinkInit again.
    void SetUp() override { klDrinkInit(DrinkParams{}); }

    static void updates(int n)
    {
        for (int i = 0; i < n; ++i) klDrinkUpdate();
    }

    // One pace window of 40 steps with `swallows` empty swallows (press and
    // release in the same step) early in it.
    static void window(int swallows)
    {
        for (int step = 1; step <= 40; ++step) {
            klDrinkUpdate();
            // The swallow comes after that step's update, so a window's swallows land in its steps
            // 1 to swallows.
            if (step <= swallows) {
                klDrinkPress();
                klDrinkRelease();
            }
        }
    }
};

TEST_F(DrinkModelTest, ResetGivesTheStartValues)
{
    klDrink.pace = 2;
    klDrink.drunk = 100;
    klDrink.state = kDrinkSpewed;
    klDrink.cycle = 7;
    klDrink.dropCountdown = 3;
    klDrinkReset();
    EXPECT_EQ(kDrinkBetween, klDrink.state);
    EXPECT_EQ(0, klDrink.pace);
    EXPECT_EQ(0.0, klDrink.drunk);
    EXPECT_EQ(-1, klDrink.dropCountdown);
    EXPECT_EQ(-1, klDrink.holdCountdown);
    EXPECT_EQ(0, klDrink.cycle);
    // Reset keeps the params given to klDrinkInit, so capacity is still the default 350.
    EXPECT_EQ(350.0, klDrink.params.capacity);
}

struct GrowthCase {
    int pace;
    double drunk;
    double growth;
};

TEST_F(DrinkModelTest, GulpGrowthDependsOnPaceAndFillLevel)
{
    // With capacity 350 each fill level spans 350 / 3 ≈ 116.667, so 116.66 is level 0 and 116.67
    // is level 1. Pace adds 0.37 per level to 1.85. One level ahead of the fill level multiplies
    // by 1.1 (pace 1 at level 0: 2.22 × 1.1 = 2.442), and two ahead by 2.2 (2.59 × 2.2 = 5.698).
    // One behind scales only the 1.85 by 0.3 (0.555 + 0.37 at pace 1, level 2).
    const GrowthCase cases[] = {
        {0, 0, 1.85},
        {1, 0, (1.85 + 0.37) * 1.1},
        {2, 0, 5.698},            // pace two levels ahead of a full bottle
        {0, 116.66, 1.85},        // still fill level 0
        {0, 116.67, 1.85 * 0.3},  // fill level 1: one behind
        {1, 120, 1.85 + 0.37},
        {2, 120, (1.85 + 0.74) * 1.1},
        {0, 240, 0.2775},  // two behind: the slowest
        {1, 240, 0.555 + 0.37},
        {2, 340, 1.85 + 0.74},
    };
    for (const GrowthCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "pace " << c.pace << " drunk " << c.drunk);
        // Press and update change the model, so every case resets first.
        klDrinkReset();
        klDrink.pace = c.pace;
        klDrink.drunk = c.drunk;
        klDrinkPress();
        klDrinkUpdate();
        EXPECT_NEAR(c.growth, klDrink.gulp, 1e-12);
    }
}

struct SwallowCase {
    double gulp;
    double pressure;
};

TEST_F(DrinkModelTest, SwallowPressureBySize)
{
    // Every swallow gives (1.35 + previous pressure) × 1.07, which is 1.4445 from zero, plus the
    // gulp times 0.52 above 16 or 0.22 up to 16. For example, 16 gives 1.4445 + 3.52 = 4.9645.
    const SwallowCase cases[] = {
        {30, 17.0445},  // big: 1.35 * 1.07 + 30 * 0.52
        {16, 4.9645},   // exactly bigGulp is still small
        {16.5, 1.4445 + 16.5 * 0.52},
        {1, 1.4445 + 0.22},
    };
    for (const SwallowCase& c : cases) {
        SCOPED_TRACE(c.gulp);
        klDrinkReset();
        klDrinkPress();
        klDrink.gulp = c.gulp;
        klDrinkRelease();
        EXPECT_NEAR(c.pressure, klDrink.pressure, 1e-12);
        EXPECT_EQ(c.gulp, klDrink.drunk);
        EXPECT_EQ(kDrinkBetween, klDrink.state);
    }
}

TEST_F(DrinkModelTest, TenHeldStepsSwallowABigGulp)
{
    klDrinkPress();
    updates(10);
    // 10 × 1.85 = 18.5, above 16, so the pressure is 1.4445 + 18.5 × 0.52 = 11.0645.
    EXPECT_NEAR(18.5, klDrink.gulp, 1e-12);
    klDrinkRelease();
    EXPECT_NEAR(18.5, klDrink.drunk, 1e-12);
    EXPECT_NEAR(11.0645, klDrink.pressure, 1e-12);
    EXPECT_EQ(0.0, klDrink.gulp);
    EXPECT_EQ(1, klDrink.swallows);
}

TEST_F(DrinkModelTest, PressureCompoundsOverSwallows)
{
    klDrinkPress();
    klDrink.gulp = 10;
    klDrinkRelease();
    const double first = klDrink.pressure;  // 1.4445 + 2.2
    klDrinkPress();
    klDrink.gulp = 10;
    klDrinkRelease();
    // The previous pressure of 3.6445 enters before the 1.07 factor, so repeated swallows
    // compound.
    EXPECT_NEAR((1.35 + first) * 1.07 + 2.2, klDrink.pressure, 1e-12);
}

TEST_F(DrinkModelTest, PressAndReleaseInOneStepCountOnlyForPace)
{
    // The gulp is 0, so drunk and pressure stay 0, yet the swallow still counts toward the pace
    // window.
    klDrinkPress();
    klDrinkRelease();
    EXPECT_EQ(0.0, klDrink.drunk);
    EXPECT_EQ(0.0, klDrink.pressure);
    EXPECT_EQ(1, klDrink.swallows);
    EXPECT_EQ(kDrinkBetween, klDrink.state);
}

TEST_F(DrinkModelTest, PressWhileDrinkingSwallowsFirst)
{
    klDrinkPress();
    updates(4);
    // The second press first swallows the running 4 × 1.85 = 7.4 gulp and then starts a new one.
    klDrinkPress();
    EXPECT_EQ(kDrinkDrinking, klDrink.state);
    EXPECT_NEAR(7.4, klDrink.drunk, 1e-12);
    EXPECT_EQ(0.0, klDrink.gulp);
    EXPECT_EQ(1, klDrink.swallows);
}

TEST_F(DrinkModelTest, ReleaseWithoutPressIsIgnored)
{
    klDrinkRelease();
    EXPECT_EQ(0, klDrink.swallows);
    EXPECT_EQ(kDrinkBetween, klDrink.state);
}

TEST_F(DrinkModelTest, HeldGulpIsCappedAndStartsTheHoldCountdown)
{
    klDrinkPress();
    updates(16);
    // The 17th step would reach 31.45, so the gulp is clamped to 30 and holdCountdown starts at
    // the default 10000.
    EXPECT_NEAR(29.6, klDrink.gulp, 1e-12);
    EXPECT_EQ(-1, klDrink.holdCountdown);
    klDrinkUpdate();
    EXPECT_EQ(30.0, klDrink.gulp);
    EXPECT_EQ(10000, klDrink.holdCountdown);
    // 10000 is far more than the 3733 remaining steps, so the capped gulp never spews here.
    updates(3733);  // the rest of a 60-second round
    EXPECT_EQ(kDrinkDrinking, klDrink.state);
    EXPECT_EQ(30.0, klDrink.gulp);
}

TEST_F(DrinkModelTest, HoldingTooLongSpews)
{
    DrinkParams p;
    p.holdSteps = 3;
    klDrinkInit(p);
    klDrinkPress();
    updates(17);  // capped: countdown 3
    updates(2);   // 2, then 1
    EXPECT_EQ(kDrinkDrinking, klDrink.state);
    // The countdown goes from 1 to 0 on this update, which spews.
    klDrinkUpdate();
    EXPECT_EQ(kDrinkSpewed, klDrink.state);
}

TEST_F(DrinkModelTest, PressureOfExactlyTheLimitDoesNotSpew)
{
    klDrink.pressure = 160.0;
    // Only pressure strictly above 160 spews; exactly 160 just recovers 0.47.
    klDrinkUpdate();
    EXPECT_EQ(kDrinkBetween, klDrink.state);
    EXPECT_NEAR(160.0 - 0.47, klDrink.pressure, 1e-12);

    klDrink.pressure = 160.00000000001;
    klDrinkUpdate();
    EXPECT_EQ(kDrinkSpewed, klDrink.state);
    // A spewed model is frozen: neither update nor press changes cycle or state.
    const DrinkModel frozen = klDrink;
    klDrinkUpdate();
    klDrinkPress();
    EXPECT_EQ(frozen.cycle, klDrink.cycle);
    EXPECT_EQ(kDrinkSpewed, klDrink.state);
}

TEST_F(DrinkModelTest, RecoveryBetweenAndWhileDrinking)
{
    klDrink.pressure = 10;
    klDrinkUpdate();
    EXPECT_NEAR(10 - 0.47, klDrink.pressure, 1e-12);
    klDrinkPress();
    klDrinkUpdate();
    // While drinking, pressure recovers an extra 0.1175, a quarter of 0.47.
    EXPECT_NEAR(10 - 0.47 - 0.1175, klDrink.pressure, 1e-12);

    klDrinkReset();
    klDrink.pressure = 10;
    klDrink.cycle = 70;  // the rhythm's breathing point
    klDrinkUpdate();
    // At cycle 70 an extra 0.188, which is 0.4 × 0.47, comes on top of the normal 0.47.
    EXPECT_NEAR(10 - 0.47 - 0.188, klDrink.pressure, 1e-12);

    klDrink.pressure = 0.1;
    klDrinkUpdate();
    // Pressure is clamped at 0 rather than falling to −0.37.
    EXPECT_EQ(0.0, klDrink.pressure);
}

struct RhythmCase {
    int cycle;
    double bonus;  // for a swallow of 10
};

TEST_F(DrinkModelTest, RhythmBonusOnSwallow)
{
    // A swallow at cycle 90 gains 20% of the gulp, and one at cycles 91 to 99 gains 10%; cycles
    // outside 90 to 99 gain nothing.
    const RhythmCase cases[] = {
        {89, 0}, {90, 2.0}, {91, 1.0}, {99, 1.0}, {100, 0}, {0, 0},
    };
    for (const RhythmCase& c : cases) {
        SCOPED_TRACE(c.cycle);
        klDrinkReset();
        klDrinkPress();
        klDrink.gulp = 10;
        klDrink.cycle = c.cycle;
        klDrinkRelease();
        EXPECT_NEAR(10 + c.bonus, klDrink.drunk, 1e-12);
    }
}

TEST_F(DrinkModelTest, RhythmWrapsAroundTheCycle)
{
    // The cycle runs from 0 to 109, and the update at 109 wraps it to 0.
    klDrink.cycle = 109;
    klDrinkUpdate();
    EXPECT_EQ(0, klDrink.cycle);
    klDrink.cycle = 105;
    EXPECT_EQ(0.0, klDrinkRhythm(20, 10, 10, 10));
    klDrink.cycle = 0;
    EXPECT_NEAR(0.2, klDrinkRhythm(110, 0, 1, 10), 1e-15);
}

TEST_F(DrinkModelTest, FastWindowsRaiseThePaceOneLevelAtATime)
{
    // Four or more swallows in a window raise the pace by only one level, so six swallows take it
    // from 1 to 2 and no further.
    window(4);
    EXPECT_EQ(1, klDrink.pace);
    window(6);
    EXPECT_EQ(2, klDrink.pace);
    window(4);
    EXPECT_EQ(2, klDrink.pace);
    EXPECT_EQ(-1, klDrink.dropCountdown);
}

TEST_F(DrinkModelTest, ThreeSwallowsGiveTheMiddlePace)
{
    // Three swallows lift pace 0 to 1 but hold pace 1 there. Two swallows at pace 1 schedule a
    // drop with the default delay of 20.
    window(3);
    EXPECT_EQ(1, klDrink.pace);
    window(3);
    EXPECT_EQ(1, klDrink.pace);
    window(2);
    EXPECT_EQ(20, klDrink.dropCountdown);
}

TEST_F(DrinkModelTest, SlowWindowDropsThePaceTwentyStepsLater)
{
    window(4);
    window(4);
    ASSERT_EQ(2, klDrink.pace);
    // At pace 2, three swallows only schedule a drop; the pace itself stays 2 until the countdown
    // ends.
    window(3);
    EXPECT_EQ(2, klDrink.pace);
    EXPECT_EQ(20, klDrink.dropCountdown);
    updates(19);
    EXPECT_EQ(2, klDrink.pace);
    klDrinkUpdate();
    EXPECT_EQ(1, klDrink.pace);
    EXPECT_EQ(-1, klDrink.dropCountdown);
}

TEST_F(DrinkModelTest, WindowEndingDuringAPendingDrop)
{
    DrinkParams p;
    p.dropDelay = 60;  // longer than a window
    for (int swallows : {1, 3, 5}) {
        SCOPED_TRACE(swallows);
        klDrinkInit(p);
        window(4);
        window(4);
        // With a delay of 60, the next window's 40 steps leave 20 pending. At its end, two or
        // fewer swallows drop the pace at once, four or more cancel the drop, and three let it run
        // on.
        window(0);  // drop scheduled: 60
        window(swallows);
        if (swallows <= 2) {
            EXPECT_EQ(1, klDrink.pace);
            EXPECT_EQ(-1, klDrink.dropCountdown);
        } else if (swallows >= 4) {
            EXPECT_EQ(2, klDrink.pace);
            EXPECT_EQ(-1, klDrink.dropCountdown);
        } else {
            EXPECT_EQ(2, klDrink.pace);
            EXPECT_EQ(20, klDrink.dropCountdown);
        }
    }
}

TEST_F(DrinkModelTest, LastGulpIsLimitedToWhatIsLeft)
{
    klDrink.drunk = 340;
    klDrink.pace = 2;
    klDrinkPress();
    // Drunk 340 is fill level 2, so pace 2 grows by 2.59 per step. The gulp is clamped to 350 −
    // 340 = 10.
    updates(4);  // 4 * 2.59 would be 10.36
    EXPECT_EQ(10.0, klDrink.gulp);
    klDrinkRelease();
    EXPECT_EQ(350.0, klDrink.drunk);
    EXPECT_EQ(kDrinkBetween, klDrink.state);
    // The model turns empty on the next update, not on the release.
    klDrinkUpdate();
    EXPECT_EQ(kDrinkEmpty, klDrink.state);
}

}  // namespace
