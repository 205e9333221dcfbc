// A replay as a round script (round/round_script.h), so that
// `porotta-tool replay show FILE | porotta-tool round -` plays the same
// round: the header as comment lines, then the pointer, the buttons and the
// run-state commands at the milliseconds of the steps that saw them.
//
// Times keep the recorded tick counts where the round runner can play them
// (a round it recorded itself plays to the same state hashes); otherwise they
// are moved so the round starts as early as the runner allows. The runner's
// clock is punctual: a recording whose steps ran late, or whose system
// cursor showed over the game area, plays the same inputs, and its timing
// and pointer picture may then differ.
#pragma once
#include <string>

#include "replay/replay.h"

std::string replayToRoundScript(const Replay& replay);
