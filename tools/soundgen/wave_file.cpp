/*
 * Encodes samples as an in-memory RIFF WAVE file. The file is the fixed header describing mono PCM
 * at kSampleRate, followed by the quantized samples. The helpers append four-character tags and
 * little-endian integers to one growing byte vector, so the calls must follow the header's field
 * order exactly.
 */
#include "wave_file.h"

#include <cmath>

namespace soundgen {

namespace {

void putTag(std::vector<std::uint8_t>& out, const char* tag)
{
    out.insert(out.end(), tag, tag + 4);
}

void putLittle(std::vector<std::uint8_t>& out, std::uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i) {
        out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
    }
}

long roundClamped(double x, long low, long high)
{
    // floor(x + 0.5) rounds halves upward, so -0.5 becomes 0. The clamp makes out-of-range samples
    // saturate instead of wrapping.
    const long v = static_cast<long>(std::floor(x + 0.5));
    return v < low ? low : (v > high ? high : v);
}

}  // namespace

std::vector<std::uint8_t> encodeWave(const Signal& samples, int bitsPerSample)
{
    const std::uint32_t bytesPerSample = static_cast<std::uint32_t>(bitsPerSample / 8);
    const std::uint32_t dataBytes = static_cast<std::uint32_t>(samples.size()) * bytesPerSample;
    std::vector<std::uint8_t> out;
    out.reserve(kWaveHeaderBytes + dataBytes);
    putTag(out, "RIFF");
    // 36 is the 44-byte header minus the RIFF tag and this size field (8 bytes), plus the data.
    putLittle(out, 36 + dataBytes, 4);
    putTag(out, "WAVE");
    putTag(out, "fmt ");
    putLittle(out, 16, 4);
    putLittle(out, 1, 2);  // PCM
    putLittle(out, 1, 2);  // mono
    putLittle(out, kSampleRate, 4);
    putLittle(out, kSampleRate * bytesPerSample, 4);
    putLittle(out, bytesPerSample, 2);
    putLittle(out, static_cast<std::uint32_t>(bitsPerSample), 2);
    putTag(out, "data");
    putLittle(out, dataBytes, 4);
    for (double x : samples) {
        if (bitsPerSample == 8) {
            // 8-bit PCM is unsigned: 0.0 becomes 128, 1.0 becomes 255 and -1.0 becomes 1.
            out.push_back(static_cast<std::uint8_t>(roundClamped(x * 127.0 + 128.0, 0, 255)));
        } else {
            const long v = roundClamped(x * 32767.0, -32768, 32767);
            // Masking to 16 bits writes negative values in two's complement, so -1 becomes 0xFFFF.
            putLittle(out, static_cast<std::uint32_t>(v) & 0xFFFFu, 2);
        }
    }
    return out;
}

}  // namespace soundgen
