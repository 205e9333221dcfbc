/*
 * Runs tasks on a fixed set of worker threads, fed from a deque limited to capacity entries. When
 * the deque is full or the queue is stopping, enqueue runs the task on the caller's thread. During
 * that call it sets a thread-local flag, which shedding() reports. Workers wait on a condition
 * variable. After shutdown they finish the remaining tasks and leave once the deque is empty; the
 * destructor calls shutdown, which joins them.
 */
#include "server/bounded_task_queue.h"

namespace ranking {

namespace {
thread_local bool tShedding = false;
}

BoundedTaskQueue::BoundedTaskQueue(int workers, int capacity) : capacity_(size_t(capacity))
{
    for (int i = 0; i < workers; ++i) threads_.emplace_back([this] { work(); });
}

BoundedTaskQueue::~BoundedTaskQueue() { shutdown(); }

bool BoundedTaskQueue::shedding() { return tShedding; }

void BoundedTaskQueue::enqueue(std::function<void()> task)
{
    {
        std::lock_guard lock(mutex_);
        // With a capacity of 0, every task runs inline.
        if (!stopping_ && tasks_.size() < capacity_) {
            tasks_.push_back(std::move(task));
            ready_.notify_one();
            return;
        }
    }
    tShedding = true;
    task();
    tShedding = false;
}

void BoundedTaskQueue::shutdown()
{
    {
        std::lock_guard lock(mutex_);
        // A repeated call after the join returns here.
        if (stopping_ && threads_.empty()) return;
        stopping_ = true;
    }
    ready_.notify_all();
    for (std::thread& t : threads_) t.join();
    threads_.clear();
}

void BoundedTaskQueue::work()
{
    for (;;) {
        std::function<void()> task;
        {
            std::unique_lock lock(mutex_);
            ready_.wait(lock, [this] { return stopping_ || !tasks_.empty(); });
            // Tasks queued before stopping still run; a worker leaves only when stopping is set
            // and the deque is empty.
            if (tasks_.empty()) return;  // stopping, and nothing left to serve
            task = std::move(tasks_.front());
            tasks_.pop_front();
        }
        // The task runs outside the lock, so other workers and enqueue are not held up.
        task();
    }
}

}  // namespace ranking
