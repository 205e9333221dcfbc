/*
 * Resolves a path one name at a time with a Walk that holds the folder reached so far (at_) and a
 * deque of names still to go. Each step opens the next name relative to at_ without following
 * links: a folder becomes the new at_, and a link owned by the effective user or root has its text
 * read and its names put in front of the rest. The last name ends the walk in finish(), which
 * fills PathEnd. Links inside a procfs folder are not read but left to the kernel.
 */
#include "platform/trusted_path.h"

#include <fcntl.h>
#include <linux/magic.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <deque>
#include <utility>
#include <vector>

namespace pq {

namespace {

constexpr int kMaxLinks = 40;  // as many as the kernel follows in one path

// The names of a path, without empty ones and ".".
std::vector<std::string> namesOf(const std::string& path)
{
    std::vector<std::string> names;
    for (size_t at = 0; at <= path.size();) {
        const size_t slash = std::min(path.find('/', at), path.size());
        std::string name = path.substr(at, slash - at);
        if (!name.empty() && name != ".") names.push_back(std::move(name));
        at = slash + 1;
    }
    return names;
}

bool trustedOwner(uid_t owner) { return owner == ::geteuid() || owner == 0; }

bool isKernelFolder(int folder)
{
    struct statfs fs {};
    return ::fstatfs(folder, &fs) == 0 && fs.f_type == PROC_SUPER_MAGIC;
}

bool readLink(int link, std::string& text)
{
    char buffer[4096];
    // An empty name with an O_PATH descriptor of the link itself reads that link's text.
    const ssize_t n = ::readlinkat(link, "", buffer, sizeof buffer);
    if (n < 0) return false;
    // A full buffer may mean the text was cut off, so it is refused rather than used.
    if (static_cast<size_t>(n) == sizeof buffer) {
        errno = ENAMETOOLONG;
        return false;
    }
    text.assign(buffer, static_cast<size_t>(n));
    return true;
}

bool failed(std::string& error, const std::string& name, const char* why)
{
    error = name + ": " + why;
    return false;
}

class Walk {
public:
    Walk(const std::string& path, PathEnd& end, std::string& error) : end_(end), error_(error)
    {
        enter(path);
    }

    bool run()
    {
        while (!names_.empty()) {
            const std::string name = std::move(names_.front());
            names_.pop_front();
            if (!step(name)) return false;
            if (done_) return true;
        }
        // enter() always leaves a name, and the last one either finishes, fails or adds more, so
        // done_ is the outcome.
        return done_;
    }

private:
    // Goes on with the names of `path`, from the root when it starts with '/'.
    void enter(const std::string& path)
    {
        const bool fromRoot = path.starts_with('/');
        // A relative text keeps at_, which is still the folder holding the link, so it resolves
        // from there; only the first call opens ".". A failed open leaves at_ empty, and the next
        // step reports it.
        if (fromRoot || !at_)
            at_.reset(::open(fromRoot ? "/" : ".", O_PATH | O_DIRECTORY | O_CLOEXEC));
        const std::vector<std::string> names = namesOf(path);
        // Inserting at the front walks a link's names before the names that followed the link.
        names_.insert(names_.begin(), names.begin(), names.end());
        // A path with no names, like "/" or ".", ends at the folder itself as ".".
        if (names_.empty()) names_.push_back(".");
    }

    bool step(const std::string& name)
    {
        if (!at_) return failed(error_, name, std::strerror(errno));
        // Read after the name was popped, so an empty deque means this is the final name.
        const bool last = names_.empty();
        UniqueFd node(::openat(at_.get(), name.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
        struct stat st {};
        if (!node || ::fstat(node.get(), &st) != 0) {
            // Only the final name may be missing; a missing folder on the way fails.
            if (errno == ENOENT && last) return finish(name, nullptr, false);
            return failed(error_, name, std::strerror(errno));
        }
        // Tested before `last`, so a link as the final name is followed too.
        if (S_ISLNK(st.st_mode)) return followLink(name, node.get(), st);
        if (last) return finish(name, &st, false);
        if (!S_ISDIR(st.st_mode)) return failed(error_, name, std::strerror(ENOTDIR));
        at_ = std::move(node);
        return true;
    }

    bool followLink(const std::string& name, int link, const struct stat& st)
    {
        // The owner checked is that of the link itself, since the descriptor was opened without
        // following it.
        if (!trustedOwner(st.st_uid)) {
            error_ = name + " is a link of another user, which is not followed";
            return false;
        }
        // Counts every link followed over the whole walk: the 41st fails with ELOOP.
        if (++links_ > kMaxLinks) return failed(error_, name, std::strerror(ELOOP));
        const bool last = names_.empty();
        if (isKernelFolder(at_.get())) return followKernelLink(name, last);
        std::string text;
        if (!readLink(link, text)) return failed(error_, name, std::strerror(errno));
        // Once the final name was a link, the end name comes from link text; later links leave the
        // mark set.
        throughLink_ = throughLink_ || last;
        enter(text);
        return true;
    }

    bool followKernelLink(const std::string& name, bool last)
    {
        if (last) {
            struct stat target {};
            // Flags 0 make fstatat follow the link, so the target's status is stored and the
            // kernel opens it later.
            if (::fstatat(at_.get(), name.c_str(), &target, 0) != 0)
                return failed(error_, name, std::strerror(errno));
            return finish(name, &target, true);
        }
        // A procfs link in the middle must lead to a folder, which the kernel opens by following
        // it.
        UniqueFd node(::openat(at_.get(), name.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
        if (!node) return failed(error_, name, std::strerror(errno));
        at_ = std::move(node);
        return true;
    }

    bool finish(const std::string& name, const struct stat* st, bool kernelLink)
    {
        // Reopened because at_ is an O_PATH descriptor, which cannot be used for reading.
        end_.folder.reset(::openat(at_.get(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        if (!end_.folder) return failed(error_, "the folder of " + name, std::strerror(errno));
        end_.name = name;
        end_.exists = st != nullptr;
        if (st) end_.st = *st;
        end_.throughLink = throughLink_;
        end_.kernelLink = kernelLink;
        done_ = true;
        return true;
    }

    PathEnd& end_;
    std::string& error_;
    std::deque<std::string> names_;
    UniqueFd at_;
    int links_ = 0;
    bool throughLink_ = false;
    bool done_ = false;
};

}  // namespace

bool walkTrustedPath(const std::string& path, PathEnd& end, std::string& error)
{
    if (path.empty()) {
        error = "no name given";
        return false;
    }
    return Walk(path, end, error).run();
}

}  // namespace pq
