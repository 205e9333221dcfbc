// The fastest won round the drink model allows, so the server can refuse
// times no player can reach. A lower bound: it is derived from the model's
// rules with every limit in the player's favour, so no real round is below it.
//
// Growth of the gulp per held step is capped by the pace (which rises at most
// one level per pace window, from 0) and the fill level (which the drunk
// amount, at least the grown total less one full mouth, pushes up); a swallow
// adds at most kRhythmShare more. Breath pressure, the hold limit and the
// steps spent pressing and releasing are left out: they only slow a round.
#pragma once
#include <cstdint>

#include "game/drink_model.h"

namespace ranking {

inline constexpr uint32_t kStepMs = 16;          // one logic step of the game
inline constexpr uint32_t kTimeLimitMs = 60000;  // a round is lost after this
// The rhythm bonus of a swallow at the start of the cycle: 2 % times 10.
inline constexpr double kRhythmShare = 0.2;

// Logic steps that grow the gulp before the bottle can be empty.
int fastestRoundSteps(const DrinkParams& params);
// The shortest time a won round can report, in milliseconds. The step that
// finds the bottle empty comes one step after the last swallow; one step is
// left as slack for a clock that read GO late within its step.
uint32_t fastestRoundMs(const DrinkParams& params = DrinkParams{});

// The largest growth of one held step at `pace` over every fill level from
// `fillFloor` up (the model's growth rule, in the player's favour).
double largestGrowth(const DrinkParams& params, int pace, int fillFloor);

}  // namespace ranking
