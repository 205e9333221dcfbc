// Runs a fuzz target's committed inputs through it once, with any compiler
// and without libFuzzer, so the normal build compiles every target and the
// tests notice when a target or its parser breaks:
//
//   NAME_replay PATH...
//
// Each PATH is a file or a folder (every regular file below it, in name
// order). The empty input goes first, as libFuzzer's does. A target reports
// a broken promise by aborting; this program then dies with it, and the last
// "replay" line on stdout names the input. Exit 0 after all inputs, 1 when a
// path is missing or holds no file at all (a seed folder that moved would
// otherwise leave the test checking nothing).
//
// The targets may create temporary files: TMPDIR points at a private folder
// for the run, removed at the end.
#include <stdlib.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);
extern "C" __attribute__((weak)) int LLVMFuzzerInitialize(int* argc, char*** argv);

namespace fs = std::filesystem;

namespace {

bool collect(const fs::path& path, std::vector<fs::path>& inputs)
{
    std::error_code error;
    if (fs::is_regular_file(path, error)) {
        inputs.push_back(path);
        return true;
    }
    if (!fs::is_directory(path, error)) {
        std::fprintf(stderr, "replay: %s is neither a file nor a folder\n", path.c_str());
        return false;
    }
    std::vector<fs::path> found;
    for (fs::recursive_directory_iterator it(path, error), end; !error && it != end;
         it.increment(error))
        if (it->is_regular_file(error)) found.push_back(it->path());
    if (error) {
        std::fprintf(stderr, "replay: cannot read %s: %s\n", path.c_str(), error.message().c_str());
        return false;
    }
    if (found.empty()) {
        std::fprintf(stderr, "replay: %s holds no input\n", path.c_str());
        return false;
    }
    std::sort(found.begin(), found.end());
    inputs.insert(inputs.end(), found.begin(), found.end());
    return true;
}

// The file's bytes in a buffer of exactly their size, so that the address
// sanitizer catches a read one byte past the input.
bool run(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!in.good() && !in.eof()) {
        std::fprintf(stderr, "replay: cannot read %s\n", path.c_str());
        return false;
    }
    const std::unique_ptr<uint8_t[]> data(new uint8_t[bytes.size()]);
    std::copy(bytes.begin(), bytes.end(), data.get());
    std::printf("replay %s (%zu bytes)\n", path.c_str(), bytes.size());
    std::fflush(stdout);
    LLVMFuzzerTestOneInput(data.get(), bytes.size());
    return true;
}

struct PrivateTemp {
    std::string path;
    PrivateTemp()
    {
        const char* base = std::getenv("TMPDIR");
        std::string pattern = std::string(base && *base ? base : "/tmp") + "/fuzz-replay-XXXXXX";
        if (::mkdtemp(pattern.data())) path = pattern;
        if (!path.empty()) ::setenv("TMPDIR", path.c_str(), 1);
    }
    ~PrivateTemp()
    {
        std::error_code ignored;
        if (!path.empty()) fs::remove_all(path, ignored);
    }
};

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s FILE_OR_FOLDER...\n", argv[0]);
        return 2;
    }
    std::vector<fs::path> inputs;
    bool complete = true;
    for (int i = 1; i < argc; ++i) complete = collect(argv[i], inputs) && complete;
    if (!complete) return 1;

    const PrivateTemp temp;
    if (temp.path.empty()) {
        std::perror("replay: cannot make a temporary folder");
        return 1;
    }
    if (LLVMFuzzerInitialize) LLVMFuzzerInitialize(&argc, &argv);
    const uint8_t none = 0;
    LLVMFuzzerTestOneInput(&none, 0);
    for (const fs::path& input : inputs)
        if (!run(input)) return 1;
    std::printf("replayed %zu inputs\n", inputs.size());
    return 0;
}
