// The game's seven recordings: how long each is, its sample format, and the
// function that synthesises it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "dsp.h"

namespace soundgen {

struct Recording {
    const char* fileName;
    std::size_t fileBytes;  // the pack's size for this file, header included
    int bitsPerSample;
    Signal (*render)(std::size_t sampleCount);

    std::size_t sampleCount() const;
};

// In the order the pack stores them.
std::span<const Recording> recordings();

// The complete file, byte for byte as committed under resources/pack/.
std::vector<std::uint8_t> buildRecording(const Recording& recording);

// Synthesis of each recording; every one returns exactly sampleCount samples
// in [-1, 1], already faded and levelled.
Signal renderReady(std::size_t sampleCount);
Signal renderGo(std::size_t sampleCount);
Signal renderMusicLoop(std::size_t sampleCount);
Signal renderGulp(std::size_t sampleCount);
Signal renderSpew(std::size_t sampleCount);
Signal renderDeflate(std::size_t sampleCount);
Signal renderRelief(std::size_t sampleCount);

}  // namespace soundgen
