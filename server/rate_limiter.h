// At most `limit` registrations per client address in any 60 seconds (a
// sliding window). limit 0 allows everything. The table of addresses is
// bounded: stale addresses are dropped when it fills, and while it is full
// of active ones a new address is refused rather than the table grown.
// Thread-safe. Each server process keeps its own table.
#pragma once
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <unordered_map>

namespace ranking {

class RateLimiter {
public:
    static constexpr int64_t kWindowMs = 60000;

    explicit RateLimiter(int limit, size_t maxAddresses = 100000);

    // Counts one registration of `address` at nowMs when the window has room
    // for it; false (and nothing counted) when it has not.
    bool allow(const std::string& address, int64_t nowMs);

private:
    void dropStale(int64_t nowMs);

    const size_t limit_;
    const size_t maxAddresses_;
    std::mutex mutex_;
    std::unordered_map<std::string, std::deque<int64_t>> recent_;  // times within the window
};

}  // namespace ranking
