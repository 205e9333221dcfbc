// porotta-tool pack: looks into the embedded resource pack.
//   pack list          one line per entry: OFFSET SIZE NAME (decimal)
//   pack extract DIR   writes every entry as a new file DIR/NAME; refuses names
//                      already taken (links included), never follows a link
//                      there, nor one of another user to or on the way to DIR
//   pack raw           the resource's bytes, unchanged, to standard output
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/resources.h"
#include "platform/temp_files.h"
#include "platform/trusted_path.h"
#include "shell/pack_format.h"
#include "subcommands.h"

namespace {

int usage(FILE* out)
{
    std::fprintf(out, "usage: porotta-tool pack list | extract DIR | raw\n");
    return out == stdout ? 0 : 2;
}

std::optional<pq::ResourceBytes> embeddedPack()
{
    auto pack = pq::findResource(kPackResourceType, kPackResourceId);
    if (!pack) std::fprintf(stderr, "porotta-tool pack: this program carries no resource pack\n");
    return pack;
}

std::optional<std::vector<MgPackEntryInfo>> directoryOf(pq::ResourceBytes pack)
{
    auto entries = mgReadPackDirectory(pack);
    if (!entries) std::fprintf(stderr, "porotta-tool pack: the resource pack is corrupt\n");
    return entries;
}

// Entry names come from the pack: only plain file names may become files.
bool isPlainFileName(std::string_view name)
{
    return !name.empty() && name != "." && name != ".." &&
           name.find('/') == std::string_view::npos && name.find('\0') == std::string_view::npos;
}

// Creates DIR/NAME as a new file (never through a link, owner-only) and
// writes the data; on failure the error text says why.
bool writeNewFile(int dirFd, const std::string& dir, const MgPackEntryInfo& e, const uint8_t* data,
                  std::string& error)
{
    const std::string path = dir + "/" + e.name;
    const int fd =
        ::openat(dirFd, e.name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
        error = errno == EEXIST ? path + " is already there; extract into a new or empty folder"
                                : "cannot write " + path + ": " + std::strerror(errno);
        return false;
    }
    const bool written = pq::writeAll(fd, data, e.size);
    const int writeErrno = errno;
    if (::close(fd) != 0 || !written) {
        error = "cannot write " + path + ": " + std::strerror(written ? errno : writeErrno);
        ::unlinkat(dirFd, e.name.c_str(), 0);
        return false;
    }
    return true;
}

int folderFailure(const char* what, const std::string& dir, const std::string& why)
{
    std::fprintf(stderr, "porotta-tool pack: %s %s: %s\n", what, dir.c_str(), why.c_str());
    return -1;
}

// Opens the folder `dir`, making it when it is not there. Never through a
// link of another user, on the way or at the end.
int openFolder(const std::string& dir)
{
    pq::PathEnd end;
    std::string why;
    if (!pq::walkTrustedPath(dir, end, why)) return folderFailure("cannot use", dir, why);
    if (!end.exists && end.throughLink)
        return folderFailure("cannot make", dir, "the link leads nowhere");
    if (!end.exists && ::mkdirat(end.folder.get(), end.name.c_str(), 0777) != 0 && errno != EEXIST)
        return folderFailure("cannot make", dir, std::strerror(errno));
    const int follow = end.kernelLink ? 0 : O_NOFOLLOW;
    const int fd =
        ::openat(end.folder.get(), end.name.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | follow);
    if (fd < 0) return folderFailure("cannot open the folder", dir, std::strerror(errno));
    return fd;
}

int list(pq::ResourceBytes pack)
{
    const auto entries = directoryOf(pack);
    if (!entries) return 1;
    for (const MgPackEntryInfo& e : *entries)
        std::printf("%zu %u %s\n", e.offset, e.size, e.name.c_str());
    return 0;
}

// Either every entry is extracted or none of the files made here is left.
int extract(pq::ResourceBytes pack, const std::string& dir)
{
    const auto entries = directoryOf(pack);
    if (!entries) return 1;
    for (const MgPackEntryInfo& e : *entries)
        if (!isPlainFileName(e.name)) {
            std::fprintf(stderr, "porotta-tool pack: entry name '%s' is not a plain file name\n",
                         e.name.c_str());
            return 1;
        }
    const int dirFd = openFolder(dir);
    if (dirFd < 0) return 1;
    std::vector<std::string> made;
    std::string error;
    for (const MgPackEntryInfo& e : *entries) {
        if (!writeNewFile(dirFd, dir, e, pack.data() + e.offset, error)) {
            for (const std::string& name : made) ::unlinkat(dirFd, name.c_str(), 0);
            ::close(dirFd);
            std::fprintf(stderr, "porotta-tool pack: %s\n", error.c_str());
            return 1;
        }
        made.push_back(e.name);
    }
    ::close(dirFd);
    return 0;
}

int raw(pq::ResourceBytes pack)
{
    if (std::fwrite(pack.data(), 1, pack.size(), stdout) != pack.size() ||
        std::fflush(stdout) != 0) {
        std::fprintf(stderr, "porotta-tool pack: cannot write to standard output\n");
        return 1;
    }
    return 0;
}

}  // namespace

int pqToolPack(int argc, char** argv)
{
    if (argc < 2) return usage(stderr);
    const std::string_view command = argv[1];
    if (argc == 2 && (command == "-h" || command == "--help")) return usage(stdout);
    const bool known = (command == "list" && argc == 2) || (command == "raw" && argc == 2) ||
                       (command == "extract" && argc == 3);
    if (!known) return usage(stderr);
    const auto pack = embeddedPack();
    if (!pack) return 1;
    if (command == "list") return list(*pack);
    if (command == "raw") return raw(*pack);
    return extract(*pack, argv[2]);
}
