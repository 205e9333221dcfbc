// What reaches the game's tasks at one scheduler pass, and how it is read
// from and put back into the runtime. The run state is what the host answers
// and the tick count what the clock answers during the pass; everything else
// lives in the runtime's own variables.
#pragma once
#include <cstdint>

#include "runtime/runtime.h"

inline constexpr uint8_t kReplayButtonDown = 1;  // the per-step latches
inline constexpr uint8_t kReplayButtonUp = 2;
inline constexpr uint8_t kReplayButtonHeld = 4;

struct ReplayInputs {
    int16_t x = 0;  // pointer, client coordinates
    int16_t y = 0;
    uint8_t left = 0;  // kReplayButton* bits
    uint8_t right = 0;
    uint8_t runState = klRunStopped;
    uint8_t cursorShown = 0;  // the system cursor shows (the game's pointer does not)
    uint32_t pauseMark = 0;   // klPauseMark
    uint32_t tick = 0;        // the tick count the pass reads

    bool operator==(const ReplayInputs&) const = default;
};

// What the first pass of a round is compared with: nothing pressed, the
// pointer at 0, 0, stopped, and a clock one step before 0.
ReplayInputs replayInitialInputs(uint32_t stepMs);
// What the next pass sees when nothing happened since `last`: the latches
// are gone and the clock is one step on.
ReplayInputs replayExpectedNext(const ReplayInputs& last, uint32_t stepMs);

// The inputs of the pass about to run; the host's run state is asked.
ReplayInputs replayCaptureInputs(uint32_t tick);
// Puts the pointer, buttons, cursor and freeze mark where the tasks read them.
void replayApplyInputs(const ReplayInputs& in);
