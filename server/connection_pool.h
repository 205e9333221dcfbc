// A bounded pool of database connections, one lent to a thread per call.
// Connections are opened on demand up to `capacity`; a caller that finds all
// of them lent waits. A connection whose use threw is dropped, not reused,
// so a broken link to the database heals on the next call.
#pragma once
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace ranking {

template<class Connection> class ConnectionPool {
public:
    using Opener = std::function<std::unique_ptr<Connection>()>;

    ConnectionPool(int capacity, Opener open) : capacity_(capacity), open_(std::move(open)) {}

    // Runs work(connection) on a lent connection and returns its result.
    template<class Work> auto with(Work&& work)
    {
        Lease lease(*this);
        auto result = work(*lease.connection);
        lease.keep = true;
        return result;
    }

private:
    struct Lease {
        explicit Lease(ConnectionPool& pool) : pool(pool), connection(pool.take()) {}
        ~Lease() { pool.give(std::move(connection), keep); }
        ConnectionPool& pool;
        std::unique_ptr<Connection> connection;
        bool keep = false;
    };

    std::unique_ptr<Connection> take()
    {
        std::unique_lock lock(mutex_);
        returned_.wait(lock, [this] { return !idle_.empty() || opened_ < capacity_; });
        if (!idle_.empty()) {
            std::unique_ptr<Connection> connection = std::move(idle_.back());
            idle_.pop_back();
            return connection;
        }
        ++opened_;
        lock.unlock();
        try {
            return open_();
        } catch (...) {
            lock.lock();
            --opened_;
            returned_.notify_one();
            throw;
        }
    }

    // A dropped connection closes when `connection` goes, after the lock.
    void give(std::unique_ptr<Connection> connection, bool keep)
    {
        std::lock_guard lock(mutex_);
        if (keep)
            idle_.push_back(std::move(connection));
        else
            --opened_;
        returned_.notify_one();
    }

    const int capacity_;
    const Opener open_;
    std::mutex mutex_;
    std::condition_variable returned_;
    std::vector<std::unique_ptr<Connection>> idle_;
    int opened_ = 0;
};

}  // namespace ranking
