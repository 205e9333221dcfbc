// libFuzzer target: any text as a round script. A script either parses into
// events in time order with coordinates only on moves, or fails with an
// error that names its line and stays short whatever the input.
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "round/round_script.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    std::vector<RoundEvent> events;
    std::string error;
    if (!parseRoundScript(in, events, error)) {
        if (error.rfind("line ", 0) != 0 || error.size() > 300) std::abort();
        return 0;
    }
    uint32_t last = 0;
    for (const RoundEvent& e : events) {
        const bool placed = e.x != 0 || e.y != 0;
        if (e.ms < last || e.ms > kRoundMaxMs || (placed && e.kind != RoundEventKind::Move) ||
            e.x < -32768 || e.x > 32767 || e.y < -32768 || e.y > 32767)
            std::abort();
        last = e.ms;
    }
    return 0;
}
