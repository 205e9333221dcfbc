/*
 * Takes the lock by opening the file and putting a non-blocking exclusive flock on it; the
 * descriptor stays open as long as the lock is held, and release closes it to give the lock up.
 */
#include "platform/instance_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace pq {

InstanceLock::Result InstanceLock::acquire(const std::string& folder, const std::string& name)
{
    // Dropping an earlier lock first keeps a repeated acquire from leaving a descriptor open.
    release();
    if (folder.empty()) return Result::Failed;
    const std::string path = folder + "/" + name;
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) return Result::Failed;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::getuid()) {
        ::close(fd);
        return Result::Failed;
    }
    int locked = -1;
    do {
        locked = ::flock(fd, LOCK_EX | LOCK_NB);
    } while (locked != 0 && errno == EINTR);
    if (locked != 0) {
        const bool busy = errno == EWOULDBLOCK;
        ::close(fd);
        return busy ? Result::HeldElsewhere : Result::Failed;
    }
    fd_ = fd;
    owned_ = true;
    return Result::Owned;
}

void InstanceLock::release()
{
    if (fd_ < 0) return;
    ::close(fd_);  // closing the last descriptor drops the lock
    fd_ = -1;
    owned_ = false;
}

}  // namespace pq
