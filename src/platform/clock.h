// The two millisecond clocks of the game: the step timer ("time") and the
// coarser tick count used for freeze bookkeeping. Both are unsigned 32-bit and
// wrap after about 49.7 days, so every comparison of them must be done in
// unsigned arithmetic. Tests and the round runner install a VirtualClock.
#pragma once
#include <cstdint>

namespace pq {

class Clock {
public:
    virtual ~Clock() = default;
    virtual uint32_t timeMs() = 0;     // step timer
    virtual uint32_t tickCount() = 0;  // freeze bookkeeping
};

// Monotonic clock of the machine, both readings from the same source.
class SystemClock final : public Clock {
public:
    uint32_t timeMs() override;
    uint32_t tickCount() override;
};

// A clock that only moves when told to; both readings can be set apart.
class VirtualClock final : public Clock {
public:
    uint32_t timeMs() override { return time_; }
    uint32_t tickCount() override { return tick_; }
    void set(uint32_t ms) { time_ = tick_ = ms; }
    void advance(uint32_t ms)
    {
        time_ += ms;
        tick_ += ms;
    }
    void setTime(uint32_t ms) { time_ = ms; }
    void setTickCount(uint32_t ms) { tick_ = ms; }

private:
    uint32_t time_ = 0;
    uint32_t tick_ = 0;
};

// The process-wide clock, a platform service (services.h); a SystemClock
// until another is installed.
Clock& clock();
void setClock(Clock* backEnd);

}  // namespace pq
