// libFuzzer target: any text given to MgDecode. A text decodes only to the
// length MgDecodedLength gives, and a failed decode leaves the output alone.
// Where the encoder can produce that length (two bytes or more) a decoded
// text must be the encoding of what it decoded to (up to an ignored odd last
// character); a one-byte payload decodes although the encoder never writes
// one. The same input taken as bytes must survive encoding and decoding,
// which keeps the accepting paths covered too.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "records/mg_codec.h"

namespace {

constexpr uint8_t kUntouched = 0xA5;

void decodeAs(std::string_view text, int n, int want)
{
    std::vector<uint8_t> out(static_cast<size_t>(want), kUntouched);
    if (MgDecode(text, out.data(), want) != 1) {
        if (std::any_of(out.begin(), out.end(), [](uint8_t b) { return b != kUntouched; }))
            std::abort();
        return;
    }
    if (want != n) std::abort();
    if (want >= 2 && MgEncode(out.data(), want) != text.substr(0, 2 * (size_t(want) + 2)))
        std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const int n = MgDecodedLength(text);
    // Also ask for lengths the text does not hold.
    for (int want : {n, n - 1, n + 1, 364})
        if (want > 0 && want <= 1 << 20) decodeAs(text, n, want);
    if (size >= 2 && size <= 1 << 16) {
        const std::string encoded = MgEncode(data, int(size));
        std::vector<uint8_t> back(size);
        if (MgDecode(encoded, back.data(), int(size)) != 1 ||
            !std::equal(back.begin(), back.end(), data))
            std::abort();
    }
    return 0;
}
