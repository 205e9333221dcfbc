#include "server/page_cache.h"

namespace ranking {

PageCache::PageCache(Builder build, std::function<int64_t()> nowMs, int64_t maxAgeMs)
    : build_(std::move(build)), nowMs_(std::move(nowMs)), maxAgeMs_(maxAgeMs)
{}

std::shared_ptr<const RankingSnapshot> PageCache::held()
{
    std::lock_guard lock(heldMutex_);
    return snapshot_;
}

bool PageCache::fresh(const RankingSnapshot& snapshot)
{
    return !stale_ && nowMs_() - snapshot.builtAtMs < maxAgeMs_;
}

std::shared_ptr<const RankingSnapshot> PageCache::current()
{
    std::shared_ptr<const RankingSnapshot> snapshot = held();
    if (snapshot && fresh(*snapshot)) return snapshot;
    // An old copy may serve while another thread renders; none at all may not.
    std::unique_lock building(buildMutex_, std::defer_lock);
    if (snapshot && !stale_) {
        if (!building.try_lock()) return snapshot;
    } else {
        building.lock();
    }
    snapshot = held();
    if (snapshot && fresh(*snapshot)) return snapshot;
    stale_ = false;  // a registration after this point marks the new copy stale again
    const int64_t started = nowMs_();
    std::shared_ptr<RankingSnapshot> built;
    try {
        built = std::make_shared<RankingSnapshot>(build_());
    } catch (...) {
        stale_ = true;
        throw;
    }
    built->builtAtMs = started;
    std::lock_guard lock(heldMutex_);
    snapshot_ = built;
    return built;
}

}  // namespace ranking
