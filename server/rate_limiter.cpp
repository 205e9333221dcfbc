/*
 * Keeps, for each address, the times of its counted registrations inside the window. allow trims
 * and checks them under the mutex. When the table is full, dropStale first erases addresses whose
 * newest time has already left the window.
 */
#include "server/rate_limiter.h"

namespace ranking {

RateLimiter::RateLimiter(int limit, size_t maxAddresses)
    : limit_(size_t(limit)), maxAddresses_(maxAddresses)
{}

void RateLimiter::dropStale(int64_t nowMs)
{
    for (auto it = recent_.begin(); it != recent_.end();) {
        if (it->second.empty() || nowMs - it->second.back() >= kWindowMs)
            it = recent_.erase(it);
        else
            ++it;
    }
}

bool RateLimiter::allow(const std::string& address, int64_t nowMs)
{
    if (limit_ == 0) return true;
    std::lock_guard lock(mutex_);
    auto it = recent_.find(address);
    if (it == recent_.end()) {
        if (recent_.size() >= maxAddresses_) dropStale(nowMs);
        // Still full after dropping means every address is active, so a new address is refused
        // instead of the table growing.
        if (recent_.size() >= maxAddresses_) return false;
        it = recent_.emplace(address, std::deque<int64_t>{}).first;
    }
    std::deque<int64_t>& times = it->second;
    while (!times.empty() && nowMs - times.front() >= kWindowMs) times.pop_front();
    if (times.size() >= limit_) return false;
    times.push_back(nowMs);
    return true;
}

}  // namespace ranking
