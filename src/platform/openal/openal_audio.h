// The real audio device over OpenAL Soft. Programs install an
// OpenAlAudioOutput at start with pq::setAudioOutput (services.h).
#pragma once
#include <memory>

#include "platform/audio_device.h"

namespace pq {

// Opens the default output device; null (and no message) when there is none
// or it cannot be opened: sound is then disabled.
std::unique_ptr<AudioDevice> openOpenAlAudioDevice();

class OpenAlAudioOutput final : public AudioOutput {
public:
    std::unique_ptr<AudioDevice> open() override { return openOpenAlAudioDevice(); }
};

}  // namespace pq
