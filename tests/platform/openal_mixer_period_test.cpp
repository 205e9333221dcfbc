// The mixer's period asked for through a configuration in memory: a user's
// own configuration file is left alone, and otherwise the device the game
// opens mixes 2048 frames at the library's rate (1024 at the game's 22050 Hz)
// per wake-up, not the library's default half of that. A process of its own:
// the library reads its configuration once.
#include <gtest/gtest.h>

#include <AL/alc.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "platform/openal/mixer_period.h"
#include "platform/openal/openal_audio.h"

TEST(OpenAlMixerPeriodTest, AskedInMemoryUnlessTheUserNamesAConfiguration)
{
    ::setenv("ALSOFT_CONF", "/nonexistent/theirs.conf", 1);
    EXPECT_FALSE(pq::requestMixerPeriod(2048));
    EXPECT_STREQ("/nonexistent/theirs.conf", std::getenv("ALSOFT_CONF"));
    ::unsetenv("ALSOFT_CONF");

    ASSERT_TRUE(pq::requestMixerPeriod(2048));
    EXPECT_EQ(nullptr, std::getenv("ALSOFT_CONF"));  // no child inherits our descriptor's name

    const std::unique_ptr<pq::AudioDevice> device = pq::openOpenAlAudioDevice();
    ASSERT_NE(nullptr, device) << "the null back end every test gets opens";
    ALCdevice* al = alcGetContextsDevice(alcGetCurrentContext());
    ALCint frequency = 0, refresh = 0;
    alcGetIntegerv(al, ALC_FREQUENCY, 1, &frequency);
    alcGetIntegerv(al, ALC_REFRESH, 1, &refresh);
    ASSERT_GT(refresh, 0);
    EXPECT_GE(frequency / refresh, 1000)
        << frequency << " Hz mixed " << refresh << " times a second";
}
