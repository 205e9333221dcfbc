#include "platform/user_runtime_dir.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>

#include "platform/temp_files.h"

namespace pq {

namespace {

// mkdtemp's six random characters.
constexpr size_t kRandomPart = 6;

// A folder (not a link) owned by this user with no access for group or others.
bool privateFolder(const std::string& path)
{
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::getuid() &&
           (st.st_mode & 077) == 0;
}

std::string fixedName() { return "porotta-" + std::to_string(::getuid()); }

std::string fallbackStem() { return fixedName() + "."; }

// Only a name mkdtemp can have made from our stem is ever taken from the file.
bool isFallbackName(const std::string& name)
{
    const std::string stem = fallbackStem();
    if (name.size() != stem.size() + kRandomPart || name.compare(0, stem.size(), stem) != 0)
        return false;
    for (size_t i = stem.size(); i < name.size(); ++i)
        if (!std::isalnum(static_cast<unsigned char>(name[i]))) return false;
    return true;
}

// Temporary folders are per machine while a home folder may be shared by
// several, so each machine keeps its own line.
std::string stateFilePath()
{
    std::string base;
    if (const char* state = std::getenv("XDG_STATE_HOME"); state && *state == '/')
        base = state;
    else if (const char* home = std::getenv("HOME"); home && *home == '/')
        base = std::string(home) + "/.local/state";
    else
        return {};
    char host[256] = {};
    if (::gethostname(host, sizeof host - 1) != 0) host[0] = '\0';
    std::string name = host;
    for (char& c : name)
        if (c == '/') c = '_';
    return base + "/porotta/runtime-folder-" + name;
}

// Makes the missing folders above `file`, owner-only.
void makeParentFolders(const std::string& file)
{
    for (size_t slash = file.find('/', 1); slash != std::string::npos;
         slash = file.find('/', slash + 1))
        ::mkdir(file.substr(0, slash).c_str(), 0700);
}

// The state file, locked (shared to read, exclusive to write); -1 when there
// is none (and `create` is false) or it is not a plain file of ours. A home
// folder whose file system has no locks is used unlocked.
int openStateFile(const std::string& path, bool create)
{
    const int flags = O_RDWR | O_NOFOLLOW | O_CLOEXEC | (create ? O_CREAT : 0);
    int fd = ::open(path.c_str(), flags, 0600);
    if (fd < 0 && create && errno == ENOENT) {
        makeParentFolders(path);
        fd = ::open(path.c_str(), flags, 0600);
    }
    struct stat st {};
    if (fd >= 0 && (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::getuid())) {
        ::close(fd);
        return -1;
    }
    if (fd >= 0)
        while (::flock(fd, create ? LOCK_EX : LOCK_SH) != 0 && errno == EINTR) {
        }
    return fd;
}

// The folder the file names, when it still is a private fallback of ours;
// a line cut short (a writer died) names nothing.
std::string recordedFolder(int fd, const std::string& tmp)
{
    char line[128];
    const ssize_t got = ::pread(fd, line, sizeof line, 0);
    if (got <= 1 || line[got - 1] != '\n') return {};
    const std::string name(line, static_cast<size_t>(got - 1));
    if (!isFallbackName(name)) return {};
    const std::string folder = tmp + name;
    return privateFolder(folder) ? folder : std::string();
}

// A new fallback folder, named in the file; empty (and no folder left) when
// it cannot be named there, since a later start could never find it.
std::string makeFallback(int fd, const std::string& tmp)
{
    std::string pattern = tmp + fallbackStem() + std::string(kRandomPart, 'X');
    if (!::mkdtemp(pattern.data())) return {};
    const std::string line = pattern.substr(tmp.size()) + '\n';
    if (::ftruncate(fd, 0) != 0 ||
        !writeAll(fd, reinterpret_cast<const uint8_t*>(line.data()), line.size()) ||
        ::fsync(fd) != 0) {
        ::rmdir(pattern.c_str());
        return {};
    }
    return pattern;
}

// The fallback the state file names; with `create`, one is made and named
// there when it names none.
std::string fallbackFolder(const std::string& state, const std::string& tmp, bool create)
{
    if (state.empty()) return {};
    const int fd = openStateFile(state, create);
    if (fd < 0) return {};
    std::string folder = recordedFolder(fd, tmp);
    if (folder.empty() && create) folder = makeFallback(fd, tmp);
    ::close(fd);
    return folder;
}

}  // namespace

std::string userRuntimeDirectory()
{
    if (const char* env = std::getenv("XDG_RUNTIME_DIR"); env && *env == '/') {
        std::string dir = env;
        while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
        if (privateFolder(dir)) return dir;
    }
    const std::string tmp = tempDirectory();
    if (tmp.empty()) return {};
    const std::string state = stateFilePath();
    // A fallback in use comes before the fixed name: whoever held that name
    // may have given it up since, and a start that took it now would miss a
    // copy running in the fallback.
    if (std::string folder = fallbackFolder(state, tmp, false); !folder.empty()) return folder;
    const std::string fixed = tmp + fixedName();
    if ((::mkdir(fixed.c_str(), 0700) == 0 || errno == EEXIST) && privateFolder(fixed))
        return fixed;
    return fallbackFolder(state, tmp, true);
}

}  // namespace pq
