/*
 * Makes per-process temporary files by exclusive creation under random names, writes them through
 * descriptors that refuse links, and sweeps up leftovers whose owning process is gone.
 * createTempFile() builds the stem prefix + pid + '-', checks the length and passes through
 * createExclusiveFile() to the retry loop in createExclusiveFileAt(). It then closes the
 * descriptor and returns only the path, which overwriteFile() reopens later without O_CREAT.
 * removeDeadProcessFiles() depends on the same name pattern, which ownerPid() parses back.
 */
#include "platform/temp_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <random>

namespace pq {

namespace {

constexpr int kCreateAttempts = 100;
constexpr size_t kSuffixLength = 6;

std::string randomSuffix()
{
    static constexpr char kAlphabet[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    std::random_device device;
    std::string suffix;
    for (size_t i = 0; i < kSuffixLength; ++i)
        suffix += kAlphabet[device() % (sizeof kAlphabet - 1)];
    return suffix;
}

// The process id of a name prefix + digits + '-' + suffix; 0 for other names.
pid_t ownerPid(const char* name, const char* prefix)
{
    const size_t prefixLength = std::strlen(prefix);
    if (std::strncmp(name, prefix, prefixLength) != 0) return 0;
    const char* digits = name + prefixLength;
    long long pid = 0;
    const char* p = digits;
    // At most 10 digits are read, so the value cannot overflow a long long; with prefix "pq",
    // "pq1234-abc123" yields 1234.
    for (; *p >= '0' && *p <= '9' && p - digits < 10; ++p) pid = pid * 10 + (*p - '0');
    // Rejects a name with no digits, no '-' right after them, a suffix of another length, or a pid
    // that is 0 or beyond the 32-bit range.
    if (p == digits || *p != '-' || std::strlen(p + 1) != kSuffixLength || pid <= 0 ||
        pid > 0x7FFFFFFF)
        return 0;
    return static_cast<pid_t>(pid);
}

// Signal 0 only probes; EPERM means the process exists under another user, so only ESRCH counts as
// gone.
bool processRuns(pid_t pid) { return ::kill(pid, 0) == 0 || errno != ESRCH; }

}  // namespace

std::string tempDirectory()
{
    const char* env = std::getenv("TMPDIR");
    std::string dir = (env && *env) ? env : "/tmp";
    if (dir.back() != '/') dir += '/';
    // A directory of kTempPathMax characters or more yields an empty string, which
    // createTempFile() refuses with ENAMETOOLONG.
    return dir.size() < kTempPathMax ? dir : std::string();
}

int createExclusiveFileAt(int dirFd, const std::string& stem, std::string& name)
{
    for (int attempt = 0; attempt < kCreateAttempts; ++attempt) {
        name = stem + randomSuffix();
        const int fd =
            ::openat(dirFd, name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        // Only a name collision is retried; any other failure returns at once with errno from
        // openat.
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;  // errno is still EEXIST
}

int createExclusiveFile(const std::string& dir, const std::string& stem, std::string& path)
{
    // With AT_FDCWD a relative dir is taken from the working folder, and `path` receives dir +
    // stem + suffix.
    return createExclusiveFileAt(AT_FDCWD, dir + stem, path);
}

std::string createTempFile(const std::string& dir, const char* prefix)
{
    if (dir.empty()) {
        errno = ENAMETOOLONG;
        return {};
    }
    const std::string stem = prefix + std::to_string(::getpid()) + '-';
    // For example "/tmp/" (5) + "pq1234-" (7) + 6 makes 18; a total of exactly kTempPathMax is
    // still accepted.
    if (dir.size() + stem.size() + kSuffixLength > kTempPathMax) {
        errno = ENAMETOOLONG;
        return {};
    }
    std::string path;
    const int fd = createExclusiveFile(dir, stem, path);
    if (fd < 0) return {};
    ::close(fd);
    return path;
}

bool writeAll(int fd, const uint8_t* data, size_t size)
{
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            // An interrupted write is retried from the same place; partial writes advance the
            // pointer below.
            if (errno == EINTR) continue;
            return false;
        }
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

bool overwriteFile(const std::string& path, const uint8_t* data, size_t size)
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_TRUNC | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return false;
    const bool written = writeAll(fd, data, size);
    // Saved because close() may change errno, so a write failure is reported with the write's own
    // error.
    const int writeErrno = errno;
    const bool closed = ::close(fd) == 0;
    if (!written) errno = writeErrno;
    return written && closed;
}

bool removeFile(const std::string& path) { return ::unlink(path.c_str()) == 0; }

int removeDeadProcessFiles(const std::string& dir, const char* prefix)
{
    if (dir.empty()) return 0;
    const int dirFd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd < 0) return 0;
    DIR* listing = ::fdopendir(dirFd);
    if (!listing) {
        ::close(dirFd);
        return 0;
    }
    int removed = 0;
    const pid_t self = ::getpid();
    while (const dirent* entry = ::readdir(listing)) {
        const pid_t pid = ownerPid(entry->d_name, prefix);
        struct stat st {};
        // The cheap name checks run first and the process probe last; files of this process,
        // links, non-regular files and files of other users are skipped.
        if (pid == 0 || pid == self ||
            ::fstatat(dirFd, entry->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0 ||
            !S_ISREG(st.st_mode) || st.st_uid != ::getuid() || processRuns(pid))
            continue;
        // The result of the comparison adds 1 for each successful unlink.
        removed += ::unlinkat(dirFd, entry->d_name, 0) == 0;
    }
    ::closedir(listing);  // closes dirFd too
    return removed;
}

}  // namespace pq
