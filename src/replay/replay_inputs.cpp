/*
 * Moves one pass's inputs between the runtime's globals (klInput, klCursorShown, klPauseMark and
 * the host's run state) and a ReplayInputs, and derives the baseline each pass is compared with.
 */
#include "replay/replay_inputs.h"

namespace {

uint8_t buttonBits(uint8_t down, uint8_t up, uint8_t held)
{
    return static_cast<uint8_t>((down ? kReplayButtonDown : 0) | (up ? kReplayButtonUp : 0) |
                                (held ? kReplayButtonHeld : 0));
}

}  // namespace

ReplayInputs replayInitialInputs(uint32_t stepMs)
{
    ReplayInputs in;
    // Unsigned wrap, so that one step later the expected tick is 0: with stepMs 16 this is
    // 4294967280, and adding 16 wraps to 0.
    in.tick = 0u - stepMs;
    return in;
}

ReplayInputs replayExpectedNext(const ReplayInputs& last, uint32_t stepMs)
{
    ReplayInputs in = last;
    // Only the held bit survives into the next pass; the down and up latches last one pass.
    in.left &= kReplayButtonHeld;
    in.right &= kReplayButtonHeld;
    in.tick += stepMs;
    return in;
}

ReplayInputs replayCaptureInputs(uint32_t tick)
{
    ReplayInputs in;
    in.x = klInput.x;
    in.y = klInput.y;
    in.left = buttonBits(klInput.leftDown, klInput.leftUp, klInput.leftHeld);
    in.right = buttonBits(klInput.rightDown, klInput.rightUp, klInput.rightHeld);
    const int state = klHost ? klHost->runState() : klRunStopped;
    // Any run state other than running or paused is recorded as stopped.
    in.runState =
        static_cast<uint8_t>(state == klRunRunning || state == klRunPaused ? state : klRunStopped);
    in.cursorShown = klCursorShown ? 1 : 0;
    in.pauseMark = klPauseMark;
    in.tick = tick;
    return in;
}

void replayApplyInputs(const ReplayInputs& in)
{
    klInput.x = in.x;
    klInput.y = in.y;
    klInput.leftDown = (in.left & kReplayButtonDown) ? 1 : 0;
    klInput.leftUp = (in.left & kReplayButtonUp) ? 1 : 0;
    klInput.leftHeld = (in.left & kReplayButtonHeld) ? 1 : 0;
    klInput.rightDown = (in.right & kReplayButtonDown) ? 1 : 0;
    klInput.rightUp = (in.right & kReplayButtonUp) ? 1 : 0;
    klInput.rightHeld = (in.right & kReplayButtonHeld) ? 1 : 0;
    klCursorShown = in.cursorShown;
    klPauseMark = in.pauseMark;
}
