/*
 * Both clock readings come from std::chrono::steady_clock in milliseconds, truncated to 32 bits,
 * so they share one source and wrap together.
 */
#include "platform/clock.h"

#include <chrono>

namespace pq {

static uint32_t steadyMs()
{
    using namespace std::chrono;
    return static_cast<uint32_t>(
        duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

uint32_t SystemClock::timeMs() { return steadyMs(); }
uint32_t SystemClock::tickCount() { return steadyMs(); }

}  // namespace pq
