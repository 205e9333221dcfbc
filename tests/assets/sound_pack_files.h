// Access to the recordings committed under resources/pack/.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

struct ShippedSound {
    const char *name;
    std::size_t fileBytes;
    int bitsPerSample;
};

// The sizes the pack layout fixes for each recording.
inline constexpr ShippedSound kShippedSounds[] = {
    {"ready.wav", 16174, 8}, {"spew.wav", 7374, 8}, {"bgm.wav", 139688, 16}, {"go.wav", 14694, 8},
    {"puha.wav", 24058, 8},  {"pu.wav", 6386, 8},   {"gokkun.wav", 4520, 8},
};

inline std::vector<std::uint8_t> readPackFile(const std::string &name)
{
    const char *root = std::getenv("PQ_TEST_SOURCE_DIR");
    std::ifstream in(std::string(root ? root : ".") + "/resources/pack/" + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}
