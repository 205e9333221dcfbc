// The server's workers: a fixed number of threads and a queue of at most
// `capacity` waiting connections. A connection that finds the queue full is
// not queued: its task runs at once on the accepting thread with shedding()
// true, which makes the front answer 503 and close instead of serving it.
#pragma once
#include <httplib.h>

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace ranking {

class BoundedTaskQueue : public httplib::TaskQueue {
public:
    BoundedTaskQueue(int workers, int capacity);
    ~BoundedTaskQueue() override;

    void enqueue(std::function<void()> task) override;
    void shutdown() override;

    // True while a task runs only to be turned away.
    static bool shedding();

private:
    void work();

    const size_t capacity_;
    std::mutex mutex_;
    std::condition_variable ready_;
    std::deque<std::function<void()>> tasks_;
    std::vector<std::thread> threads_;
    bool stopping_ = false;
};

}  // namespace ranking
