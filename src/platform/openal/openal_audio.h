// The real audio device over OpenAL Soft. Programs install it at start with
// pq::setAudioDeviceFactory(pq::openOpenAlAudioDevice).
#pragma once
#include <memory>

#include "platform/audio_device.h"

namespace pq {

// Opens the default output device; null (and no message) when there is none
// or it cannot be opened: sound is then disabled.
std::unique_ptr<AudioDevice> openOpenAlAudioDevice();

}  // namespace pq
