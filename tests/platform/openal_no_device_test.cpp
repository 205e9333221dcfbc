// OpenAL Soft with a back end that does not exist (ALSOFT_DRIVERS=bogus): no
// device, so sound is disabled and the game runs silently, with no message.
#include <gtest/gtest.h>

#include "common/scratch_dir.h"
#include "diagnostics/diagnostics.h"
#include "platform/headless/headless_window.h"
#include "platform/openal/openal_audio.h"
#include "sound/sound.h"
#include "sound/wave_fixtures.h"

TEST(OpenAlNoDeviceTest, SoundIsDisabledWithoutAMessage)
{
    EXPECT_EQ(nullptr, pq::openOpenAlAudioDevice());

    pq::HeadlessWindow window;
    klGameWindow = &window;
    pq::OpenAlAudioOutput openAl;
    pq::setAudioOutput(&openAl);
    EXPECT_EQ(0, klSoundInit());
    ScratchDir dir;
    EXPECT_EQ(0, klSoundLoadObject(dir.write("a.wav", canonicalWave(ramp(100))).c_str()));
    EXPECT_EQ(0, klSoundPlay(0, 1));
    EXPECT_EQ(0, klSoundStop(0));
    EXPECT_EQ(1, klSoundRelease());
    EXPECT_TRUE(window.boxes.empty());
    pq::setAudioOutput(nullptr);
    klGameWindow = nullptr;
}
