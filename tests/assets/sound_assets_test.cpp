// The committed recordings: exact sizes, canonical headers, and the signal
// properties the game relies on (silent edges, centred 8-bit data, a loop
// without a click at its seam).
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "assets/sound_pack_files.h"

namespace {

// Checks each recording in kShippedSounds. It tests the canonical 44-byte header and a peak level
// of -1 to -3.5 dB. For the 8-bit one-shots it also tests silent, centred edges, and for the music
// it tests that the loop seam is smooth.
std::uint32_t le32(const std::vector<std::uint8_t>& b, std::size_t at)
{
    // Little-endian. The top byte is widened to uint32_t before the shift by 24 so it is not
    // shifted into the sign bit of an int.
    return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<std::uint32_t>(b[at + 3]) << 24;
}

std::uint32_t le16(const std::vector<std::uint8_t>& b, std::size_t at)
{
    return b[at] | b[at + 1] << 8;
}

// Four bytes taken as text, for chunk identifiers such as "RIFF" or "fmt ".
std::string tag(const std::vector<std::uint8_t>& b, std::size_t at)
{
    return std::string(b.begin() + at, b.begin() + at + 4);
}

class ShippedSoundTest : public ::testing::TestWithParam<ShippedSound> {};

TEST_P(ShippedSoundTest, HasExactSizeAndCanonicalHeader)
{
    const ShippedSound s = GetParam();
    const std::vector<std::uint8_t> file = readPackFile(s.name);
    ASSERT_EQ(s.fileBytes, file.size());
    // An 8-bit file has 1 byte per sample and a byte rate of 22050. A 16-bit file has 2 bytes per
    // sample and 44100.
    const std::uint32_t bytesPerSample = s.bitsPerSample / 8;
    EXPECT_EQ("RIFF", tag(file, 0));
    // The RIFF size leaves out the 8 bytes of "RIFF" and the size field itself.
    EXPECT_EQ(s.fileBytes - 8, le32(file, 4));
    EXPECT_EQ("WAVE", tag(file, 8));
    EXPECT_EQ("fmt ", tag(file, 12));
    EXPECT_EQ(16u, le32(file, 16));
    EXPECT_EQ(1u, le16(file, 20));  // PCM
    EXPECT_EQ(1u, le16(file, 22));  // mono
    EXPECT_EQ(22050u, le32(file, 24));
    EXPECT_EQ(22050u * bytesPerSample, le32(file, 28));
    EXPECT_EQ(bytesPerSample, le16(file, 32));
    EXPECT_EQ(static_cast<std::uint32_t>(s.bitsPerSample), le16(file, 34));
    EXPECT_EQ("data", tag(file, 36));
    // The data chunk holds everything after the 44-byte header, so no other chunk may follow it.
    EXPECT_EQ(s.fileBytes - 44, le32(file, 40));
}

TEST_P(ShippedSoundTest, PeaksBetweenMinusOneAndMinusThreeDecibels)
{
    const ShippedSound s = GetParam();
    double peak = 0.0;
    for (double x : samplesOf(readPackFile(s.name), s.bitsPerSample)) {
        peak = std::max(peak, std::fabs(x));
    }
    // A full-scale peak of 1.0 is 0 dB. The limits allow peaks of about 0.668 (-3.5 dB) to 0.891
    // (-1 dB).
    const double peakDb = 20.0 * std::log10(peak);
    EXPECT_LE(peakDb, -1.0);
    EXPECT_GE(peakDb, -3.5);
}

INSTANTIATE_TEST_SUITE_P(Pack, ShippedSoundTest, ::testing::ValuesIn(kShippedSounds),
                         [](const auto& info) {
                             // Names each test instance after the file name up to its dot, so
                             // "bgm.wav" becomes "bgm".
                             std::string name = info.param.name;
                             return name.substr(0, name.find('.'));
                         });

TEST(ShippedSoundSignal, OneShotsStartAndEndSilentAndStayCentred)
{
    for (const ShippedSound& s : kShippedSounds) {
        // Only 8-bit recordings are checked here; the 16-bit music is left out.
        if (s.bitsPerSample != 8) {
            continue;
        }
        SCOPED_TRACE(s.name);
        const std::vector<std::uint8_t> file = readPackFile(s.name);
        ASSERT_EQ(s.fileBytes, file.size());
        // In unsigned 8-bit data, 128 is silence, so both the first and last samples must be
        // silent.
        EXPECT_EQ(128, file[44]);
        EXPECT_EQ(128, file.back());
        double sum = 0.0;
        for (std::size_t i = 44; i < file.size(); ++i) {
            sum += file[i];
        }
        // A mean within 0.5 of 128 means the recording carries no DC offset.
        EXPECT_NEAR(128.0, sum / (file.size() - 44), 0.5);
    }
}

// A loop point that jumps or bends sharply clicks on every repeat, so the
// seam must look like any other place in the loop.
TEST(ShippedSoundSignal, MusicLoopSeamIsNoSharperThanTheMusicItself)
{
    const std::vector<double> x = samplesOf(readPackFile("bgm.wav"), 16);
    // (139688 - 44) / 2 = 69822 samples of 16 bits.
    ASSERT_EQ(69822u, x.size());
    double sumSquares = 0.0;
    for (std::size_t i = 1; i < x.size(); ++i) {
        sumSquares += (x[i] - x[i - 1]) * (x[i] - x[i - 1]);
    }
    // The RMS of the sample-to-sample steps is the music's typical step size.
    const double typicalStep = std::sqrt(sumSquares / (x.size() - 1));
    const std::size_t n = x.size();
    // When the loop repeats, the last sample jumps back to the first one; this is that jump.
    const double seamStep = x[0] - x[n - 1];
    const double stepBefore = x[n - 1] - x[n - 2];
    EXPECT_LE(std::fabs(seamStep), 3.0 * typicalStep);
    // Compares the seam step with the step before it, which catches a sharp bend even when the
    // jump itself is small.
    EXPECT_LE(std::fabs(seamStep - stepBefore), 3.0 * typicalStep);
}

}  // namespace
