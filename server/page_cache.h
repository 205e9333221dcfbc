// The top-100 table and the ranking page, rendered once and shared by every
// request of this process. A copy is used for at most maxAge (1 s), so
// several processes on one database disagree for at most that long; a
// registration that changed the ranking here marks it stale at once. While
// one thread renders a new copy the others keep serving the old one.
#pragma once
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "server/rank_counter.h"
#include "server/ranking_entry.h"

namespace ranking {

struct RankingSnapshot {
    std::vector<Entry> rows;
    RankCounter ranks;  // every entry, counted by value
    std::string table;  // the table alone, for the submit page
    std::string page;   // the whole ranking page
    int64_t builtAtMs = 0;
};

class PageCache {
public:
    using Builder = std::function<RankingSnapshot()>;

    PageCache(Builder build, std::function<int64_t()> nowMs, int64_t maxAgeMs = 1000);

    // A copy at most maxAge old (the first call, and a call after
    // invalidate(), wait for a fresh one). Throws what the builder throws.
    std::shared_ptr<const RankingSnapshot> current();
    void invalidate() { stale_ = true; }

private:
    std::shared_ptr<const RankingSnapshot> held();
    bool fresh(const RankingSnapshot& snapshot);

    const Builder build_;
    const std::function<int64_t()> nowMs_;
    const int64_t maxAgeMs_;
    std::mutex heldMutex_;
    std::shared_ptr<const RankingSnapshot> snapshot_;
    std::mutex buildMutex_;
    std::atomic<bool> stale_{false};
};

}  // namespace ranking
