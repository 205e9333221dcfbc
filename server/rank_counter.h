// Ranks a time among the entries as counted by value
// (RankingStore::valueCounts), without asking the database: the submit page
// shows the rank a time would take from the same copy as its table.
#pragma once
#include <cstdint>
#include <optional>
#include <vector>

#include "server/ranking_entry.h"

namespace ranking {

class RankCounter {
public:
    RankCounter() = default;
    // `bestFirst`: distinct values, best (largest) first.
    explicit RankCounter(const std::vector<ValueCount>& bestFirst);

    // Entries whose value equals or beats scoreValue.
    int64_t atLeast(uint32_t scoreValue) const;
    int64_t total() const { return cumulative_.empty() ? 0 : cumulative_.back(); }
    // The rank a registration of scoreValue takes now: behind every entry as
    // good or better (those were registered earlier), the identity's own
    // entry (of value ownValue, when it has one) not counted.
    int64_t rankFor(uint32_t scoreValue, std::optional<uint32_t> ownValue) const;

private:
    std::vector<uint32_t> values_;     // best first
    std::vector<int64_t> cumulative_;  // entries with a value of values_[i] or better
};

}  // namespace ranking
