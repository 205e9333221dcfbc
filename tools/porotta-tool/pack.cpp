// porotta-tool pack: looks into the embedded resource pack.
//   pack list          one line per entry: OFFSET SIZE NAME (decimal)
//   pack extract DIR   writes every entry as a file DIR/NAME
//   pack raw           the resource's bytes, unchanged, to standard output
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/resources.h"
#include "shell/pack_format.h"
#include "subcommands.h"

namespace {

int usage()
{
    std::fprintf(stderr, "usage: porotta-tool pack list | extract DIR | raw\n");
    return 2;
}

std::optional<pq::ResourceBytes> embeddedPack()
{
    auto pack = pq::findResource(pq::kPackResourceType, pq::kPackResourceId);
    if (!pack)
        std::fprintf(stderr, "porotta-tool pack: this program carries no resource pack\n");
    return pack;
}

std::optional<std::vector<pq::PackEntryInfo>> directoryOf(pq::ResourceBytes pack)
{
    auto entries = pq::readPackDirectory(pack);
    if (!entries)
        std::fprintf(stderr, "porotta-tool pack: the resource pack is corrupt\n");
    return entries;
}

// Entry names come from the pack: only plain file names may become files.
bool isPlainFileName(std::string_view name)
{
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string_view::npos &&
           name.find('\0') == std::string_view::npos;
}

bool writeFile(const std::string& path, const uint8_t* data, size_t size)
{
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return false;
    const bool written = std::fwrite(data, 1, size, f) == size;
    return std::fclose(f) == 0 && written;
}

int list(pq::ResourceBytes pack)
{
    const auto entries = directoryOf(pack);
    if (!entries)
        return 1;
    for (const pq::PackEntryInfo& e : *entries)
        std::printf("%zu %u %s\n", e.offset, e.size, e.name.c_str());
    return 0;
}

int extract(pq::ResourceBytes pack, const std::string& dir)
{
    const auto entries = directoryOf(pack);
    if (!entries)
        return 1;
    if (::mkdir(dir.c_str(), 0777) != 0 && errno != EEXIST) {
        std::fprintf(stderr, "porotta-tool pack: cannot make %s: %s\n", dir.c_str(), std::strerror(errno));
        return 1;
    }
    for (const pq::PackEntryInfo& e : *entries) {
        if (!isPlainFileName(e.name)) {
            std::fprintf(stderr, "porotta-tool pack: entry name '%s' is not a plain file name\n",
                         e.name.c_str());
            return 1;
        }
        const std::string path = dir + "/" + e.name;
        if (!writeFile(path, pack.data() + e.offset, e.size)) {
            std::fprintf(stderr, "porotta-tool pack: cannot write %s: %s\n", path.c_str(),
                         std::strerror(errno));
            return 1;
        }
    }
    return 0;
}

int raw(pq::ResourceBytes pack)
{
    if (std::fwrite(pack.data(), 1, pack.size(), stdout) != pack.size() || std::fflush(stdout) != 0) {
        std::fprintf(stderr, "porotta-tool pack: cannot write to standard output\n");
        return 1;
    }
    return 0;
}

}  // namespace

int pqToolPack(int argc, char** argv)
{
    if (argc < 2)
        return usage();
    const std::string_view command = argv[1];
    const bool known = (command == "list" && argc == 2) || (command == "raw" && argc == 2) ||
                       (command == "extract" && argc == 3);
    if (!known)
        return usage();
    const auto pack = embeddedPack();
    if (!pack)
        return 1;
    if (command == "list")
        return list(*pack);
    if (command == "raw")
        return raw(*pack);
    return extract(*pack, argv[2]);
}
