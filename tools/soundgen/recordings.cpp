/*
 * Holds the table of recordings and builds each file: the byte size fixes the sample count, the
 * render function fills it, and the samples are encoded as a WAV.
 */
#include "recordings.h"

#include "wave_file.h"

namespace soundgen {

namespace {

// File sizes are fixed by the pack layout the game ships with.
constexpr Recording kRecordings[] = {
    {"ready.wav", 16174, 8, renderReady},     {"spew.wav", 7374, 8, renderSpew},
    {"bgm.wav", 139688, 16, renderMusicLoop}, {"go.wav", 14694, 8, renderGo},
    {"puha.wav", 24058, 8, renderRelief},     {"pu.wav", 6386, 8, renderDeflate},
    {"gokkun.wav", 4520, 8, renderGulp},
};

}  // namespace

std::size_t Recording::sampleCount() const
{
    // The payload bytes after the header divided by bytes per sample; 16-bit files get half as
    // many samples per byte.
    return (fileBytes - kWaveHeaderBytes) / (bitsPerSample / 8);
}

std::span<const Recording> recordings() { return kRecordings; }

std::vector<std::uint8_t> buildRecording(const Recording& recording)
{
    Signal samples = recording.render(recording.sampleCount());
    // Forces the exact length so the encoded file matches the table's byte size.
    samples.resize(recording.sampleCount(), 0.0);
    return encodeWave(samples, recording.bitsPerSample);
}

}  // namespace soundgen
