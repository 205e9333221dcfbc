#include "round/round_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/temp_files.h"

namespace {

std::string cantWrite(const std::string& path, const std::string& why)
{
    return "can't write " + path + ": " + why;
}

}  // namespace

bool RoundOutputFiles::open(const std::string& path, std::string& error)
{
    Output output;
    struct stat st {};
    const bool exists = ::lstat(path.c_str(), &st) == 0;
    if (!exists && errno != ENOENT) {
        error = cantWrite(path, std::strerror(errno));
        return false;
    }
    if (exists && S_ISLNK(st.st_mode)) {
        if (st.st_uid != ::getuid() && st.st_uid != 0) {
            error = cantWrite(path, "it is a link of another user, which is not followed");
            return false;
        }
        struct stat target {};
        if (::stat(path.c_str(), &target) != 0) {
            error = cantWrite(path,
                              std::string("the link leads nowhere (") + std::strerror(errno) + ")");
            return false;
        }
        output.followLink = true;
        output.truncate = S_ISREG(target.st_mode);
        st = target;
    }
    if (exists && S_ISDIR(st.st_mode)) {
        error = cantWrite(path, "it is a folder");
        return false;
    }
    output.direct = exists && (output.followLink || !S_ISREG(st.st_mode));
    if (!output.direct && !output.staged.create(path, error)) return false;
    outputs_.insert_or_assign(path, std::move(output));
    return true;
}

bool RoundOutputFiles::write(const std::string& path, std::string_view bytes, std::string& error)
{
    const auto it = outputs_.find(path);
    if (it == outputs_.end()) {
        error = cantWrite(path, "it was never opened");
        return false;
    }
    if (it->second.direct) {
        it->second.pending.append(bytes);
        return true;
    }
    return it->second.staged.write(bytes, error);
}

bool RoundOutputFiles::commit(const std::string& path, Output& output, std::string& error)
{
    if (!output.direct) return output.staged.commit(error);
    const int flags = O_WRONLY | O_NOCTTY | O_CLOEXEC | (output.truncate ? O_TRUNC : 0) |
                      (output.followLink ? 0 : O_NOFOLLOW);
    const int fd = ::open(path.c_str(), flags);
    if (fd < 0) {
        error = cantWrite(path, std::strerror(errno));
        return false;
    }
    const bool written = pq::writeAll(fd, reinterpret_cast<const uint8_t*>(output.pending.data()),
                                      output.pending.size());
    const int writeErrno = errno;
    if (::close(fd) != 0 || !written) {
        error = cantWrite(path, std::strerror(written ? errno : writeErrno));
        return false;
    }
    return true;
}

bool RoundOutputFiles::commitAll(std::string& error)
{
    for (auto& [path, output] : outputs_)
        if (!commit(path, output, error)) return false;
    outputs_.clear();
    return true;
}
