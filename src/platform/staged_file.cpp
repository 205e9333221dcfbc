#include "platform/staged_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <utility>

#include "platform/temp_files.h"

namespace pq {

namespace {

// The folder part of a path, ending in '/' ("./" for a bare name).
std::string folderOf(const std::string& path)
{
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string("./") : path.substr(0, slash + 1);
}

std::string baseNameOf(const std::string& path)
{
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Makes the rename itself durable. File systems that can't sync a folder
// (EINVAL) have nothing more to do.
bool syncFolder(const std::string& folder)
{
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool synced = ::fsync(fd) == 0 || errno == EINVAL;
    const int syncErrno = errno;
    ::close(fd);
    errno = syncErrno;
    return synced;
}

}  // namespace

std::string writeErrorText(const std::string& path)
{
    return "can't write " + path + ": " + std::strerror(errno);
}

StagedFile::~StagedFile() { discard(); }

StagedFile::StagedFile(StagedFile&& other) noexcept
    : target_(std::move(other.target_)),
      temporary_(std::exchange(other.temporary_, std::string())),
      fd_(std::exchange(other.fd_, -1))
{}

StagedFile& StagedFile::operator=(StagedFile&& other) noexcept
{
    if (this != &other) {
        discard();
        target_ = std::move(other.target_);
        temporary_ = std::exchange(other.temporary_, std::string());
        fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
}

bool StagedFile::create(const std::string& target, std::string& error)
{
    discard();
    target_ = target;
    // Appended, not "." + string: GCC 12 -O3 warns (-Wrestrict) on that falsely.
    std::string stem = ".";
    stem.append(baseNameOf(target)).append(".");
    fd_ = createExclusiveFile(folderOf(target), stem, temporary_);
    if (fd_ < 0) {
        temporary_.clear();
        error = writeErrorText(target);
        return false;
    }
    return true;
}

bool StagedFile::write(std::string_view bytes, std::string& error)
{
    if (fd_ < 0) {
        errno = EBADF;
        return fail(error);
    }
    if (!writeAll(fd_, reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()))
        return fail(error);
    return true;
}

bool StagedFile::holds(std::string_view bytes, std::string& error)
{
    struct stat st {};
    if (fd_ < 0 || ::fstat(fd_, &st) != 0) return fail(error);
    char buffer[4096];
    size_t at = 0;
    errno = 0;
    while (at < bytes.size()) {
        const ssize_t got =
            ::pread(fd_, buffer, std::min(sizeof buffer, bytes.size() - at), off_t(at));
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0 || bytes.substr(at, size_t(got)) != std::string_view(buffer, size_t(got)))
            break;
        at += size_t(got);
    }
    if (at == bytes.size() && st.st_size == off_t(bytes.size())) return true;
    const int saved = errno;
    error = "can't write " + target_ + ": " + std::to_string(bytes.size()) +
            " bytes were written but the file read back differs" +
            (saved != 0 ? std::string(" (") + std::strerror(saved) + ")" : std::string());
    discard();
    return false;
}

bool StagedFile::commit(std::string& error)
{
    if (fd_ < 0) {
        errno = EBADF;
        return fail(error);
    }
    if (::fsync(fd_) != 0) return fail(error);
    const int fd = std::exchange(fd_, -1);
    if (::close(fd) != 0) return fail(error);
    if (::rename(temporary_.c_str(), target_.c_str()) != 0) return fail(error);
    temporary_.clear();
    if (!syncFolder(folderOf(target_))) {
        error = "wrote " + target_ + " but can't sync its folder: " + std::strerror(errno);
        return false;
    }
    return true;
}

bool StagedFile::fail(std::string& error)
{
    error = writeErrorText(target_);
    const int saved = errno;
    discard();
    errno = saved;
    return false;
}

void StagedFile::discard()
{
    if (fd_ >= 0) ::close(std::exchange(fd_, -1));
    if (!temporary_.empty()) ::unlink(std::exchange(temporary_, std::string()).c_str());
}

std::string replaceFileWhole(const std::string& path, std::string_view bytes)
{
    StagedFile file;
    std::string error;
    if (!file.create(path, error) || !file.write(bytes, error) || !file.holds(bytes, error) ||
        !file.commit(error))
        return error;
    return {};
}

}  // namespace pq
