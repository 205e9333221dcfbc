// The sound table over the headless device: loading, the resource fallback,
// the reported failures, play/stop semantics and the disabled paths.
#include <gtest/gtest.h>

#include <string>

#include "common/scratch_dir.h"
#include "diagnostics/diagnostics.h"
#include "platform/headless/headless_audio.h"
#include "platform/headless/headless_window.h"
#include "platform/resources.h"
#include "sound/sound.h"
#include "sound/wave_fixtures.h"

namespace {

// When open returns null, klSoundInit returns 0, and every later call returns 0 without a message
// box or an audio event.
class NoDevice final : public pq::AudioOutput {
public:
    std::unique_ptr<pq::AudioDevice> open() override { return nullptr; }
};

// A device that has no room for any buffer.
class FullDevice final : public pq::AudioDevice {
public:
    // Every load reaches the device and fails here, which klSoundLoadObject reports as "can't
    // create sound buffer".
    std::unique_ptr<pq::SoundBuffer> createBuffer(const pq::AudioFormat&, const uint8_t*, size_t,
                                                  const std::string&) override
    {
        return nullptr;
    }
};
class FullDeviceOutput final : public pq::AudioOutput {
public:
    std::unique_ptr<pq::AudioDevice> open() override { return std::make_unique<FullDevice>(); }
};

// Each test starts with sound initialised over window_ and two fresh wave files; TearDown restores
// the default output and clears the game window so the next test's klSoundInit starts from the
// same state.
class SoundObjectsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Load failures are shown as boxes and posted messages on klGameWindow, so it has to point
        // at window_ before anything can report.
        klGameWindow = &window_;
        ASSERT_EQ(1, klSoundInit());
        // At 22050 Hz mono, 4410 bytes of 16-bit data are 2205 samples and 2205 bytes of 8-bit
        // data are 2205 samples, so each file lasts 0.1 s.
        bgm_ = dir_.write("bgm.wav", canonicalWave(ramp(4410), 16));  // 0.1 s
        gulp_ = dir_.write("gokkun.wav", canonicalWave(ramp(2205)));  // 0.1 s
    }
    void TearDown() override
    {
        klSoundRelease();
        pq::setAudioOutput(nullptr);
        klGameWindow = nullptr;
    }

    std::vector<std::string> boxTexts() const
    {
        std::vector<std::string> texts;
        // Each box is rendered as "caption: text", so an expected string of "Error: ..." also
        // checks the caption.
        for (const auto& b : window_.boxes) texts.push_back(b.caption + ": " + b.text);
        return texts;
    }

    std::vector<std::string> eventLines() const
    {
        std::vector<std::string> lines;
        for (const pq::AudioEvent& e : pq::headlessAudioLog().events())
            lines.push_back(pq::describeAudioEvent(e));
        return lines;
    }

    // The headless buffer of the current device made under that name.
    const pq::HeadlessBuffer& bufferNamed(const std::string& label) const
    {
        const pq::HeadlessAudioLog& log = pq::headlessAudioLog();
        // The label is the name passed to klSoundLoadObject. The log still holds released buffers,
        // so tests can inspect them after klSoundRelease. Throwing turns a missing buffer into a
        // test error instead of an invalid reference.
        for (int id = 0; id < log.bufferCount(); ++id)
            if (log.buffer(id).label == label) return log.buffer(id);
        throw std::runtime_error("no buffer " + label);
    }

    pq::HeadlessWindow window_;
    ScratchDir dir_;
    std::string bgm_;
    std::string gulp_;
};

TEST_F(SoundObjectsTest, LoadsTakeIndicesInOrderAndKeepTheirFormat)
{
    // Indices count up from 0 in load order, and klSoundName returns the exact string that was
    // loaded.
    EXPECT_EQ(0, klSoundLoadObject(bgm_.c_str()));
    EXPECT_EQ(1, klSoundLoadObject(gulp_.c_str()));
    EXPECT_EQ(bgm_, klSoundName(0));
    EXPECT_EQ(gulp_, klSoundName(1));
    EXPECT_EQ(nullptr, klSoundName(2));

    const pq::HeadlessBuffer& bgm = bufferNamed(bgm_);
    EXPECT_EQ(16, bgm.format.bitsPerSample);
    EXPECT_EQ(22050u, bgm.format.sampleRate);
    EXPECT_EQ(ramp(4410), bgm.samples);
    EXPECT_EQ(8, bufferNamed(gulp_).format.bitsPerSample);
    EXPECT_TRUE(window_.boxes.empty());
}

TEST_F(SoundObjectsTest, TheHundredAndFirstLoadOverflows)
{
    // The last slot is klSoundTableSize - 1. The overflowing load returns 0, the same value as a
    // valid first index, so the failure shows only in the box and the posted Close message.
    for (int i = 0; i < klSoundTableSize; ++i) ASSERT_EQ(i, klSoundLoadObject(gulp_.c_str()));
    EXPECT_EQ(0, klSoundLoadObject(gulp_.c_str()));
    EXPECT_EQ(std::vector<std::string>{"Error: klSoundLoadObject : Object over flow"}, boxTexts());
    ASSERT_EQ(1u, window_.posted.size());
    EXPECT_EQ(pq::msg::Close, window_.posted[0].id);
}

TEST_F(SoundObjectsTest, PlayRestartsFromTheBeginning)
{
    const int gulp = klSoundLoadObject(gulp_.c_str());
    pq::headlessAudioLog().clearEvents();
    EXPECT_EQ(1, klSoundPlay(gulp, 0));
    pq::headlessAudioLog().advance(50);
    // At 8 bits and 22050 Hz, 50 ms is 1102.5 bytes, truncated to 1102.
    EXPECT_EQ(1102u, bufferNamed(gulp_).position);

    EXPECT_EQ(1, klSoundPlay(gulp, 0));
    EXPECT_EQ(0u, bufferNamed(gulp_).position);
    EXPECT_TRUE(bufferNamed(gulp_).playing);
    const std::string g = gulp_;
    // A play while already playing logs the same stop, rewind, play-once sequence as the first
    // play, with 0 as the buffer's number.
    EXPECT_EQ((std::vector<std::string>{"stop 0 " + g, "rewind 0 " + g, "play 0 " + g + " once",
                                        "stop 0 " + g, "rewind 0 " + g, "play 0 " + g + " once"}),
              eventLines());
}

TEST_F(SoundObjectsTest, StopRewindsAndLoopingRepeats)
{
    klSoundLoadObject(gulp_.c_str());
    const int bgm = klSoundLoadObject(bgm_.c_str());
    klSoundPlay(bgm, 1);
    pq::headlessAudioLog().advance(130);  // past the 100 ms end: wraps
    EXPECT_TRUE(bufferNamed(bgm_).playing);
    // At 16 bits, 130 ms is 2866 samples, or 5732 bytes. Past the 4410-byte end, the looping
    // buffer wraps to 5732 - 4410 = 1322.
    EXPECT_EQ(2866u * 2 - 4410, bufferNamed(bgm_).position);

    EXPECT_EQ(1, klSoundStop(bgm));
    EXPECT_FALSE(bufferNamed(bgm_).playing);
    EXPECT_EQ(0u, bufferNamed(bgm_).position);
}

TEST_F(SoundObjectsTest, SeveralSoundsPlayAtOnce)
{
    const int bgm = klSoundLoadObject(bgm_.c_str());
    const int gulp = klSoundLoadObject(gulp_.c_str());
    klSoundPlay(bgm, 1);
    klSoundPlay(gulp, 0);
    EXPECT_TRUE(bufferNamed(bgm_).playing);
    EXPECT_TRUE(bufferNamed(gulp_).playing);
    pq::headlessAudioLog().advance(200);  // the gulp ends, the music loops on
    EXPECT_TRUE(bufferNamed(bgm_).playing);
    EXPECT_FALSE(bufferNamed(gulp_).playing);
}

TEST_F(SoundObjectsTest, IndicesWithoutASoundDoNothing)
{
    klSoundLoadObject(gulp_.c_str());
    pq::headlessAudioLog().clearEvents();
    // Index 1 is one past the only loaded sound, and -1, 99 and 100 lie outside it too; none of
    // them may reach the device.
    for (int index : {-1, 1, 99, 100}) {
        EXPECT_EQ(0, klSoundPlay(index, 0)) << index;
        EXPECT_EQ(0, klSoundStop(index)) << index;
    }
    EXPECT_TRUE(pq::headlessAudioLog().events().empty());
}

TEST_F(SoundObjectsTest, ReleaseStopsAndFreesEveryBuffer)
{
    klSoundLoadObject(bgm_.c_str());
    klSoundPlay(0, 1);
    // Release returns 1. After it, the table is empty, so names are null and play returns 0.
    EXPECT_EQ(1, klSoundRelease());
    EXPECT_FALSE(bufferNamed(bgm_).playing);
    EXPECT_TRUE(bufferNamed(bgm_).released);
    EXPECT_EQ(nullptr, klSoundName(0));
    EXPECT_EQ(0, klSoundPlay(0, 0));
}

TEST_F(SoundObjectsTest, UnreadableFileFallsBackToAWaveOrRawResource)
{
    const auto waveImage = canonicalWave(ramp(30));
    const auto rawImage = canonicalWave(ramp(40), 16);
    // A name that is not a readable file is looked up as a resource. Because "ding" is registered
    // under both types, the 30-byte WAVE image shows which type is tried first.
    pq::registerResource("WAVE", "ding", waveImage);
    pq::registerResource(pq::kResourceTypeRaw, "dong", rawImage);
    pq::registerResource(pq::kResourceTypeRaw, "ding", rawImage);  // "WAVE" comes first

    EXPECT_EQ(0, klSoundLoadObject("ding"));
    // "DONG" finds the resource registered as "dong", while the buffer keeps the name exactly as
    // passed.
    EXPECT_EQ(1, klSoundLoadObject("DONG"));
    EXPECT_EQ(ramp(30), bufferNamed("ding").samples);
    EXPECT_EQ(ramp(40), bufferNamed("DONG").samples);
    EXPECT_EQ(16, bufferNamed("DONG").format.bitsPerSample);
    EXPECT_TRUE(window_.boxes.empty());

    // The resource registry outlives the test, so each registration is removed here.
    pq::unregisterResource("WAVE", "ding");
    pq::unregisterResource(pq::kResourceTypeRaw, "ding");
    pq::unregisterResource(pq::kResourceTypeRaw, "dong");
}

TEST_F(SoundObjectsTest, ReportedFailuresReturnZero)
{
    auto shortImage = canonicalWave(ramp(30));
    // The canonical header is 44 bytes, so 60 bytes keep only 16 of the 30 declared data bytes.
    shortImage.resize(60);  // declares 30 bytes of data, holds 16
    pq::registerResource("WAVE", "short", shortImage);
    const std::string otherForm = dir_.write(
        "movie.wav", riffImage({{"fmt ", pcmFormat(), {}}, {"data", ramp(4), {}}}, "AVI "));
    const std::string longName = gulp_ + std::string(300, 'x');

    // A missing file, a non-WAVE RIFF form, a truncated resource, an over-long missing name and a
    // null name all give the same "not found" box and return 0.
    EXPECT_EQ(0, klSoundLoadObject((dir_.path() / "missing.wav").c_str()));
    EXPECT_EQ(0, klSoundLoadObject(otherForm.c_str()));
    EXPECT_EQ(0, klSoundLoadObject("short"));
    EXPECT_EQ(0, klSoundLoadObject(longName.c_str()));
    EXPECT_EQ(0, klSoundLoadObject(nullptr));
    const std::string notFound = "Error: klSoundLoadObject : not found wave resource";
    EXPECT_EQ((std::vector<std::string>{notFound, notFound, notFound, notFound, notFound}),
              boxTexts());
    pq::unregisterResource("WAVE", "short");
}

TEST_F(SoundObjectsTest, OverlongNameIsReportedAfterTheBufferIsMade)
{
    const std::string deep = (dir_.path() / std::string(200, 'd')).string();
    std::filesystem::create_directory(deep);
    std::string name = deep;
    while (name.size() < 270) name += "/" + std::string(30, 'n');
    std::filesystem::create_directories(std::filesystem::path(name).parent_path());
    std::filesystem::copy_file(gulp_, name);

    // Unlike the 300-character missing name in the previous test, which reports "not found", this
    // path exists and reads as a wave, so it is its length that gets reported.
    EXPECT_EQ(0, klSoundLoadObject(name.c_str()));
    EXPECT_EQ(
        std::vector<std::string>{
            "Error: klSoundLoadObject : filename or resource name buffer over flow"},
        boxTexts());
}

TEST(SoundDeviceFailureTest, DeviceWithoutRoomReportsTheBuffer)
{
    pq::HeadlessWindow window;
    // This test does not use the fixture, so it sets and restores the window and output itself.
    klGameWindow = &window;
    FullDeviceOutput full;
    pq::setAudioOutput(&full);
    ASSERT_EQ(1, klSoundInit());
    ScratchDir dir;
    EXPECT_EQ(0, klSoundLoadObject(dir.write("a.wav", canonicalWave(ramp(10))).c_str()));
    ASSERT_EQ(1u, window.boxes.size());
    EXPECT_EQ("klSoundLoadObject : can't create sound buffer", window.boxes[0].text);
    klSoundRelease();
    pq::setAudioOutput(nullptr);
    klGameWindow = nullptr;
}

TEST(SoundDisabledTest, WithoutADeviceEverythingIsSilentAndReturnsZero)
{
    pq::HeadlessWindow window;
    klGameWindow = &window;
    NoDevice none;
    pq::setAudioOutput(&none);
    pq::headlessAudioLog().clearEvents();
    // With NoDevice, init returns 0, and every call below must stay silent.
    EXPECT_EQ(0, klSoundInit());
    ScratchDir dir;
    const std::string wave = dir.write("a.wav", canonicalWave(ramp(10)));
    EXPECT_EQ(0, klSoundLoadObject(wave.c_str()));
    EXPECT_EQ(0, klSoundLoadObject("no such sound"));
    // With no device, nothing enters the table, so even twice the table size never reports an
    // overflow.
    for (int i = 0; i < 2 * klSoundTableSize; ++i)
        EXPECT_EQ(0, klSoundLoadObject(wave.c_str()));  // never overflows either
    EXPECT_EQ(0, klSoundPlay(0, 1));
    EXPECT_EQ(0, klSoundStop(0));
    // Release still returns 1 when nothing was opened.
    EXPECT_EQ(1, klSoundRelease());
    EXPECT_TRUE(window.boxes.empty());
    EXPECT_TRUE(pq::headlessAudioLog().events().empty());
    pq::setAudioOutput(nullptr);
    klGameWindow = nullptr;
}

}  // namespace
