// The audio output the sound layer plays through: a device that mixes any
// number of static buffers at once, each in its own format. A buffer is filled
// once when created; afterwards it is only started, stopped and rewound.
//
// Devices come from the platform service pq::audioOutput() (services.h):
// headless (records every call, for tests and the round runner) unless a
// program installs OpenAL Soft's (src/platform/openal) at start.
#pragma once
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace pq {

// The fields of a RIFF "fmt " block the devices need.
struct AudioFormat {
    uint16_t formatTag = 0;  // 1 = PCM
    uint16_t channels = 0;
    uint32_t sampleRate = 0;  // frames per second
    uint32_t bytesPerSecond = 0;
    uint16_t blockAlign = 0;     // bytes per frame
    uint16_t bitsPerSample = 0;  // 8 (unsigned) or 16 (signed) for PCM
};

inline constexpr uint16_t kAudioFormatPcm = 1;

// The level every device mixes at. Each recording is mastered near full
// scale on its own; this headroom keeps their sum at the loudest moment of a
// round (music, a jingle and a swallow at once) below full scale, where the
// output would clip.
inline constexpr float kAudioMasterGain = 0.6f;

// One static buffer. Every operation returns true when the device did it.
class SoundBuffer {
public:
    virtual ~SoundBuffer() = default;  // stops the sound and frees the buffer

    // Starts from the current position; loop repeats the whole buffer until
    // stopped. On a buffer that is already playing the back ends differ (one
    // carries on, another restarts it): stop and rewind first for a defined
    // start.
    virtual bool play(bool loop) = 0;

    // Halts at the current position. isPlaying() is false at once, but a
    // device may let what was being heard die away over a few milliseconds,
    // since a sound cut off mid-wave clicks.
    virtual bool stop() = 0;

    // Moves the play position to the first frame (playing or not).
    virtual bool rewind() = 0;

    // True while the sound is being heard (a sound played once stops by
    // itself at its end).
    virtual bool isPlaying() const = 0;
};

class AudioDevice {
public:
    virtual ~AudioDevice() = default;  // buffers must be destroyed first

    // Copies size bytes of samples into a new static buffer. label names the
    // sound in logs. Null when the device cannot hold that format or memory
    // runs out.
    virtual std::unique_ptr<SoundBuffer> createBuffer(const AudioFormat& format,
                                                      const uint8_t* samples, size_t size,
                                                      const std::string& label) = 0;

    // Called regularly by the sound layer: a device may let its mixer rest
    // while no buffer is playing. Playing a buffer wakes it again, so callers
    // see no difference but the time the mixer no longer spends. False while
    // the mixer still runs and wants to be asked again later.
    virtual bool settle() { return true; }
};

// The audio service: where devices come from, and the player's volume.
class AudioOutput {
public:
    virtual ~AudioOutput() = default;
    // A new device; null when there is none (sound then disabled).
    virtual std::unique_ptr<AudioDevice> open() = 0;

    // The player's volume over the designed mix, from 0 (silent) to 1 (as
    // mixed, the default): one gain on the whole output, so the sounds keep
    // their balance. Reaches the device open now and those opened later.
    void setVolume(float level)
    {
        volume_ = std::clamp(level, 0.0f, 1.0f);
        applyVolume();
    }
    float volume() const { return volume_; }

protected:
    // Gives the open device, if any, volume() now.
    virtual void applyVolume() {}

private:
    float volume_ = 1.0f;
};

// The process-wide audio output, a platform service (services.h).
AudioOutput& audioOutput();
void setAudioOutput(AudioOutput* backEnd);

// A new device from the installed audio output; null when none can be opened.
inline std::unique_ptr<AudioDevice> openAudioDevice() { return audioOutput().open(); }

}  // namespace pq
