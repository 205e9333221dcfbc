// The real audio device over OpenAL Soft. Programs install an
// OpenAlAudioOutput at start with pq::setAudioOutput (services.h).
#pragma once
#include <memory>

#include "platform/audio_device.h"

namespace pq {

// Opens the default output device, heard at `volume` (0 to 1) of the
// designed mix; null (and no message) when there is none or it cannot be
// opened: sound is then disabled.
std::unique_ptr<AudioDevice> openOpenAlAudioDevice(float volume = 1.0f);

// The volume is the listener's gain: the master gain times the player's
// level, so 0 silences the mixer's output without stopping a sound.
class OpenAlAudioOutput final : public AudioOutput {
public:
    std::unique_ptr<AudioDevice> open() override { return openOpenAlAudioDevice(volume()); }

protected:
    void applyVolume() override;
};

}  // namespace pq
