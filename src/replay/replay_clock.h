// The clock a recorded or replayed round runs on: another clock's readings,
// except that the tick count can be held at one value for the length of a
// scheduler pass. Every reading the game takes within a pass is then the one
// the recording keeps, even where the real clock moves on mid-pass, and a
// replay hands the game the recorded readings. The program installs it as
// pq::clock() (platform/clock.h) in place of the clock it wraps.
#pragma once
#include <cstdint>

#include "platform/clock.h"

class CReplayClock final : public pq::Clock {
public:
    explicit CReplayClock(pq::Clock& inner) : inner_(inner) {}

    uint32_t timeMs() override { return inner_.timeMs(); }
    uint32_t tickCount() override { return held_ ? heldTick_ : inner_.tickCount(); }

    void hold(uint32_t tick)
    {
        heldTick_ = tick;
        held_ = true;
    }
    void release() { held_ = false; }

    pq::Clock& inner() { return inner_; }

private:
    pq::Clock& inner_;
    uint32_t heldTick_ = 0;
    bool held_ = false;
};
