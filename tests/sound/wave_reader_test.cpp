// The RIFF WAVE file reader: what it accepts, what it hands out, and every
// malformation it must refuse without reading outside the file.
#include <gtest/gtest.h>

#include "common/scratch_dir.h"
#include "sound/sound.h"
#include "sound/wave_fixtures.h"

namespace {

struct ReadResult {
    int status = -1;
    uint32_t size = 0;
    std::vector<uint8_t> format;
    std::vector<uint8_t> data;
};

class WaveReaderTest : public ::testing::Test {
protected:
    // Each call writes the image over the same file in the scratch folder and returns everything
    // the reader filled in.
    ReadResult read(const std::vector<uint8_t>& image)
    {
        const std::string path = dir_.write("sound.wav", image);
        ReadResult r;
        r.status = klSoundReadWaveFile(path.c_str(), &r.size, &r.format, &r.data);
        return r;
    }

    ScratchDir dir_;
};

// This appends a 16-bit extra-size field after the 16 format bytes.
std::vector<uint8_t> withExtraSize(const std::vector<uint8_t>& format16, uint16_t extra)
{
    std::vector<uint8_t> f = format16;
    put16(f, extra);
    return f;
}

TEST_F(WaveReaderTest, CanonicalFileGivesFormatBlockAndSamples)
{
    const auto samples = ramp(101);
    const ReadResult r = read(canonicalWave(samples));
    ASSERT_EQ(0, r.status);
    EXPECT_EQ(101u, r.size);
    EXPECT_EQ(samples, r.data);
    // A plain 16-byte PCM "fmt " chunk comes back as 18 bytes, with an extra size of 0 appended.
    std::vector<uint8_t> expectedFormat = withExtraSize(pcmFormat(), 0);
    EXPECT_EQ(expectedFormat, r.format);
}

TEST_F(WaveReaderTest, OtherChunksAnywhereAreSkipped)
{
    const auto samples = ramp(64);
    // A 13-byte body is written with one pad byte, so skipping this chunk must step over 14 bytes.
    const TestChunk list{"LIST", ramp(13), {}};  // odd size: padded
    const TestChunk fmt{"fmt ", pcmFormat(16), {}};
    const TestChunk data{"data", samples, {}};
    const std::vector<std::vector<TestChunk>> layouts = {
        {list, fmt, data},
        {fmt, list, data},
        {fmt, data, list},
        {data, list, fmt},  // "data" is searched from the start again
    };
    for (const auto& chunks : layouts) {
        const ReadResult r = read(riffImage(chunks));
        ASSERT_EQ(0, r.status);
        EXPECT_EQ(samples, r.data);
        EXPECT_EQ(withExtraSize(pcmFormat(16), 0), r.format);
    }
}

TEST_F(WaveReaderTest, NonPcmFormatKeepsItsExtraBytes)
{
    // With format tag 2, the reader returns the 24-byte chunk whole: 16 format bytes, the 2-byte
    // extra size and the 4 extra bytes.
    std::vector<uint8_t> fmt = withExtraSize(formatBytes(2, 1, 22050, 4), 4);
    for (uint8_t b : {0xDE, 0xAD, 0xBE, 0xEF}) fmt.push_back(b);
    const ReadResult r = read(riffImage({{"fmt ", fmt, {}}, {"data", ramp(8), {}}}));
    ASSERT_EQ(0, r.status);
    EXPECT_EQ(fmt, r.format);  // 16 bytes, extra size 4, the 4 extra bytes
}

TEST_F(WaveReaderTest, RiffSizeLargerThanTheFileIsBoundedByTheFile)
{
    const auto samples = ramp(20);
    const ReadResult r =
        read(riffImage({{"fmt ", pcmFormat(), {}}, {"data", samples, {}}}, "WAVE", 0xFFFFFFF0u));
    ASSERT_EQ(0, r.status);
    EXPECT_EQ(samples, r.data);
}

TEST_F(WaveReaderTest, MalformedFilesAreRefused)
{
    const auto fmt = pcmFormat();
    const auto data = ramp(32);
    std::vector<uint8_t> nonPcm = formatBytes(2, 1, 22050, 4);
    struct Case {
        const char* what;
        std::vector<uint8_t> image;
    };
    // Sample numbers: "data size past the end" declares 33 of 32 bytes, a RIFF size of 2 cannot
    // hold the 4-byte form type, and 4 + 8 + 16 = 28 ends the RIFF chunk right after "fmt ", which
    // leaves "data" outside it.
    const Case cases[] = {
        {"empty file", {}},
        {"shorter than a RIFF header", {'R', 'I', 'F', 'F', 4, 0}},
        {"not RIFF",
         [&] {
             auto i = canonicalWave(data);
             i[0] = 'X';
             return i;
         }()},
        {"another form type", riffImage({{"fmt ", fmt, {}}, {"data", data, {}}}, "AVI ")},
        {"no fmt chunk", riffImage({{"data", data, {}}})},
        {"no data chunk", riffImage({{"fmt ", fmt, {}}})},
        {"fmt shorter than 16",
         riffImage({{"fmt ", std::vector<uint8_t>(fmt.begin(), fmt.begin() + 14), {}},
                    {"data", data, {}}})},
        {"fmt size past the end", riffImage({{"data", data, {}}, {"fmt ", fmt, 4000}})},
        {"data size past the end", riffImage({{"fmt ", fmt, {}}, {"data", data, 33}})},
        {"data size huge", riffImage({{"fmt ", fmt, {}}, {"data", data, 0xFFFFFFFFu}})},
        {"non-PCM without extra size", riffImage({{"fmt ", nonPcm, {}}, {"data", data, {}}})},
        {"extra size past the chunk",
         riffImage({{"fmt ", withExtraSize(nonPcm, 3), {}}, {"data", data, {}}})},
        {"chunk before fmt runs past the end",
         riffImage({{"LIST", ramp(4), 0x7FFFFFFF}, {"fmt ", fmt, {}}, {"data", data, {}}})},
        {"RIFF size too small for its form type",
         riffImage({{"fmt ", fmt, {}}, {"data", data, {}}}, "WAVE", 2)},
        {"data outside the RIFF chunk",
         riffImage({{"fmt ", fmt, {}}, {"data", data, {}}}, "WAVE", 4 + 8 + 16)},
    };
    for (const Case& c : cases) {
        const ReadResult r = read(c.image);
        // Each refusal returns 1 and leaves size, format and data empty, never partly filled.
        EXPECT_EQ(1, r.status) << c.what;
        EXPECT_EQ(0u, r.size) << c.what;
        EXPECT_TRUE(r.format.empty()) << c.what;
        EXPECT_TRUE(r.data.empty()) << c.what;
    }
}

TEST_F(WaveReaderTest, MissingFileOrFolderIsRefused)
{
    ReadResult r;
    const std::string missing = (dir_.path() / "nothing.wav").string();
    EXPECT_EQ(1, klSoundReadWaveFile(missing.c_str(), &r.size, &r.format, &r.data));
    // A folder that exists is refused the same way as a missing file.
    EXPECT_EQ(1, klSoundReadWaveFile(dir_.path().c_str(), &r.size, &r.format, &r.data));
}

}  // namespace
