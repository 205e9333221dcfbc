/*
 * Turns per-value counts into running totals and answers rank questions by binary search over the
 * values, best first.
 */
#include "server/rank_counter.h"

#include <algorithm>

namespace ranking {

RankCounter::RankCounter(const std::vector<ValueCount>& bestFirst)
{
    int64_t sum = 0;
    for (const ValueCount& c : bestFirst) {
        sum += c.entries;
        values_.push_back(c.scoreValue);
        // For counts 900:2, 800:1 and 700:3 the totals are 2, 3 and 6, so atLeast(800) is 3.
        cumulative_.push_back(sum);
    }
}

int64_t RankCounter::atLeast(uint32_t scoreValue) const
{
    // The values at least as good form a prefix of the list.
    const auto end = std::partition_point(values_.begin(), values_.end(),
                                          [scoreValue](uint32_t v) { return v >= scoreValue; });
    return end == values_.begin() ? 0 : cumulative_[size_t(end - values_.begin()) - 1];
}

int64_t RankCounter::rankFor(uint32_t scoreValue, std::optional<uint32_t> ownValue) const
{
    const bool ownCounted = ownValue && *ownValue >= scoreValue;
    // With those counts, a new 800 from an identity holding 900 ranks 1 + 3 - 1 = 3.
    return 1 + atLeast(scoreValue) - (ownCounted ? 1 : 0);
}

}  // namespace ranking
