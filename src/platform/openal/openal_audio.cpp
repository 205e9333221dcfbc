// Every OpenAL call goes through one pattern: clear the error, call, check,
// and on failure log (stderr, when PQ_TRACE is set) and give up on that one
// operation. Nothing here ever shows a message: sound degrades to silence.
#include "platform/openal/openal_audio.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <algorithm>
#include <vector>

#include "platform/trace.h"

namespace pq {

namespace {

// Runs one AL call with a clean error state; true when it raised no error.
template<class Call> bool alCall(const char* what, Call&& call)
{
    alGetError();
    call();
    const ALenum error = alGetError();
    if (error == AL_NO_ERROR) return true;
    const ALchar* text = alGetString(error);
    trace("openal: %s failed: %s\n", what, text ? text : "unknown error");
    return false;
}

// The AL sample layout of a PCM format; 0 when AL cannot play it as is.
ALenum alFormatOf(const AudioFormat& f)
{
    if (f.formatTag != kAudioFormatPcm || f.sampleRate == 0) return 0;
    if (f.channels == 1 && f.bitsPerSample == 8) return AL_FORMAT_MONO8;
    if (f.channels == 1 && f.bitsPerSample == 16) return AL_FORMAT_MONO16;
    if (f.channels == 2 && f.bitsPerSample == 8) return AL_FORMAT_STEREO8;
    if (f.channels == 2 && f.bitsPerSample == 16) return AL_FORMAT_STEREO16;
    return 0;
}

// The device's mixer and the sources it mixes. While no source plays, the
// mixer can be paused (where the library offers it), so its thread stops
// waking up; any play resumes it first. Owned by the device, which outlives
// its buffers.
class Mixer {
public:
    explicit Mixer(ALCdevice* device) : device_(device)
    {
        if (alcIsExtensionPresent(device, "ALC_SOFT_pause_device")) {
            pause_ = reinterpret_cast<LPALCDEVICEPAUSESOFT>(
                alcGetProcAddress(device, "alcDevicePauseSOFT"));
            resume_ = reinterpret_cast<LPALCDEVICERESUMESOFT>(
                alcGetProcAddress(device, "alcDeviceResumeSOFT"));
        }
    }

    void add(ALuint source) { sources_.push_back(source); }
    void remove(ALuint source)
    {
        sources_.erase(std::remove(sources_.begin(), sources_.end(), source), sources_.end());
    }

    void wake()
    {
        if (!resting_) return;
        resume_(device_);
        resting_ = false;
        trace("openal: mixer resumed\n");
    }

    // True once the mixer rests, or when it never can.
    bool restIfSilent()
    {
        if (resting_ || !pause_ || !resume_) return true;
        for (ALuint source : sources_) {
            ALint state = AL_INITIAL;
            alGetSourcei(source, AL_SOURCE_STATE, &state);
            if (state == AL_PLAYING) return false;
        }
        pause_(device_);
        resting_ = true;
        trace("openal: mixer paused, nothing plays\n");
        return true;
    }

private:
    ALCdevice* device_;
    LPALCDEVICEPAUSESOFT pause_ = nullptr;
    LPALCDEVICERESUMESOFT resume_ = nullptr;
    std::vector<ALuint> sources_;
    bool resting_ = false;
};

// One static buffer and the source that plays it.
class OpenAlSoundBuffer final : public SoundBuffer {
public:
    OpenAlSoundBuffer(Mixer& mixer, ALuint buffer, ALuint source)
        : mixer_(mixer), buffer_(buffer), source_(source)
    {
        mixer_.add(source_);
    }

    ~OpenAlSoundBuffer() override
    {
        mixer_.remove(source_);
        alCall("alSourceStop", [&] { alSourceStop(source_); });
        alCall("alDeleteSources", [&] { alDeleteSources(1, &source_); });
        alCall("alDeleteBuffers", [&] { alDeleteBuffers(1, &buffer_); });
    }

    bool play(bool loop) override
    {
        mixer_.wake();
        return alCall("alSourcei(AL_LOOPING)",
                      [&] { alSourcei(source_, AL_LOOPING, loop ? AL_TRUE : AL_FALSE); }) &&
               alCall("alSourcePlay", [&] { alSourcePlay(source_); });
    }

    bool stop() override
    {
        return alCall("alSourcePause", [&] { alSourcePause(source_); });
    }

    bool rewind() override
    {
        // Rewinding a playing source would stop it; moving its offset does not.
        if (isPlaying())
            return alCall("alSourcei(AL_SAMPLE_OFFSET)",
                          [&] { alSourcei(source_, AL_SAMPLE_OFFSET, 0); });
        return alCall("alSourceRewind", [&] { alSourceRewind(source_); });
    }

    bool isPlaying() const override
    {
        ALint state = AL_INITIAL;
        alCall("alGetSourcei(AL_SOURCE_STATE)",
               [&] { alGetSourcei(source_, AL_SOURCE_STATE, &state); });
        return state == AL_PLAYING;
    }

private:
    Mixer& mixer_;
    ALuint buffer_;
    ALuint source_;
};

class OpenAlAudioDevice final : public AudioDevice {
public:
    OpenAlAudioDevice(ALCdevice* device, ALCcontext* context)
        : device_(device), context_(context), mixer_(device)
    {}

    ~OpenAlAudioDevice() override
    {
        mixer_.wake();  // a paused device is resumed before it is closed
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(context_);
        alcCloseDevice(device_);
    }

    std::unique_ptr<SoundBuffer> createBuffer(const AudioFormat& format, const uint8_t* samples,
                                              size_t size, const std::string& label) override
    {
        const ALenum alFormat = alFormatOf(format);
        if (alFormat == 0) {
            trace("openal: %s: unsupported format (tag %u, %u channels, %u bits)\n", label.c_str(),
                  format.formatTag, format.channels, format.bitsPerSample);
            return nullptr;
        }
        // AL takes whole frames only; a torn last frame is not playable anyway.
        const size_t frameBytes = size_t{format.channels} * format.bitsPerSample / 8;
        const size_t usable = size - size % frameBytes;
        if (usable > size_t{0x7FFFFFFF}) return nullptr;

        ALuint buffer = 0;
        if (!alCall("alGenBuffers", [&] { alGenBuffers(1, &buffer); })) return nullptr;
        ALuint source = 0;
        const bool ok =
            alCall("alBufferData",
                   [&] {
                       alBufferData(buffer, alFormat, samples, static_cast<ALsizei>(usable),
                                    static_cast<ALsizei>(format.sampleRate));
                   }) &&
            alCall("alGenSources", [&] { alGenSources(1, &source); });
        if (!ok) {
            trace("openal: %s: no buffer\n", label.c_str());
            alCall("alDeleteBuffers", [&] { alDeleteBuffers(1, &buffer); });
            return nullptr;
        }
        // Heard as recorded: no placement in space, no distance fading.
        alCall("alSourcei(AL_SOURCE_RELATIVE)",
               [&] { alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE); });
        if (!alCall("alSourcei(AL_BUFFER)",
                    [&] { alSourcei(source, AL_BUFFER, static_cast<ALint>(buffer)); })) {
            alCall("alDeleteSources", [&] { alDeleteSources(1, &source); });
            alCall("alDeleteBuffers", [&] { alDeleteBuffers(1, &buffer); });
            return nullptr;
        }
        return std::make_unique<OpenAlSoundBuffer>(mixer_, buffer, source);
    }

    bool settle() override { return mixer_.restIfSilent(); }

private:
    ALCdevice* device_;
    ALCcontext* context_;
    Mixer mixer_;
};

}  // namespace

std::unique_ptr<AudioDevice> openOpenAlAudioDevice()
{
    ALCdevice* device = alcOpenDevice(nullptr);
    if (!device) {
        trace("openal: no output device; sound disabled\n");
        return nullptr;
    }
    ALCcontext* context = alcCreateContext(device, nullptr);
    if (!context || !alcMakeContextCurrent(context)) {
        trace("openal: no context; sound disabled\n");
        if (context) alcDestroyContext(context);
        alcCloseDevice(device);
        return nullptr;
    }
    // Headroom for sounds that overlap; without it the mix can clip.
    alCall("alListenerf(AL_GAIN)", [] { alListenerf(AL_GAIN, kAudioMasterGain); });
    return std::make_unique<OpenAlAudioDevice>(device, context);
}

}  // namespace pq
