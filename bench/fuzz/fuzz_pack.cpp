// libFuzzer target: any bytes as the resource pack. The directory reader and
// the pack object must agree: a pack is unpacked exactly when its directory
// reads, every entry's file then holds its bytes, and nothing is left in
// the temporary folder after a failed open or a clear.
#include <dirent.h>
#include <sys/stat.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/resources.h"
#include "platform/temp_files.h"
#include "shell/mg_pack.h"
#include "shell/pack_format.h"

namespace {

constexpr uint32_t kFuzzResourceId = 4242;

std::string contentsOf(const char* path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Files the pack left in the temporary folder (TMPDIR points at a folder of
// the fuzzer's own).
int leftovers()
{
    DIR* dir = ::opendir(pq::tempDirectory().c_str());
    if (!dir) return 0;
    int count = 0;
    while (const dirent* e = ::readdir(dir)) count += std::strncmp(e->d_name, "mgr", 3) == 0;
    ::closedir(dir);
    return count;
}

bool sameBytes(const std::string& file, const uint8_t* data, size_t size)
{
    return file.size() == size && (size == 0 || std::memcmp(file.data(), data, size) == 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const pq::ResourceBytes bytes(data, size);
    const auto directory = mgReadPackDirectory(bytes);
    // Thousands of empty entries would only measure the file system.
    if (directory && directory->size() > 64) return 0;
    pq::registerResource(kPackResourceType, kFuzzResourceId, bytes);
    {
        CMgPack pack;
        const bool opened = pack.open(kFuzzResourceId);
        if (opened != directory.has_value()) std::abort();
        if (opened) {
            std::vector<std::string> files;
            for (const MgPackEntryInfo& e : *directory) {
                if (e.name.find('\0') != std::string::npos)
                    continue;  // a C string can't ask for it
                const char* path = pack.pathOf(e.name.c_str());
                if (!path) std::abort();
                files.emplace_back(path);
                // The first entry whose own name leads to the same file owns it.
                for (const MgPackEntryInfo& owner : *directory)
                    if (owner.name.find('\0') == std::string::npos &&
                        pack.pathOf(owner.name.c_str()) == path) {
                        if (!sameBytes(contentsOf(path), data + owner.offset, owner.size))
                            std::abort();
                        break;
                    }
            }
            pack.clear();
            struct stat st;
            for (const std::string& file : files)
                if (::lstat(file.c_str(), &st) == 0) std::abort();
        }
    }
    if (leftovers() != 0) std::abort();
    pq::unregisterResource(kPackResourceType, kFuzzResourceId);
    return 0;
}
