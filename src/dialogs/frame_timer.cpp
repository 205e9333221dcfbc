#include "dialogs/frame_timer.h"

#include "dialogs/animation_state.h"
#include "platform/clock.h"

uint32_t MgFrameTimer::now() { return pq::clock().tickCount(); }

void MgFrameTimer::nextFrameAfter(uint32_t minMs)
{
    start(mgMsLeftInFrame(frameStart_, now(), minMs));
}
