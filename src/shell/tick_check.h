// The pump's test of whether a tick is due: more than the tick interval has
// passed on the step timer since the last offered tick. The difference is
// taken in unsigned 32-bit arithmetic so the clock wrapping does not stop
// the ticks.
#pragma once
#include <cstdint>

#include "platform/clock.h"

class CMgTickCheck {
public:
    CMgTickCheck() : last_(pq::clock().timeMs()) {}

    // True when a tick is due; the next one is then measured from a fresh
    // reading of the clock, not from the one this check compared.
    bool due(int tickInterval)
    {
        const uint32_t elapsed = pq::clock().timeMs() - last_;
        if (elapsed <= limit(tickInterval)) return false;
        last_ = pq::clock().timeMs();
        return true;
    }

    // Milliseconds until due() would next answer true (0: now).
    uint32_t msUntilDue(int tickInterval) const
    {
        const uint32_t elapsed = pq::clock().timeMs() - last_;
        return elapsed > limit(tickInterval) ? 0 : limit(tickInterval) + 1 - elapsed;
    }

private:
    static uint32_t limit(int tickInterval)
    {
        return static_cast<uint32_t>(tickInterval < 0 ? 0 : tickInterval);
    }

    uint32_t last_;
};
