/*
 * Reads the platform tick count and arms the one-shot timer with whatever mgMsLeftInFrame leaves
 * of the frame begun last.
 */
#include "dialogs/frame_timer.h"

#include "dialogs/animation_state.h"
#include "platform/clock.h"

uint32_t CMgFrameTimer::now() { return pq::clock().tickCount(); }

void CMgFrameTimer::nextFrameAfter(uint32_t minMs)
{
    start(mgMsLeftInFrame(frameStart_, now(), minMs));
}
