// The few milliseconds a stopped sound ends with. Cut off mid-wave, a sound
// jumps to silence from wherever its wave was and the speaker clicks; played
// on from the same sample and faded to silence, it ends without a click.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/audio_device.h"

namespace pq {

// How long the fade lasts.
inline constexpr uint32_t kFadeOutMs = 4;

// The samples of `format` (PCM, 8-bit unsigned or 16-bit signed) that follow
// frame `from` of `samples`, for kFadeOutMs, with their level falling
// linearly to silence. A looping sound goes on from its start; one played
// once is silent past its end. Empty for other formats.
std::vector<uint8_t> fadeOutFrom(const AudioFormat& format, const std::vector<uint8_t>& samples,
                                 size_t from, bool looping);

}  // namespace pq
