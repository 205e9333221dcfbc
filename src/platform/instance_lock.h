// A per-user lock that marks the first running copy of the program, standing
// in for a named mutex. It is an advisory lock on a file of the user's
// runtime folder: the system drops it when its process ends in any way, a
// kill -9 included, so a crash never blocks the next start.
#pragma once
#include <string>

namespace pq {

class InstanceLock {
public:
    enum class Result { Owned, HeldElsewhere, Failed };

    InstanceLock() = default;
    ~InstanceLock() { release(); }
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    // Takes the lock named `name` in `folder` without waiting. Owned: this
    // process holds it until release() or its end. HeldElsewhere: another
    // live process holds it. Failed: the lock file cannot be made or opened
    // (a link or another user's file under that name is never opened).
    Result acquire(const std::string& folder, const std::string& name);

    bool owned() const { return fd_ >= 0 && owned_; }

    // Drops the lock and closes the file; the file itself stays for the next start.
    void release();

private:
    int fd_ = -1;
    bool owned_ = false;
};

}  // namespace pq
