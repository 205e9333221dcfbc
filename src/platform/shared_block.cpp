/*
 * Backs SharedBlock with an ordinary file used through its descriptor. create makes or takes over
 * the file, sizes it to whole pages and reserves its storage; open takes a file that already
 * exists. Both end in attach, which records the descriptor, the state and the size read from
 * fstat. view maps the file lazily and unview or close unmaps it, while readWords uses pread so a
 * process that only looks needs no mapping. A failed create or open leaves the object closed.
 */
#include "platform/shared_block.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace pq {

namespace {

// Only a regular file of this user counts as a block.
bool ownRegularFile(int fd, struct stat& st)
{
    // Refuses a file of another user or anything other than a regular file found at the path.
    return ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::getuid();
}

// Gives every byte its storage now: a page the file system could not back
// later would end the process with SIGBUS at its first touch through the
// mapping.
bool reserve(int fd, off_t size)
{
    int result = 0;
    // posix_fallocate is retried while a signal interrupts it.
    do {
        result = ::posix_fallocate(fd, 0, size);
    } while (result == EINTR);
    // posix_fallocate returns its error instead of setting errno; copying it in lets callers read
    // errno as for any other failure.
    errno = result;
    return result == 0;
}

// Closes the descriptor keeping errno, which tells why the block failed.
bool fail(int fd)
{
    const int cause = errno;
    if (fd >= 0) ::close(fd);
    errno = cause;
    return false;
}

}  // namespace

size_t SharedBlock::pageSize()
{
    const long page = ::sysconf(_SC_PAGESIZE);
    // sysconf gives -1 when it cannot tell, and 4096 keeps sizes usable.
    return page > 0 ? static_cast<size_t>(page) : 4096;
}

bool SharedBlock::create(const std::string& folder, const std::string& name, int pages, bool fresh)
{
    close();
    if (folder.empty() || pages <= 0) return false;
    const std::string path = folder + "/" + name;
    // O_EXCL decides who made the file, and O_NOFOLLOW refuses a symbolic link as the last path
    // component.
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    int state = kCreated;
    if (fd < 0) {
        // The file exists already: open it as it is; with fresh it counts as made here, so it is
        // emptied below.
        fd = ::open(path.c_str(), O_RDWR | O_NOFOLLOW | O_CLOEXEC);
        state = fresh ? kCreated : kAttached;
    }
    struct stat st {};
    if (fd < 0) return false;
    if (!ownRegularFile(fd, st)) {
        errno = EPERM;
        return fail(fd);
    }
    // Example: three pages of 4096 bytes give 12288 bytes.
    const off_t size = static_cast<off_t>(pageSize()) * pages;
    // Emptying first zeroes whatever a former owner left.
    if ((state == kCreated && ::ftruncate(fd, 0) != 0) || ::ftruncate(fd, size) != 0)
        return fail(fd);
    if (!reserve(fd, size)) return fail(fd);
    return attach(fd, state);
}

bool SharedBlock::open(const std::string& folder, const std::string& name)
{
    close();
    if (folder.empty()) return false;
    const std::string path = folder + "/" + name;
    const int fd = ::open(path.c_str(), O_RDWR | O_NOFOLLOW | O_CLOEXEC);
    struct stat st {};
    if (fd < 0 || !ownRegularFile(fd, st) ||
        st.st_size < static_cast<off_t>(sizeof(uint32_t) * 2)) {
        if (fd >= 0) ::close(fd);
        return false;
    }
    return attach(fd, kAttached);
}

bool SharedBlock::attach(int fd, int state)
{
    struct stat st {};
    // The size is read back, so a block found by open gets the size its maker gave it.
    if (::fstat(fd, &st) != 0) {
        ::close(fd);
        return false;
    }
    fd_ = fd;
    state_ = state;
    size_ = static_cast<size_t>(st.st_size);
    return true;
}

bool SharedBlock::readWords(uint32_t* words, size_t count) const
{
    const size_t bytes = count * sizeof(uint32_t);
    if (fd_ < 0 || bytes > size_) return false;
    ssize_t got = -1;
    do {
        got = ::pread(fd_, words, bytes, 0);
    } while (got < 0 && errno == EINTR);
    return got == static_cast<ssize_t>(bytes);
}

uint32_t* SharedBlock::view()
{
    // Mapped once and then reused; after a failed map the next call tries again.
    if (!view_ && fd_ >= 0 && size_ > 0) {
        void* p = ::mmap(nullptr, size_, PROT_READ | PROT_WRITE, MAP_SHARED, fd_, 0);
        view_ = p == MAP_FAILED ? nullptr : p;
    }
    return static_cast<uint32_t*>(view_);
}

void SharedBlock::unview()
{
    if (view_) ::munmap(view_, size_);
    view_ = nullptr;
}

bool SharedBlock::close()
{
    // A closed block makes this a no-op, so the destructor may call it after an explicit close.
    if (state_ == kClosed) return false;
    unview();
    ::close(fd_);
    fd_ = -1;
    size_ = 0;
    state_ = kClosed;
    return true;
}

}  // namespace pq
