// The values the ranking keeps and hands out. An identity is the stamp pair
// of a player record; it is never shown, only the entry id is.
#pragma once
#include <cstdint>
#include <string>

namespace ranking {

struct Identity {
    uint32_t stampTick = 0;
    uint32_t stampTime = 0;
    bool operator==(const Identity&) const = default;
};

// A checked registration: every field already passed the checks of
// submission.h and player_name.h.
struct Registration {
    Identity identity;
    std::string name;            // UTF-8, 1 to 16 characters
    std::string scoreText;       // as the game prints it ("12.34")
    uint32_t scoreValue = 0;     // larger is better (the game's complement of the time)
    int64_t registeredAtMs = 0;  // Unix time in milliseconds
};

// One row of the ranking. Order: larger scoreValue first; equal values by the
// earlier registeredAtMs; then by the smaller id, so a rank never depends on
// the order rows come back in.
struct Entry {
    int64_t id = 0;
    int64_t rank = 0;  // 1 for the best; every entry has its own rank
    std::string name;
    std::string scoreText;
    uint32_t scoreValue = 0;
    int64_t registeredAtMs = 0;
    bool verified = false;  // a replay of the round reproduced the value
};

// How many entries hold one value.
struct ValueCount {
    uint32_t scoreValue = 0;
    int64_t entries = 0;
    bool operator==(const ValueCount&) const = default;
};

struct RegisterResult {
    int64_t id = 0;         // the identity's entry
    bool improved = false;  // false: the entry already held an equal or better time, unchanged
};

}  // namespace ranking
