// The time of a won round as the game reports it: the value is the
// complement of the elapsed milliseconds (so larger ranks higher), the text
// is seconds and hundredths ("12.34", the thousandth cut off).
#pragma once
#include <cstdint>
#include <string>

namespace ranking {

inline constexpr uint32_t elapsedMsOf(uint32_t scoreValue) { return 0xFFFFFFFFu - scoreValue; }
inline constexpr uint32_t scoreValueOf(uint32_t elapsedMs) { return 0xFFFFFFFFu - elapsedMs; }

// The text the game prints for scoreValue.
std::string gameScoreText(uint32_t scoreValue);

}  // namespace ranking
