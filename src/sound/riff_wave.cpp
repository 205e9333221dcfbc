// Our own RIFF reader. Each chunk is an id, a 32-bit little-endian size and
// that many bytes, padded to an even length; the "RIFF" chunk's data start
// with the form type and hold the other chunks.
#include <cstring>
#include <optional>

#include "sound/sound_local.h"

namespace {

constexpr size_t kChunkHeader = 8;
constexpr size_t kFormatFixed = 16;  // the PCM part of a "fmt " chunk
constexpr size_t kExtraSizeField = 2;
constexpr size_t kCanonicalFormatAt = 20;
constexpr size_t kCanonicalSizeAt = 40;
constexpr size_t kCanonicalDataAt = 44;

uint16_t read16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }

uint32_t read32(const uint8_t* p)
{
    return uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24;
}

struct Chunk {
    size_t offset;  // of the chunk's data
    uint32_t size;
};

// First chunk with the id among those from begin to end; a chunk whose header
// would cross end ends the search. The chunk's own size is not checked here.
std::optional<Chunk> findChunk(std::span<const uint8_t> image, size_t begin, size_t end,
                               const char* id)
{
    size_t pos = begin;
    while (end - pos >= kChunkHeader) {
        const uint8_t* header = image.data() + pos;
        const uint32_t size = read32(header + 4);
        if (std::memcmp(header, id, 4) == 0) return Chunk{pos + kChunkHeader, size};
        const uint64_t next = uint64_t{pos} + kChunkHeader + size + (size & 1);
        if (next > end) return std::nullopt;
        pos = static_cast<size_t>(next);
    }
    return std::nullopt;
}

bool fits(const Chunk& c, size_t end) { return c.size <= end - c.offset; }

bool readFormat(std::span<const uint8_t> image, const Chunk& fmt, std::vector<uint8_t>* out)
{
    if (fmt.size < kFormatFixed) return false;
    const uint8_t* p = image.data() + fmt.offset;
    uint16_t extra = 0;
    if (read16(p) != pq::kAudioFormatPcm) {
        if (fmt.size < kFormatFixed + kExtraSizeField) return false;
        extra = read16(p + kFormatFixed);
        if (kFormatFixed + kExtraSizeField + extra > fmt.size) return false;
    }
    out->assign(p, p + kFormatFixed);
    out->push_back(static_cast<uint8_t>(extra));
    out->push_back(static_cast<uint8_t>(extra >> 8));
    const uint8_t* extraBytes = p + kFormatFixed + kExtraSizeField;
    out->insert(out->end(), extraBytes, extraBytes + extra);
    return true;
}

}  // namespace

bool klParseRiffWave(std::span<const uint8_t> image, klWaveImage* out)
{
    if (image.size() < 12 || std::memcmp(image.data(), "RIFF", 4) != 0 ||
        std::memcmp(image.data() + 8, "WAVE", 4) != 0)
        return false;
    // Writers that never patch the RIFF size leave it too large: the file's
    // end bounds the chunk then.
    const uint64_t declaredEnd = kChunkHeader + uint64_t{read32(image.data() + 4)};
    const size_t riffEnd =
        declaredEnd < image.size() ? static_cast<size_t>(declaredEnd) : image.size();
    constexpr size_t kFirstChunk = 12;
    if (riffEnd < kFirstChunk) return false;

    const auto fmt = findChunk(image, kFirstChunk, riffEnd, "fmt ");
    if (!fmt || !fits(*fmt, riffEnd) || !readFormat(image, *fmt, &out->format)) return false;
    const auto data = findChunk(image, kFirstChunk, riffEnd, "data");
    if (!data || !fits(*data, riffEnd)) return false;
    out->data = image.subspan(data->offset, data->size);
    return true;
}

bool klParseCanonicalWave(std::span<const uint8_t> image, klWaveImage* out)
{
    if (image.size() < kCanonicalDataAt) return false;
    const uint32_t size = read32(image.data() + kCanonicalSizeAt);
    if (size > image.size() - kCanonicalDataAt) return false;
    const uint8_t* format = image.data() + kCanonicalFormatAt;
    out->format.assign(format, format + kFormatFixed);
    out->format.insert(out->format.end(), kExtraSizeField, 0);
    out->data = image.subspan(kCanonicalDataAt, size);
    return true;
}

pq::AudioFormat klWaveFormatOf(const std::vector<uint8_t>& format)
{
    const uint8_t* p = format.data();
    pq::AudioFormat f;
    f.formatTag = read16(p);
    f.channels = read16(p + 2);
    f.sampleRate = read32(p + 4);
    f.bytesPerSecond = read32(p + 8);
    f.blockAlign = read16(p + 12);
    f.bitsPerSample = read16(p + 14);
    return f;
}
