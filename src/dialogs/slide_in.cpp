/*
 * Drives the slide-in through the shared animation state. start records when the wait began, each
 * due advance moves to the next frame index and restarts the wait, and frame() turns that index
 * into a copy position.
 */
#include "dialogs/slide_in.h"

bool CMgSlideIn::start(uint32_t now)
{
    if (!state_.begin()) return false;
    frameIndex_ = -1;
    waitStart_ = now;
    return true;
}

CMgSlideIn::Due CMgSlideIn::advance(uint32_t now)
{
    if (state_.stopRequested()) {
        state_.end();
        return Due::kStopped;
    }
    if (!state_.running() || msUntilDue(now) > 0) return Due::kNothing;
    if (++frameIndex_ == kFrames) {
        state_.end();
        return Due::kWholeTable;
    }
    waitStart_ = now;
    return Due::kFrame;
}

MgSlideFrame CMgSlideIn::frame() const
{
    if (frameIndex_ < 0) return {};
    // Index 0 gives top 215 with 17 rows; index 11 gives top 28 with 204 rows.
    return {kFirstTop - kStep * frameIndex_, kStep * (frameIndex_ + 1)};
}

uint32_t CMgSlideIn::msUntilDue(uint32_t now) const
{
    if (!state_.running()) return 0;
    return mgMsLeftInFrame(waitStart_, now, frameIndex_ < 0 ? kStartDelayMs : kFrameMs);
}
