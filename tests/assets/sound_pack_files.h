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
    const char* name;
    std::size_t fileBytes;
    int bitsPerSample;
};

// The sizes the pack layout fixes for each recording.
inline constexpr ShippedSound kShippedSounds[] = {
    {"ready.wav", 16174, 8}, {"spew.wav", 7374, 8}, {"bgm.wav", 139688, 16}, {"go.wav", 14694, 8},
    {"puha.wav", 24058, 8},  {"pu.wav", 6386, 8},   {"gokkun.wav", 4520, 8},
};

inline std::vector<std::uint8_t> readPackFile(const std::string& name)
{
    const char* root = std::getenv("PQ_TEST_SOURCE_DIR");
    std::ifstream in(std::string(root ? root : ".") + "/resources/pack/" + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The samples after the 44-byte header, scaled to [-1, 1) as a mixer reads
// them: 8-bit unsigned around 128, 16-bit signed little-endian.
inline std::vector<double> samplesOf(const std::vector<std::uint8_t>& file, int bits)
{
    std::vector<double> out;
    for (std::size_t i = 44; i + bits / 8 <= file.size(); i += bits / 8) {
        out.push_back(bits == 8 ? (file[i] - 128) / 128.0
                                : static_cast<std::int16_t>(file[i] | file[i + 1] << 8) / 32768.0);
    }
    return out;
}
