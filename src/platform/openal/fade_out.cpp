#include "platform/openal/fade_out.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace pq {

namespace {

// One sample scaled by `level` (0..1) around the format's silence.
void scaleSample(uint8_t* sample, int bits, double level)
{
    if (bits == 8) {
        const double centred = (static_cast<int>(*sample) - 128) * level;
        *sample = static_cast<uint8_t>(128 + std::lround(centred));
        return;
    }
    int16_t value = 0;
    std::memcpy(&value, sample, 2);
    value = static_cast<int16_t>(std::lround(value * level));
    std::memcpy(sample, &value, 2);
}

}  // namespace

std::vector<uint8_t> fadeOutFrom(const AudioFormat& format, const std::vector<uint8_t>& samples,
                                 size_t from, bool looping)
{
    const int bits = format.bitsPerSample;
    const size_t sampleBytes = static_cast<size_t>(bits) / 8;
    const size_t frameBytes = sampleBytes * format.channels;
    if (format.formatTag != kAudioFormatPcm || (bits != 8 && bits != 16) || frameBytes == 0)
        return {};
    const size_t frames = samples.size() / frameBytes;
    const size_t fadeFrames = std::max<size_t>(1, size_t{format.sampleRate} * kFadeOutMs / 1000);
    std::vector<uint8_t> tail(fadeFrames * frameBytes, bits == 8 ? 128 : 0);
    for (size_t i = 0; i < fadeFrames && frames > 0; ++i) {
        size_t frame = from + i;
        if (frame >= frames && !looping) break;
        frame %= frames;
        uint8_t* out = &tail[i * frameBytes];
        std::memcpy(out, &samples[frame * frameBytes], frameBytes);
        // Falls by the same step from the first frame to one step above
        // silence, so neither end jumps by more than one step.
        const double level = double(fadeFrames - i) / double(fadeFrames + 1);
        for (size_t c = 0; c < format.channels; ++c)
            scaleSample(out + c * sampleBytes, bits, level);
    }
    return tail;
}

}  // namespace pq
