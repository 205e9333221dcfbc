// A stopped sound ends with a short fade instead of a cut. The fade itself
// on a table of formats, then the real mix: OpenAL Soft's "wave" back end
// writes what the device plays to a file (the test's own configuration, see
// CMakeLists.txt), which is read back: between neighbouring samples the mix
// never jumps further than the sound itself moves.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "common/scratch_dir.h"
#include "diagnostics/diagnostics.h"
#include "platform/headless/headless_window.h"
#include "platform/openal/fade_out.h"
#include "platform/openal/openal_audio.h"
#include "sound/sound.h"
#include "sound/wave_fixtures.h"

namespace {

pq::AudioFormat format(uint16_t channels, uint16_t bits)
{
    pq::AudioFormat f;
    f.formatTag = pq::kAudioFormatPcm;
    f.channels = channels;
    f.sampleRate = 22050;
    f.bitsPerSample = bits;
    f.blockAlign = static_cast<uint16_t>(channels * bits / 8);
    f.bytesPerSecond = f.sampleRate * f.blockAlign;
    return f;
}

std::vector<int> valuesOf(const std::vector<uint8_t>& bytes, int bits)
{
    std::vector<int> values;
    if (bits == 8)
        for (uint8_t b : bytes) values.push_back(b - 128);
    else
        for (size_t i = 0; i + 1 < bytes.size(); i += 2)
            values.push_back(static_cast<int16_t>(bytes[i] | bytes[i + 1] << 8));
    return values;
}

TEST(FadeOutTest, GoesOnFromTheStopAndFallsToSilence)
{
    constexpr size_t kFadeFrames = 22050 * pq::kFadeOutMs / 1000;
    const struct {
        const char* what;
        uint16_t channels, bits;
        std::vector<int> frames;  // the sound's values, one per frame and channel
        size_t from;
        bool looping;
        std::vector<int> start;  // the fade's first values
        size_t heard;            // frames before the fade is silent
    } cases[] = {
        {"16-bit", 1, 16, std::vector<int>(200, 8900), 3, false, {8800, 8700}, kFadeFrames},
        {"8-bit around 128", 1, 8, std::vector<int>(200, 89), 0, false, {88, 87}, kFadeFrames},
        {"stereo",
         2,
         16,
         {8900, -8900, 8900, -8900},
         0,
         true,
         {8800, -8800, 8700, -8700},
         kFadeFrames},
        {"played once: silent past the end", 1, 16, {1, 2, 8900, 8900}, 2, false, {8800, 8700}, 2},
        {"looping: on from the start",
         1,
         16,
         {8900, 0, 0, 0},
         3,
         true,
         {0, 8700, 0, 0},
         kFadeFrames},
    };
    for (const auto& c : cases) {
        std::vector<uint8_t> samples;
        for (int v : c.frames) {
            if (c.bits == 8)
                samples.push_back(static_cast<uint8_t>(v + 128));
            else
                put16(samples, static_cast<uint16_t>(v));
        }
        const std::vector<int> fade = valuesOf(
            pq::fadeOutFrom(format(c.channels, c.bits), samples, c.from, c.looping), c.bits);
        ASSERT_EQ(kFadeFrames * c.channels, fade.size()) << c.what;
        EXPECT_EQ(c.start, std::vector<int>(fade.begin(), fade.begin() + c.start.size())) << c.what;
        const size_t heard = std::min(c.heard, kFadeFrames) * c.channels;
        for (size_t i = heard; i < fade.size(); ++i) ASSERT_EQ(0, fade[i]) << c.what << " " << i;
        if (c.heard == kFadeFrames) {  // the last step down is as small as the others
            EXPECT_LE(std::abs(fade[heard - 1]), 8900 / int(kFadeFrames) + 1) << c.what;
        }
    }
    EXPECT_TRUE(pq::fadeOutFrom(format(1, 24), {0, 0, 0}, 0, false).empty());
}

// A level held with a slow wave on it, rising smoothly from silence at its
// start: cut anywhere, the mix would jump by a tenth of full scale at least.
std::vector<uint8_t> heldTone()
{
    std::vector<uint8_t> samples;
    for (int i = 0; i < 22050; ++i) {
        const double rise = std::min(1.0, i / 200.0);
        const double level = rise * (0.5 + 0.3 * std::sin(2 * M_PI * 100 * i / 22050.0));
        put16(samples, static_cast<uint16_t>(static_cast<int16_t>(std::lround(level * 32767))));
    }
    return samples;
}

TEST(OpenAlFadeTest, StoppingASoundMidWaveMakesNoJumpInTheMix)
{
    const char* mixFile = std::getenv("PQ_MIX_FILE");
    ASSERT_NE(nullptr, mixFile) << "run through ctest: it points the mix at a file";
    std::filesystem::remove(mixFile);
    pq::HeadlessWindow window;
    klGameWindow = &window;
    pq::OpenAlAudioOutput openAl;
    pq::setAudioOutput(&openAl);
    ASSERT_EQ(1, klSoundInit()) << "OpenAL Soft's wave writer did not open";
    ScratchDir dir;
    const int tone =
        klSoundLoadObject(dir.write("held.wav", canonicalWave(heldTone(), 16)).c_str());
    ASSERT_EQ(0, tone);
    for (int i = 0; i < 6; ++i) {
        ASSERT_EQ(1, klSoundPlay(tone, i % 2));  // played once, then looping
        std::this_thread::sleep_for(std::chrono::milliseconds(30 + 7 * i));
        ASSERT_EQ(1, klSoundStop(tone));
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
    }
    klSoundRelease();  // the device closes and the file is complete
    pq::setAudioOutput(nullptr);
    klGameWindow = nullptr;

    uint32_t size = 0;
    std::vector<uint8_t> mixFormat, mix;
    ASSERT_EQ(0, klSoundReadWaveFile(mixFile, &size, &mixFormat, &mix));
    ASSERT_EQ(1, mixFormat[2] | mixFormat[3] << 8) << "configured as mono";
    ASSERT_EQ(16, mixFormat[14] | mixFormat[15] << 8) << "configured as 16-bit";
    const std::vector<int> values = valuesOf(mix, 16);
    int peak = 0, jump = 0;
    for (size_t i = 1; i < values.size(); ++i) {
        peak = std::max(peak, std::abs(values[i]));
        jump = std::max(jump, std::abs(values[i] - values[i - 1]));
    }
    EXPECT_GT(peak, 32768 / 4) << "the tone was not heard";
    // The tone moves by 0.005 of full scale a sample at most, its fade by 0.006.
    EXPECT_LT(jump, 32768 * 3 / 100) << "a stop cut the sound off";
}

}  // namespace
