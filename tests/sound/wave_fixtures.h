// Small RIFF images made to measure for the reader's tests.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct TestChunk {
    std::string id;  // four characters
    std::vector<uint8_t> body;
    std::optional<uint32_t> declaredSize;  // a size that lies about the body
};

inline void put16(std::vector<uint8_t>& out, uint32_t v)
{
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}

inline void put32(std::vector<uint8_t>& out, uint32_t v)
{
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}

// The 16 bytes every "fmt " chunk starts with.
inline std::vector<uint8_t> formatBytes(uint16_t tag, uint16_t channels, uint32_t rate,
                                        uint16_t bits)
{
    std::vector<uint8_t> f;
    const uint16_t align = static_cast<uint16_t>(channels * bits / 8);
    put16(f, tag);
    put16(f, channels);
    put32(f, rate);
    put32(f, rate * align);
    put16(f, align);
    put16(f, bits);
    return f;
}

inline std::vector<uint8_t> pcmFormat(uint16_t bits = 8) { return formatBytes(1, 1, 22050, bits); }

// Chunks are padded to even lengths; riffSize overrides the computed size.
inline std::vector<uint8_t> riffImage(const std::vector<TestChunk>& chunks,
                                      const std::string& form = "WAVE",
                                      std::optional<uint32_t> riffSize = std::nullopt)
{
    std::vector<uint8_t> body(form.begin(), form.end());
    for (const TestChunk& c : chunks) {
        body.insert(body.end(), c.id.begin(), c.id.end());
        put32(body, c.declaredSize.value_or(static_cast<uint32_t>(c.body.size())));
        body.insert(body.end(), c.body.begin(), c.body.end());
        if (c.body.size() % 2) body.push_back(0);
    }
    std::vector<uint8_t> out{'R', 'I', 'F', 'F'};
    put32(out, riffSize.value_or(static_cast<uint32_t>(body.size())));
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

inline std::vector<uint8_t> ramp(size_t n)
{
    std::vector<uint8_t> v(n);
    for (size_t i = 0; i < n; ++i) v[i] = static_cast<uint8_t>(i * 7 + 1);
    return v;
}

// The plain 44-byte-header layout the recordings ship in.
inline std::vector<uint8_t> canonicalWave(const std::vector<uint8_t>& samples, uint16_t bits = 8)
{
    return riffImage({{"fmt ", pcmFormat(bits), {}}, {"data", samples, {}}});
}
