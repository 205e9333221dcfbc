#include "server/fastest_round.h"

#include <algorithm>
#include <cmath>

namespace ranking {

namespace {

// The model's growth of one held step at pace and fill level.
double growth(const DrinkParams& p, int pace, int fill)
{
    const int ahead = pace - fill;
    double g = ahead >= 0 ? p.gulpRate : ahead == -1 ? p.gulpRate * 0.3 : p.gulpRate * 0.15;
    g += p.paceGain * p.gulpRate * pace;
    if (ahead > 0) g *= ahead * p.aheadGain;
    return g;
}

// Fill level the drunk amount has at least reached when `grown` in total has
// grown: all of it swallowed but one full mouth.
int fillFloor(const DrinkParams& p, double grown)
{
    const double perLevel = p.capacity / p.paceLevels;
    const int level = int(std::floor((grown - p.maxGulp) / perLevel));
    return std::clamp(level, 0, p.paceLevels - 1);
}

// The most `grown` can be after one more step at `pace`. Taken over every
// smaller total as well, since a total just below a fill boundary grows
// faster: that keeps the bound monotone, and so a bound.
double nextGrown(const DrinkParams& p, int pace, double grown)
{
    const int floorNow = fillFloor(p, grown);
    double best = grown + largestGrowth(p, pace, floorNow);
    const double perLevel = p.capacity / p.paceLevels;
    for (int level = 0; level < floorNow; ++level)
        best = std::max(best, p.maxGulp + (level + 1) * perLevel + largestGrowth(p, pace, level));
    return best;
}

}  // namespace

double largestGrowth(const DrinkParams& params, int pace, int fillFloor)
{
    double best = 0;
    for (int fill = fillFloor; fill < params.paceLevels; ++fill)
        best = std::max(best, growth(params, pace, fill));
    return best;
}

int fastestRoundSteps(const DrinkParams& params)
{
    double grown = 0;
    int steps = 0;
    const int maxSteps = int(kTimeLimitMs / kStepMs);
    while ((1 + kRhythmShare) * grown < params.capacity && steps < maxSteps) {
        const int pace = std::min(params.paceLevels - 1, steps / params.windowSteps);
        grown = nextGrown(params, pace, grown);
        ++steps;
    }
    return steps;
}

uint32_t fastestRoundMs(const DrinkParams& params)
{
    return uint32_t(fastestRoundSteps(params)) * kStepMs;
}

}  // namespace ranking
