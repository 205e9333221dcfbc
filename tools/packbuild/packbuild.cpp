// Writes the resource pack: packbuild OUTPUT DIR NAME...
// Each NAME is a file in DIR; the entries keep the order given. The output is
// replaced only once the whole pack has been written.
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "shell/pack_format.h"

namespace {

bool readFile(const std::string& path, std::vector<uint8_t>* out)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    out->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

bool writeFile(const std::string& path, const std::vector<uint8_t>& bytes)
{
    const std::string partial = path + ".partial";
    {
        std::ofstream out(partial, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
        if (!out.flush()) return false;
    }
    return std::rename(partial.c_str(), path.c_str()) == 0;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: packbuild OUTPUT DIR [NAME...]\n");
        return 2;
    }
    const std::string dir = argv[2];
    std::vector<MgPackFile> files;
    for (int i = 3; i < argc; ++i) {
        MgPackFile f{argv[i], {}};
        const std::string path = dir + "/" + f.name;
        if (!readFile(path, &f.data)) {
            std::fprintf(stderr, "packbuild: cannot read %s\n", path.c_str());
            return 1;
        }
        files.push_back(std::move(f));
    }
    if (!writeFile(argv[1], mgBuildPack(files))) {
        std::fprintf(stderr, "packbuild: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
