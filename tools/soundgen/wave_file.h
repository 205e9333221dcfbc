// Canonical 44-byte RIFF WAVE files: PCM, mono, 22050 Hz.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "dsp.h"

namespace soundgen {

inline constexpr std::size_t kWaveHeaderBytes = 44;

// Samples in [-1, 1] as 8-bit unsigned (silence 128) or 16-bit signed PCM.
std::vector<std::uint8_t> encodeWave(const Signal& samples, int bitsPerSample);

}  // namespace soundgen
