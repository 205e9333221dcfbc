/*
 * Writes a file by staging it: the bytes go into a temporary file beside the target, named from
 * the stem "." + name + ".", and that file is synced and then renamed onto the target. A reader of
 * the target therefore sees either the old contents or all of the new ones. The folder is held
 * open as a descriptor and every later step works relative to it. commit replaces the target for
 * good, while commitRevocably swaps names where the file system can, so that revert can put the
 * old file back and settle deletes it. A step that fails before the file is placed removes the
 * temporary file.
 */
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
    // Example: "a/b/c.txt" gives "a/b/", and a bare "c.txt" gives "./".
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string("./") : path.substr(0, slash + 1);
}

std::string baseNameOf(const std::string& path)
{
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

// Reads errno when called, so it must be built before anything else can change errno.
std::string writeErrorText(const std::string& path)
{
    return "can't write " + path + ": " + std::strerror(errno);
}

StagedFile::~StagedFile() { discard(); }

// The moved-from object keeps no descriptor, no temporary name and nothing placed, so its
// destructor's discard touches no file.
StagedFile::StagedFile(StagedFile&& other) noexcept
    : target_(std::move(other.target_)),
      folder_(std::move(other.folder_)),
      name_(std::move(other.name_)),
      temporary_(std::exchange(other.temporary_, std::string())),
      fd_(std::exchange(other.fd_, -1)),
      placed_(std::exchange(other.placed_, Placed::No))
{}

StagedFile& StagedFile::operator=(StagedFile&& other) noexcept
{
    if (this != &other) {
        // Whatever this object was staging is removed before it takes over the other's file.
        discard();
        target_ = std::move(other.target_);
        folder_ = std::move(other.folder_);
        name_ = std::move(other.name_);
        temporary_ = std::exchange(other.temporary_, std::string());
        fd_ = std::exchange(other.fd_, -1);
        placed_ = std::exchange(other.placed_, Placed::No);
    }
    return *this;
}

bool StagedFile::create(const std::string& target, std::string& error)
{
    discard();
    target_ = target;
    // Opened as a directory only; a missing folder or a path that is not a directory fails here,
    // and errno gives the reason in the message.
    const UniqueFd folder(::open(folderOf(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!folder) {
        error = writeErrorText(target);
        return false;
    }
    return createIn(folder.get(), baseNameOf(target), target, error);
}

bool StagedFile::createIn(int folder, const std::string& name, const std::string& shownAs,
                          std::string& error)
{
    discard();
    target_ = shownAs;
    name_ = name;
    // The caller's descriptor is duplicated, so the caller may close its own; a failed duplicate
    // leaves folder_ empty and the creation fails below.
    folder_.reset(::fcntl(folder, F_DUPFD_CLOEXEC, 0));
    // Appended, not "." + string: GCC 12 -O3 warns (-Wrestrict) on that falsely.
    std::string stem = ".";
    stem.append(name).append(".");
    fd_ = folder_ ? createExclusiveFileAt(folder_.get(), stem, temporary_) : -1;
    if (fd_ < 0) {
        temporary_.clear();
        error = writeErrorText(target_);
        return false;
    }
    return true;
}

bool StagedFile::write(std::string_view bytes, std::string& error)
{
    // After a failure or after finish the descriptor is gone, so writing reports EBADF.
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
    // Reads the file back from its start in chunks of up to 4096 bytes and compares each with the
    // expected bytes; an error, a short file or a difference ends the loop.
    char buffer[4096];
    size_t at = 0;
    // Cleared so the message names a cause only when a read really failed.
    errno = 0;
    while (at < bytes.size()) {
        const ssize_t got =
            ::pread(fd_, buffer, std::min(sizeof buffer, bytes.size() - at), off_t(at));
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0 || bytes.substr(at, size_t(got)) != std::string_view(buffer, size_t(got)))
            break;
        at += size_t(got);
    }
    // Length must agree as well as contents: 10 expected bytes in an 11-byte file fail.
    if (at == bytes.size() && st.st_size == off_t(bytes.size())) return true;
    const int saved = errno;
    error = "can't write " + target_ + ": " + std::to_string(bytes.size()) +
            " bytes were written but the file read back differs" +
            (saved != 0 ? std::string(" (") + std::strerror(saved) + ")" : std::string());
    discard();
    return false;
}

bool StagedFile::finish(std::string& error)
{
    if (fd_ < 0) {
        // Both commits start here, so a finish called before a commit makes the commit's own
        // finish succeed.
        if (!temporary_.empty() && placed_ == Placed::No) return true;  // finished before
        errno = EBADF;
        return fail(error);
    }
    // Syncing before the rename keeps a crash from leaving the target's name on missing or partial
    // contents.
    if (::fsync(fd_) != 0) return fail(error);
    // close may also report a write error that came late.
    if (::close(std::exchange(fd_, -1)) != 0) return fail(error);
    return true;
}

bool StagedFile::commit(std::string& error)
{
    if (!finish(error)) return false;
    // Within one folder the rename replaces the target in one step.
    if (::renameat(folder_.get(), temporary_.c_str(), folder_.get(), name_.c_str()) != 0)
        return fail(error);
    // Cleared so that discard does not delete what is now the target.
    temporary_.clear();
    return syncFolder(error);
}

bool StagedFile::commitRevocably(std::string& error)
{
    if (!finish(error)) return false;
    const int folder = folder_.get();
    const char* from = temporary_.c_str();
    const char* to = name_.c_str();
    // A folder put in the target's place since would be swapped in, not refused.
    struct stat st {};
    if (::fstatat(folder, to, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(st.st_mode)) {
        errno = EISDIR;
        return fail(error);
    }
    // The swap is one step: the target gets the new contents and the temporary name keeps the old
    // ones for revert or settle.
    if (::renameat2(folder, from, folder, to, RENAME_EXCHANGE) == 0) {
        placed_ = Placed::Swapped;
        return true;
    }
    // ENOENT: there is no target yet, so the file is created without replacing anything; EINVAL:
    // names cannot be swapped here, so a plain rename replaces the target, which revert cannot
    // undo.
    if (errno == ENOENT && ::renameat2(folder, from, folder, to, RENAME_NOREPLACE) == 0) {
        placed_ = Placed::Created;
    } else if (errno == EINVAL && ::renameat(folder, from, folder, to) == 0) {
        placed_ = Placed::Replaced;
    } else {
        return fail(error);
    }
    // After a create or a replace nothing is left under the temporary name.
    temporary_.clear();
    return true;
}

bool StagedFile::revert(std::string& note)
{
    const int folder = folder_.get();
    bool reverted = true;
    // placed_ is reset first, so a later revert or settle finds nothing to undo.
    switch (std::exchange(placed_, Placed::No)) {
    case Placed::Swapped:
        // Swapping again returns the old contents to the target and the new ones to the temporary
        // name, which discard below deletes.
        reverted =
            ::renameat2(folder, temporary_.c_str(), folder, name_.c_str(), RENAME_EXCHANGE) == 0;
        if (!reverted) {
            note += " " + target_ + " can't be put back: its old contents are beside it in " +
                    temporary_ + ".";
            temporary_.clear();  // kept
        }
        break;
    case Placed::Created:
        reverted = ::unlinkat(folder, name_.c_str(), 0) == 0;
        if (!reverted) note += " " + target_ + " was written and can't be removed.";
        break;
    case Placed::Replaced:
        reverted = false;
        note += " " + target_ + " was replaced for good (its file system can't swap names).";
        break;
    case Placed::No: break;
    }
    // Deletes whatever the temporary name still holds; a cleared name leaves the old contents
    // where they are.
    discard();
    return reverted;
}

bool StagedFile::settle(std::string& error)
{
    // After a swap the old contents sit under the temporary name; deleting them makes the change
    // final.
    if (std::exchange(placed_, Placed::No) == Placed::Swapped)
        ::unlinkat(folder_.get(), std::exchange(temporary_, std::string()).c_str(), 0);
    // The folder is synced whichever way the file was placed, so the new name lasts through a
    // crash.
    return syncFolder(error);
}

// Makes the rename itself durable. File systems that can't sync a folder
// (EINVAL) have nothing more to do.
bool StagedFile::syncFolder(std::string& error)
{
    if (::fsync(folder_.get()) == 0 || errno == EINVAL) return true;
    error = "wrote " + target_ + " but can't sync its folder: " + std::strerror(errno);
    return false;
}

bool StagedFile::fail(std::string& error)
{
    error = writeErrorText(target_);
    // Saved around discard, whose close and unlink may change errno, so callers can still read the
    // cause after the false return.
    const int saved = errno;
    discard();
    errno = saved;
    return false;
}

void StagedFile::discard()
{
    if (fd_ >= 0) ::close(std::exchange(fd_, -1));
    if (!temporary_.empty())
        ::unlinkat(folder_.get(), std::exchange(temporary_, std::string()).c_str(), 0);
}

// Returns the error text, or an empty string on success; each step runs only when the one before
// succeeded, and a failed step has already removed the temporary file.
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
