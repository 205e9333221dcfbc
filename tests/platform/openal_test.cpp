// The real audio device over OpenAL Soft, run with its silent "null" back end
// (ALSOFT_DRIVERS=null): buffers are made, mixed and played for real.
#include <gtest/gtest.h>

#include <AL/al.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "common/scratch_dir.h"
#include "diagnostics/diagnostics.h"
#include "platform/headless/headless_window.h"
#include "platform/openal/openal_audio.h"
#include "sound/sound.h"
#include "sound/sound_local.h"
#include "sound/wave_fixtures.h"

namespace {

class OpenAlSoundTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        klGameWindow = &window_;
        pq::setAudioOutput(&openAl_);
        ASSERT_EQ(1, klSoundInit()) << "OpenAL Soft's null device did not open";
    }
    void TearDown() override
    {
        klSoundRelease();
        pq::setAudioOutput(nullptr);
        klGameWindow = nullptr;
    }

    static bool playing(int index)
    {
        return klSoundModule.table[static_cast<size_t>(index)].buffer->isPlaying();
    }

    pq::OpenAlAudioOutput openAl_;
    pq::HeadlessWindow window_;
    ScratchDir dir_;
};

TEST_F(OpenAlSoundTest, EightAndSixteenBitSoundsPlayStopAndRestart)
{
    const int music =
        klSoundLoadObject(dir_.write("m.wav", canonicalWave(ramp(22050 * 2), 16)).c_str());
    const int blip = klSoundLoadObject(dir_.write("b.wav", canonicalWave(ramp(22050))).c_str());
    ASSERT_EQ(0, music);
    ASSERT_EQ(1, blip);

    EXPECT_EQ(1, klSoundPlay(music, 1));
    EXPECT_EQ(1, klSoundPlay(blip, 0));
    EXPECT_TRUE(playing(music));
    EXPECT_TRUE(playing(blip));

    EXPECT_EQ(1, klSoundPlay(blip, 0));  // restart while playing
    EXPECT_TRUE(playing(blip));

    EXPECT_EQ(1, klSoundStop(music));
    EXPECT_FALSE(playing(music));
    EXPECT_TRUE(playing(blip));
    EXPECT_EQ(1, klSoundStop(music));  // stopping a stopped sound is fine
    EXPECT_EQ(1, klSoundPlay(music, 0));
    EXPECT_TRUE(playing(music));
    EXPECT_TRUE(window_.boxes.empty());
}

// The recordings are mastered near full scale each; the device leaves the
// headroom their sum needs (see the sound mix test of the shipped files).
TEST_F(OpenAlSoundTest, MixesAtTheMasterGain)
{
    ALfloat gain = 0.0f;
    alGetListenerf(AL_GAIN, &gain);
    EXPECT_FLOAT_EQ(pq::kAudioMasterGain, gain);
}

// The player's volume scales the master gain; muted, the mixer's output is
// silent. A device opened later starts at the volume already set.
TEST_F(OpenAlSoundTest, ThePlayersVolumeIsTheListenersGain)
{
    const auto listenerGain = [] {
        ALfloat gain = -1.0f;
        alGetListenerf(AL_GAIN, &gain);
        return gain;
    };
    openAl_.setVolume(0.0f);
    EXPECT_EQ(0.0f, listenerGain());
    openAl_.setVolume(0.7f);
    EXPECT_FLOAT_EQ(pq::kAudioMasterGain * 0.7f, listenerGain());
    openAl_.setVolume(2.0f);
    EXPECT_FLOAT_EQ(pq::kAudioMasterGain, listenerGain());

    openAl_.setVolume(0.0f);
    klSoundRelease();
    openAl_.setVolume(0.3f);  // no device open: kept for the next
    ASSERT_EQ(1, klSoundInit());
    EXPECT_FLOAT_EQ(pq::kAudioMasterGain * 0.3f, listenerGain());
}

TEST_F(OpenAlSoundTest, FormatsOpenAlCannotPlayAreReported)
{
    std::vector<uint8_t> adpcm = formatBytes(2, 1, 22050, 4);
    put16(adpcm, 0);
    const std::string path =
        dir_.write("adpcm.wav", riffImage({{"fmt ", adpcm, {}}, {"data", ramp(64), {}}}));
    EXPECT_EQ(0, klSoundLoadObject(path.c_str()));
    ASSERT_EQ(1u, window_.boxes.size());
    EXPECT_EQ("klSoundLoadObject : can't create sound buffer", window_.boxes[0].text);
}

TEST_F(OpenAlSoundTest, TheSevenShippedSoundsLoadAndPlay)
{
    const char* root = std::getenv("PQ_TEST_SOURCE_DIR");
    ASSERT_NE(nullptr, root) << "PQ_TEST_SOURCE_DIR is not set (run through ctest)";
    const std::filesystem::path pack = std::filesystem::path(root) / "resources/pack";
    const char* const names[] = {"bgm.wav",  "ready.wav", "go.wav",  "gokkun.wav",
                                 "spew.wav", "pu.wav",    "puha.wav"};
    for (const char* name : names)
        if (!std::filesystem::exists(pack / name))
            GTEST_SKIP() << name << " is not in resources/pack yet";

    for (int i = 0; i < 7; ++i) {
        const std::string path = (pack / names[i]).string();
        ASSERT_EQ(i, klSoundLoadObject(path.c_str())) << names[i];
        uint32_t size = 0;
        std::vector<uint8_t> format, data;
        ASSERT_EQ(0, klSoundReadWaveFile(path.c_str(), &size, &format, &data));
        const pq::AudioFormat f = klWaveFormatOf(format);
        EXPECT_EQ(1, f.formatTag) << names[i];
        EXPECT_EQ(1, f.channels) << names[i];
        EXPECT_EQ(22050u, f.sampleRate) << names[i];
        EXPECT_EQ(i == 0 ? 16 : 8, f.bitsPerSample) << names[i];
    }
    EXPECT_EQ(1, klSoundPlay(0, 1));
    for (int i = 1; i < 7; ++i) EXPECT_EQ(1, klSoundPlay(i, 0)) << names[i];
    for (int i = 0; i < 7; ++i) EXPECT_EQ(1, klSoundStop(i)) << names[i];
    EXPECT_TRUE(window_.boxes.empty());
}

// While nothing plays the mixer may rest; a sound played afterwards must
// still run to its end (a mixer left paused would hold it "playing" forever).
TEST_F(OpenAlSoundTest, ASoundPlayedAfterTheMixerRestedRunsToItsEnd)
{
    const int blip =
        klSoundLoadObject(dir_.write("b.wav", canonicalWave(ramp(2205))).c_str());  // 0.1 s
    ASSERT_EQ(0, blip);
    EXPECT_TRUE(klSoundSettle());
    EXPECT_TRUE(klSoundSettle());  // resting twice is harmless
    ASSERT_EQ(1, klSoundPlay(blip, 0));
    EXPECT_TRUE(playing(blip));
    EXPECT_FALSE(klSoundSettle());  // something plays: the mixer stays awake, ask again
    bool ended = false;
    for (int waited = 0; waited < 3000 && !ended; waited += 10) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        ended = !playing(blip);
    }
    EXPECT_TRUE(ended);
    EXPECT_TRUE(klSoundSettle());
}

}  // namespace
