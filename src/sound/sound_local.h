// Inside of the sound layer; other subsystems include only sound.h.
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/audio_device.h"
#include "sound/sound.h"

// One entry of the sound table.
struct klSound {
    bool inUse = false;
    std::string name;                         // what it was loaded from
    std::unique_ptr<pq::SoundBuffer> buffer;  // the whole recording
};

// Lives from klSoundInit to klSoundRelease; both wipe it. No device means
// sound is disabled.
struct klSoundState {
    std::unique_ptr<pq::AudioDevice> device;
    std::array<klSound, klSoundTableSize> table;  // destroyed before the device
};
extern klSoundState klSoundModule;

// A wave recording: the format block as klSoundReadWaveFile hands it out and
// the sample bytes (pointing into the image it was read from).
struct klWaveImage {
    std::vector<uint8_t> format;
    std::span<const uint8_t> data;
};

// Reads a RIFF WAVE image: chunks other than "fmt " and "data" are skipped,
// in any order; every size is checked against the image. False when the
// image is not a usable RIFF WAVE.
bool klParseRiffWave(std::span<const uint8_t> image, klWaveImage* out);

// Takes a resource image in the canonical 44-byte-header layout without
// parsing its chunks. False when it is too short for the sizes it declares.
bool klParseCanonicalWave(std::span<const uint8_t> image, klWaveImage* out);

// The device's view of a format block (at least 16 bytes).
pq::AudioFormat klWaveFormatOf(const std::vector<uint8_t>& format);
