// Where the ranking lives: one interface, two back ends (SQLite embedded,
// PostgreSQL shared by several server processes), the same schema and the
// same test suite (tests/server/store_suite.h).
//
// Contract, for every back end:
// - Each identity has at most one entry. registerBest changes data in one
//   statement: it creates the identity's entry, or replaces name, time and
//   registration time only when the new value is strictly better; an equal or
//   worse value changes nothing (the name neither).
// - Ranks follow ranking_entry.h's order and are 1, 2, 3, ... without gaps.
// - Every method may be called from many threads at once; each call uses one
//   connection of the store's own pool for its whole duration.
// - Failures of the database throw StoreError; nothing is half written.
#pragma once
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <vector>

#include "server/ranking_entry.h"

namespace ranking {

class StoreError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class RankingStore {
public:
    virtual ~RankingStore() = default;

    virtual RegisterResult registerBest(const Registration& registration) = 0;
    // The best `limit` entries, best first, with their ranks.
    virtual std::vector<Entry> top(int limit) = 0;
    // One entry with its rank, or nullopt when there is no such id.
    virtual std::optional<Entry> entry(int64_t id) = 0;
    // The id of the identity's entry, if it has one.
    virtual std::optional<int64_t> entryOf(Identity identity) = 0;
    // The number of entries of each value held, best value first. A time
    // has at most one value per millisecond below a minute, so this stays
    // short however many entries there are (rank_counter.h ranks by it).
    virtual std::vector<ValueCount> valueCounts() = 0;
    virtual int64_t count() = 0;
    // Marks an entry verified when it still holds `scoreValue`; false when it
    // does not (gone, or improved since). Replays of rounds call this.
    virtual bool markVerified(int64_t id, uint32_t scoreValue) = 0;
};

}  // namespace ranking
