#include "platform/user_runtime_dir.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "platform/temp_files.h"

namespace pq {

namespace {

// A folder (not a link) owned by this user with no access for group or others.
bool privateFolder(const std::string& path)
{
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::getuid() &&
           (st.st_mode & 077) == 0;
}

}  // namespace

std::string userRuntimeDirectory()
{
    if (const char* env = std::getenv("XDG_RUNTIME_DIR"); env && *env == '/') {
        std::string dir = env;
        while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
        if (privateFolder(dir)) return dir;
    }
    std::string tmp = tempDirectory();
    if (tmp.empty()) return {};
    const std::string dir = tmp + "porotta-" + std::to_string(::getuid());
    if (::mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST) return {};
    return privateFolder(dir) ? dir : std::string();
}

}  // namespace pq
