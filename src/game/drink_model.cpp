/*
 * Keeps all drinking state in the global klDrink. klDrinkInit copies the rule set and resets, and
 * klDrinkReset starts each round between swallows. Each step, klDrinkUpdate grows the gulp, lets
 * breath pressure fall and adjusts the pace over 40-step windows. Press and release turn button
 * edges into a gulp and then a swallow.
 */
#include "game/drink_model.h"

DrinkModel klDrink;

namespace {

// How far down the bottle is, in pace rows: 0 while more than two thirds are
// left, then 1, then 2 (with three levels).
int fillLevel(const DrinkModel& m)
{
    const DrinkParams& p = m.params;
    // With the defaults each level is 350 / 3 ≈ 116.67, so drunk 200 gives 1.71, truncated to 1;
    // the clamps keep the result in 0 .. paceLevels - 1.
    int fill = static_cast<int>(m.drunk / (p.capacity / p.paceLevels));
    if (fill < 0) fill = 0;
    if (fill > p.paceLevels - 1) fill = p.paceLevels - 1;
    return fill;
}

void growGulp(DrinkModel& m)
{
    const DrinkParams& p = m.params;
    // d is how many levels the pace runs ahead of the fill; lagging one level cuts growth to 30 %,
    // more to 15 %.
    const int d = m.pace - fillLevel(m);
    double growth;
    if (d >= 0)
        growth = p.gulpRate;
    else if (d == -1)
        growth = p.gulpRate * 0.3;
    else
        growth = p.gulpRate * 0.15;
    growth += p.paceGain * p.gulpRate * m.pace;
    // Example with defaults, pace 2 and fill 0: 1.85 + 0.2 × 1.85 × 2 = 2.59, then times 2 × 1.1 =
    // 5.698 per step.
    if (d > 0) growth *= d * p.aheadGain;
    m.gulp += growth;
    if (m.gulp + m.drunk >= p.capacity) m.gulp = p.capacity - m.drunk;
    if (m.gulp > p.maxGulp) {
        m.gulp = p.maxGulp;
        // klDrinkUpdate skips growGulp while this countdown runs, so it is armed once per full
        // mouth.
        m.holdCountdown = p.holdSteps;
    }
}

void recoverBreath(DrinkModel& m)
{
    const DrinkParams& p = m.params;
    if (m.state == kDrinkDrinking) {
        // Holding the button slows recovery to a quarter: 0.47 / 4 = 0.1175 per step with the
        // defaults.
        m.pressure -= p.recovery / p.drinkingRecoveryDivisor;
    } else {
        m.pressure -= p.recovery;
        // Width 0 limits the bonus to the one cycle step where phase is 0: 0.47 × 20 × 0.02 =
        // 0.188 more.
        const double extra = klDrinkRhythm(40, 0, p.recovery, 20.0);
        if (extra > 0) m.pressure -= extra;
    }
    if (m.pressure < 0) m.pressure = 0;
}

// Pace the swallows of a finished window ask for.
int targetPace(const DrinkModel& m)
{
    const DrinkParams& p = m.params;
    // Defaults: two swallows or fewer ask for pace 0, four or more for pace 2, three for pace 1.
    if (p.paceLevels <= 1 || m.swallows <= p.slowSwallows) return 0;
    if (p.paceLevels == 2 || m.swallows >= p.fastSwallows) return p.paceLevels - 1;
    if (p.paceLevels == 3) return 1;
    return (m.swallows - p.slowSwallows) / (p.paceLevels - 2) + 2;
}

void startWindow(DrinkModel& m)
{
    m.windowStep = 0;
    m.swallows = 0;
}

// A pace rise takes effect at the end of a window; a drop waits dropDelay
// steps and may be cancelled by a fast window meanwhile.
void updatePace(DrinkModel& m)
{
    const DrinkParams& p = m.params;
    m.windowStep += 1;
    const bool windowComplete = m.windowStep >= p.windowSteps;
    if (m.dropCountdown != -1) {
        if (windowComplete) {
            if (m.swallows <= p.slowSwallows) {
                // A slow window during a pending drop applies it at once, and a fast one cancels
                // it. Anything between leaves the countdown running.
                m.pace -= 1;
                m.dropCountdown = -1;
            } else if (m.swallows >= p.fastSwallows) {
                m.dropCountdown = -1;
            }
            startWindow(m);
        }
        if (m.dropCountdown != -1) {
            m.dropCountdown -= 1;
            if (m.dropCountdown <= 0) {
                m.pace -= 1;
                m.dropCountdown = -1;
            }
        }
    } else if (windowComplete) {
        const int target = targetPace(m);
        if (target > m.pace)
            m.pace += 1;
        else if (target < m.pace)
            m.dropCountdown = p.dropDelay;
        startWindow(m);
    }
}

}  // namespace

void klDrinkInit(const DrinkParams& params)
{
    klDrink.params = params;
    klDrinkReset();
}

void klDrinkReset()
{
    DrinkModel& m = klDrink;
    m.state = kDrinkBetween;
    m.pace = 0;
    m.drunk = 0;
    m.gulp = 0;
    m.pressure = 0;
    m.windowStep = 0;
    m.swallows = 0;
    m.dropCountdown = -1;
    m.holdCountdown = -1;
    m.cycle = 0;
}

void klDrinkUpdate()
{
    DrinkModel& m = klDrink;
    const DrinkParams& p = m.params;
    if (m.state != kDrinkBetween && m.state != kDrinkDrinking) return;
    // Emptiness is tested before the spew checks, so a swallow that finishes the bottle wins even
    // with pressure above the limit.
    if (m.drunk >= p.capacity) {
        m.state = kDrinkEmpty;
        return;
    }
    if (m.holdCountdown != -1) {
        m.holdCountdown -= 1;
        if (m.holdCountdown <= 0) {
            m.state = kDrinkSpewed;
            return;
        }
    }
    if (m.pressure > p.pressureLimit) {
        m.state = kDrinkSpewed;
        return;
    }
    if (m.state == kDrinkDrinking && m.holdCountdown == -1) growGulp(m);
    recoverBreath(m);
    updatePace(m);
    m.cycle += 1;
    if (m.cycle >= p.cycleSteps) m.cycle = 0;
}

void klDrinkPress()
{
    if (klDrink.state == kDrinkDrinking)
        klDrinkRelease();  // a lost button-up: swallow what is in the mouth first
    if (klDrink.state == kDrinkBetween) klDrink.state = kDrinkDrinking;
}

void klDrinkRelease()
{
    DrinkModel& m = klDrink;
    const DrinkParams& p = m.params;
    if (m.state != kDrinkDrinking) return;
    if (m.gulp > 0) {
        const double perUnit = m.gulp <= p.bigGulp ? p.smallSwallowPressure : p.bigSwallowPressure;
        // Example: gulp 20, a big swallow, on pressure 0 gives (1.35 + 0) × 1.07 + 20 × 0.52 =
        // 11.8445.
        m.pressure = (p.swallowPressure + m.pressure) * (1 + p.pressureGrowth) + m.gulp * perUnit;
        m.drunk += m.gulp;
        // At phase 0 the bonus is 20 % of the gulp, and in the nine steps after it 10 %. It can
        // carry drunk past capacity, which the next update treats as Empty.
        const double bonus = klDrinkRhythm(20, 10, m.gulp, 10.0);
        if (bonus > 0) m.drunk += bonus;
        m.gulp = 0;
    }
    m.holdCountdown = -1;
    m.swallows += 1;  // an empty swallow still counts for the pace
    m.state = kDrinkBetween;
}

double klDrinkRhythm(int offset, int width, double amount, double factor)
{
    const int phase = (offset + klDrink.cycle) % klDrink.params.cycleSteps;
    if (phase == 0) return amount * factor * 0.02;
    if (phase >= width) return 0;
    return amount * factor * 0.01;
}
