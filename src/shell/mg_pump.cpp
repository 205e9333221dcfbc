#include "shell/mg_pump.h"

#include <algorithm>

#include "shell/mg_frame.h"

CMgPump::CMgPump(CMgFrame& frame) : frame_(frame)
{
    timer_.setTimerType(Qt::PreciseTimer);
    connect(&timer_, &QTimer::timeout, this, &CMgPump::wake);
    connect(&frame_, &CMgFrame::tickingChanged, this, &CMgPump::wake, Qt::QueuedConnection);
    connect(&frame_, &CMgFrame::gameNudged, this, &CMgPump::reconsider, Qt::QueuedConnection);
}

int CMgPump::runOnce()
{
    if (ticking_ || !frame_.mayTick()) return -1;
    const int interval = frame_.tickInterval();
    if (check_.due(interval)) {
        ticking_ = true;
        const int result = frame_.game()->tick(1);
        ticking_ = false;
        if (result == 0) {
            frame_.destroy();
            return -1;
        }
        if (!frame_.mayTick()) return -1;
    }
    const uint32_t untilStep = frame_.game()->msUntilNextStep();
    if (untilStep == CMgGame::kUntilMessage) return -1;
    return static_cast<int>(std::max(untilStep, check_.msUntilDue(interval)));
}

void CMgPump::reconsider()
{
    if (ticking_ || !frame_.mayTick()) return;
    const uint32_t untilStep = frame_.game()->msUntilNextStep();
    if (untilStep == CMgGame::kUntilMessage) return;
    if (timer_.isActive() && timer_.remainingTime() <= static_cast<int>(untilStep)) return;
    wake();
}

// The timer repeats: while a round plays, the next step is one step length
// away after every wake, and the running timer already fires then (at most
// a millisecond late, as the toolkit rounds). Arming it anew each step would
// cost a timer registration 62.5 times a second.
void CMgPump::wake()
{
    const int ms = runOnce();
    if (ms < 0) {
        timer_.stop();
        return;
    }
    if (timer_.isActive()) {
        const int remaining = timer_.remainingTime();
        if (remaining >= ms && remaining <= ms + 1) return;
    }
    timer_.start(ms);
}
