// libFuzzer target: any bytes as a replay file, and the same bytes with
// their checksum put right (so the fuzzer reaches past it). A file either
// decodes, encodes back to exactly its bytes and turns into a round script,
// or is refused with a short reason.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/crc32.h"
#include "replay/byte_writer.h"
#include "replay/replay_codec.h"
#include "replay/replay_script.h"

namespace {

void check(std::string_view bytes)
{
    Replay replay;
    std::string error;
    if (!decodeReplay(bytes, replay, error)) {
        if (error.empty() || error.size() > 300) std::abort();
        return;
    }
    if (encodeReplay(replay) != bytes) std::abort();
    if (replayToRoundScript(replay).empty()) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    check(bytes);
    if (size < 4) return 0;
    ReplayByteWriter sealed;
    sealed.raw(bytes.substr(0, size - 4));
    sealed.u32(pq::crc32(sealed.bytes()));
    check(sealed.bytes());
    return 0;
}
