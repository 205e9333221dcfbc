// What the replay reads of the game itself, and the one thing it sets.
//
// The state hash covers what a round is made of: the play task's state and
// frame, the rest of its work area once GO! has been given (the burst's
// counters while it shows), the drink model and every visible sprite (which
// one, where, which picture, how stretched). It leaves out what an earlier
// round left behind where the game does not look yet (hidden sprites, the
// work area before GO!), so a round hashes the same whatever was played
// before it in the same run.
#pragma once
#include <cstdint>
#include <optional>

#include "replay/replay.h"

uint64_t replayStateHash();

// Where a round that starts now begins: at the title's reset (the scene not
// built yet, or the reset still to run) or at the waiting title. Nothing
// when the play task is elsewhere: a round stopped and started again before
// the game saw the stop carries on from the old one and has no replay.
std::optional<ReplayFirstPass> replayRoundBeginning();

// How the round the game has just stopped ended: the time ran out, or spewed.
ReplayOutcome replayGameEnding();

// Sends the play task back to the title's reset, whatever it was doing.
// False when there is no play task (the scene was never built).
bool replayBackToTitle();
