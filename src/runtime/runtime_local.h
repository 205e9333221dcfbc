// Runtime internals shared by its own files and by its tests; other
// subsystems include runtime.h only.
#pragma once
#include <cstdint>

#include "graphics/graphics.h"
#include "runtime/runtime.h"

inline constexpr uint32_t klDisplayRebuildDelay = 1500;  // ms after a loss
inline constexpr int klGameWidth = klAreaWidth;
inline constexpr int klGameHeight = klAreaHeight;

// Clock state besides what runtime.h exposes. Like klInput, klCursorShown,
// klPauseMark and the display-lost mark it is rewritten by every start();
// nothing else wipes it.
extern int klEnded;          // end() ran: tick and pause return at once
extern uint32_t klNextStep;  // step-timer time the next logic step is due
extern int klHostStopped;    // last argument of pause()
// The last step's pass could rest (klTaskMayRest) and nothing else is
// pending: tick runs no steps until a message or a host call ends the rest.
extern int klResting;
extern int klSoundAwake;       // the audio device still mixes and wants settling
extern uint32_t klNextSettle;  // step-timer time a running round next settles it

// True when the wrapping millisecond time `now` has reached `due`. Times are
// compared by their difference so the 32-bit wrap every 49.7 days is harmless.
inline bool klTimeReached(uint32_t now, uint32_t due)
{
    return static_cast<int32_t>(now - due) >= 0;
}

// Resets the clock state to that of a fresh start at the given step time.
void klClockReset(uint32_t now);

// Ends a rest: the next tick runs a step, on the old grid if its next step is
// still ahead, else at once. No step of the rest is caught up: they would all
// have changed nothing.
void klEndRest();

// The frame clock's draw: the sprite list, unless it, its pictures and the
// back surface are all as its last draw left them (the pixels would be the
// same). klFrameMemoForget makes the next call draw.
void klDrawSpritesIfChanged();
void klFrameMemoForget();

// One logic step: a scheduler pass, then the per-step latches are cleared.
void klLogicStep();

// Stops the program: the runtime has no recovery from a corrupt task or sprite
// list, so it says why on stderr and aborts before anything is damaged.
[[noreturn]] void klFatal(const char* routine, const char* message);
