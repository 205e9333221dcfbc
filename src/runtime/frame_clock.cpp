// The fixed-step frame clock: tick() runs as many 16 ms logic steps as the
// step timer asks for, then draws (unless nothing the picture is made of
// changed, see frame_memo.cpp) and presents once. When the last step's pass
// could rest (the title waiting for a click, a paused round) no further step
// runs until a message or a host call comes: those steps would all change
// nothing, so the screen is the same and the program sleeps.
#include "graphics/graphics.h"
#include "platform/clock.h"
#include "runtime/runtime_local.h"
#include "sound/sound.h"

namespace {

uint32_t stepTime() { return pq::clock().timeMs(); }

void showSystemCursor(bool shown)
{
    if (klGameWindow) klGameWindow->showCursor(shown);
    klCursorShown = shown ? 1 : 0;
}

// Inclusive bounds: the column origin.x + 400 and the row origin.y + 300
// still count as inside (401 x 301 positions).
bool pointerOverGameArea(pq::Point p, pq::Point origin)
{
    return p.x >= origin.x && p.x <= origin.x + klGameWidth && p.y >= origin.y &&
           p.y <= origin.y + klGameHeight;
}

// Keeps the system cursor hidden over the game area (the game draws its own
// pointer there) and shown elsewhere and while the host has the game frozen.
void updateCursor(int active)
{
    if (!klGameWindow) return;
    const pq::Point p = klGameWindow->cursorPos();
    klGameWindow->setCursorPos(p);  // nudges the platform into refreshing the cursor
    if (!pointerOverGameArea(p, klGameWindow->clientOrigin())) {
        if (!klCursorShown) showSystemCursor(true);
    } else if (klCursorShown && active && !klHostStopped) {
        showSystemCursor(false);
    }
}

// Display, pictures and palette are rebuilt once the loss is strictly more
// than 1500 ms old, so a burst of display changes costs one rebuild.
void rebuildDisplayIfDue()
{
    if (!klDisplayLost || klTimeReached(klDisplayLostTime + klDisplayRebuildDelay, stepTime()))
        return;
    klDisplayLost = 0;
    klDrawRelease();
    klDrawInit(klGameWidth, klGameHeight, 8);
    klTrace("dc %dbit\n", klDisplayBits);
    for (int i = 0; i < klObjectCount; ++i) klDrawReloadObject(i);
    klDrawReloadPalette();
}

// How often the game lets the sound device settle while a sound still plays,
// so the mixer rests soon after the last sound ends.
constexpr uint32_t kSettleInterval = 250;

void settleSound() { klSoundAwake = klSoundSettle() ? 0 : 1; }

}  // namespace

void klEndRest()
{
    if (!klResting) return;
    klResting = 0;
    const uint32_t now = stepTime();
    if (klTimeReached(now, klNextStep)) klNextStep = now;
}

int CMgGameModule::tick(int active)
{
    if (klEnded) return 1;
    const int cursorShown = klCursorShown;
    updateCursor(active);
    if (!active) {
        klNextStep = stepTime();  // no catch-up for the time spent inactive
        return 1;
    }
    if (klResting) {
        // The pointer crossing the edge of the game area shows or hides the
        // game's own pointer: that is a change the next step must draw.
        if (klCursorShown == cursorShown) {
            if (klSoundAwake) settleSound();
            return 1;
        }
        klEndRest();
    }
    rebuildDisplayIfDue();

    const uint32_t now = stepTime();
    if (!klTimeReached(now, klNextStep)) return 1;
    // floor((now - due) / 16) + 1 steps, one draw; klNextStep ends after now.
    klNextStep += klStepLength;
    while (klTimeReached(now, klNextStep)) {
        klLogicStep();
        klNextStep += klStepLength;
    }
    klLogicStep();
    klDrawSpritesIfChanged();
    klDrawFlip();
    klResting = klTaskPassRested() && !klDisplayLost ? 1 : 0;
    // Asking every sound whether it still plays takes the mixer's lock once
    // per sound; a running round does it a few times a second, a rest that
    // begins does it at once so it knows whether to keep settling.
    if (klResting || klTimeReached(now, klNextSettle)) {
        settleSound();
        klNextSettle = now + kSettleInterval;
    }
    return 1;
}

void CMgGameModule::pause(int paused)
{
    if (klEnded || paused == klHostStopped) return;
    const uint32_t t = pq::clock().tickCount();
    klPauseMark = paused ? t : t - klPauseMark;
    klResting = 0;
    klNextStep = stepTime();
    if (!klCursorShown) showSystemCursor(true);
    // One more pass and picture so the frozen scene is current; the pass runs
    // nothing when the host is already paused. The latches stay as they are.
    klTaskExec();
    klSpriteDrawAll();
    klDrawFlip();
    klHostStopped = paused;
    klTrace("Stop%d\n", paused);
}

void CMgGameModule::stopped()
{
    klResting = 0;
    klNextStep = stepTime();
}

// After a tick klNextStep lies ahead of the clock; a step due or overdue is
// run by the very next tick.
uint32_t CMgGameModule::msUntilNextStep()
{
    if (klResting) return klSoundAwake ? kSettleInterval : kUntilMessage;
    const uint32_t now = stepTime();
    return klTimeReached(now, klNextStep) ? 0 : klNextStep - now;
}

void CMgGameModule::started() { klEndRest(); }
