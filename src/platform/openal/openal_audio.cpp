// Every OpenAL call goes through one pattern: clear the error, call, check,
// and on failure log (stderr, when PQ_TRACE is set) and give up on that one
// operation. Nothing here ever shows a message: sound degrades to silence.
#include "platform/openal/openal_audio.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <algorithm>
#include <vector>

#include "platform/openal/fade_out.h"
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

// Applies the AL changes made while it lives in one mixer update, where the
// library offers it: a fade begins in the very update its sound stops.
class OneUpdate {
public:
    OneUpdate()
    {
        if (!alIsExtensionPresent("AL_SOFT_deferred_updates")) return;
        defer_ = reinterpret_cast<LPALDEFERUPDATESSOFT>(alGetProcAddress("alDeferUpdatesSOFT"));
        process_ =
            reinterpret_cast<LPALPROCESSUPDATESSOFT>(alGetProcAddress("alProcessUpdatesSOFT"));
        if (defer_ && process_) defer_();
    }
    ~OneUpdate()
    {
        if (defer_ && process_) process_();
    }
    OneUpdate(const OneUpdate&) = delete;
    OneUpdate& operator=(const OneUpdate&) = delete;

private:
    LPALDEFERUPDATESSOFT defer_ = nullptr;
    LPALPROCESSUPDATESSOFT process_ = nullptr;
};

// The samples of a sound and the AL objects that play it: its static buffer
// and source, and a second source with a small buffer that plays the fade a
// stop ends with (none when AL could not make them: a stop then cuts).
struct AlSound {
    AudioFormat format;
    ALenum alFormat = 0;
    std::vector<uint8_t> samples;
    ALuint buffer = 0;
    ALuint source = 0;
    ALuint fadeBuffer = 0;
    ALuint fadeSource = 0;
};

// A new source that plays as recorded: no placement in space, no distance
// fading. 0 when AL has none.
ALuint newSource()
{
    ALuint source = 0;
    if (!alCall("alGenSources", [&] { alGenSources(1, &source); })) return 0;
    alCall("alSourcei(AL_SOURCE_RELATIVE)",
           [&] { alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE); });
    return source;
}

// A new buffer holding `size` bytes of samples; 0 when AL refused them.
ALuint newBuffer(const AlSound& sound, const uint8_t* bytes, size_t size)
{
    ALuint buffer = 0;
    if (!alCall("alGenBuffers", [&] { alGenBuffers(1, &buffer); })) return 0;
    if (alCall("alBufferData", [&] {
            alBufferData(buffer, sound.alFormat, bytes, static_cast<ALsizei>(size),
                         static_cast<ALsizei>(sound.format.sampleRate));
        }))
        return buffer;
    alCall("alDeleteBuffers", [&] { alDeleteBuffers(1, &buffer); });
    return 0;
}

// Stops and deletes whichever of the sound's AL objects exist.
void deleteAl(AlSound& sound)
{
    for (ALuint* source : {&sound.source, &sound.fadeSource}) {
        if (!*source) continue;
        alCall("alSourceStop", [&] { alSourceStop(*source); });
        alCall("alDeleteSources", [&] { alDeleteSources(1, source); });
        *source = 0;
    }
    for (ALuint* buffer : {&sound.buffer, &sound.fadeBuffer}) {
        if (*buffer) alCall("alDeleteBuffers", [&] { alDeleteBuffers(1, buffer); });
        *buffer = 0;
    }
}

// The sound's static buffer and source, then the fade's pair (a sound
// without them still plays; its stop then cuts). False when the sound cannot
// play at all; whatever was made is then deleted.
bool makeAl(AlSound& sound)
{
    sound.buffer = newBuffer(sound, sound.samples.data(), sound.samples.size());
    sound.source = sound.buffer ? newSource() : 0;
    if (!sound.source || !alCall("alSourcei(AL_BUFFER)", [&] {
            alSourcei(sound.source, AL_BUFFER, static_cast<ALint>(sound.buffer));
        })) {
        deleteAl(sound);
        return false;
    }
    sound.fadeSource = newSource();
    if (sound.fadeSource && !alCall("alGenBuffers", [&] { alGenBuffers(1, &sound.fadeBuffer); })) {
        alCall("alDeleteSources", [&] { alDeleteSources(1, &sound.fadeSource); });
        sound.fadeSource = 0;
    }
    return true;
}

// One static buffer and the source that plays it.
class OpenAlSoundBuffer final : public SoundBuffer {
public:
    OpenAlSoundBuffer(Mixer& mixer, AlSound sound) : mixer_(mixer), sound_(std::move(sound))
    {
        mixer_.add(sound_.source);
        if (sound_.fadeSource) mixer_.add(sound_.fadeSource);
    }

    ~OpenAlSoundBuffer() override
    {
        mixer_.remove(sound_.source);
        mixer_.remove(sound_.fadeSource);
        deleteAl(sound_);
    }

    bool play(bool loop) override
    {
        mixer_.wake();
        return alCall("alSourcei(AL_LOOPING)",
                      [&] { alSourcei(sound_.source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE); }) &&
               alCall("alSourcePlay", [&] { alSourcePlay(sound_.source); });
    }

    // The position halts at once; what was being heard goes on from there
    // for a few milliseconds, fading out on the second source.
    bool stop() override
    {
        if (!isPlaying()) return alCall("alSourcePause", [&] { alSourcePause(sound_.source); });
        const OneUpdate together;
        startFade();
        return alCall("alSourcePause", [&] { alSourcePause(sound_.source); });
    }

    bool rewind() override
    {
        // Rewinding a playing source would stop it; moving its offset does not.
        if (isPlaying())
            return alCall("alSourcei(AL_SAMPLE_OFFSET)",
                          [&] { alSourcei(sound_.source, AL_SAMPLE_OFFSET, 0); });
        return alCall("alSourceRewind", [&] { alSourceRewind(sound_.source); });
    }

    bool isPlaying() const override
    {
        ALint state = AL_INITIAL;
        alCall("alGetSourcei(AL_SOURCE_STATE)",
               [&] { alGetSourcei(sound_.source, AL_SOURCE_STATE, &state); });
        return state == AL_PLAYING;
    }

private:
    void startFade()
    {
        if (!sound_.fadeSource) return;
        ALint offset = 0;
        ALint looping = AL_FALSE;
        alGetSourcei(sound_.source, AL_SAMPLE_OFFSET, &offset);
        alGetSourcei(sound_.source, AL_LOOPING, &looping);
        const std::vector<uint8_t> tail = fadeOutFrom(
            sound_.format, sound_.samples, static_cast<size_t>(std::max(offset, 0)), looping);
        if (tail.empty()) return;
        const ALuint fadeSource = sound_.fadeSource;
        const ALuint fadeBuffer = sound_.fadeBuffer;
        // A buffer a source holds cannot be refilled.
        alCall("alSourceStop", [&] { alSourceStop(fadeSource); });
        alCall("alSourcei(AL_BUFFER)", [&] { alSourcei(fadeSource, AL_BUFFER, 0); });
        const bool filled = alCall("alBufferData",
                                   [&] {
                                       alBufferData(fadeBuffer, sound_.alFormat, tail.data(),
                                                    static_cast<ALsizei>(tail.size()),
                                                    static_cast<ALsizei>(sound_.format.sampleRate));
                                   }) &&
                            alCall("alSourcei(AL_BUFFER)", [&] {
                                alSourcei(fadeSource, AL_BUFFER, static_cast<ALint>(fadeBuffer));
                            });
        if (filled) alCall("alSourcePlay", [&] { alSourcePlay(fadeSource); });
    }

    Mixer& mixer_;
    AlSound sound_;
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

        AlSound sound;
        sound.format = format;
        sound.alFormat = alFormat;
        sound.samples.assign(samples, samples + usable);  // the fade is made from them
        if (!makeAl(sound)) {
            trace("openal: %s: no buffer\n", label.c_str());
            return nullptr;
        }
        return std::make_unique<OpenAlSoundBuffer>(mixer_, std::move(sound));
    }

    bool settle() override { return mixer_.restIfSilent(); }

private:
    ALCdevice* device_;
    ALCcontext* context_;
    Mixer mixer_;
};

void setListenerGain(float volume)
{
    // Headroom for sounds that overlap; without it the mix can clip.
    alCall("alListenerf(AL_GAIN)", [volume] { alListenerf(AL_GAIN, kAudioMasterGain * volume); });
}

}  // namespace

void OpenAlAudioOutput::applyVolume()
{
    // The device's context is made current when it opens and given up when
    // it closes: without one no device is open, and the next takes volume().
    if (alcGetCurrentContext()) setListenerGain(volume());
}

std::unique_ptr<AudioDevice> openOpenAlAudioDevice(float volume)
{
    ALCdevice* device = alcOpenDevice(nullptr);
    if (!device) {
        trace("openal: no output device; sound disabled\n");
        return nullptr;
    }
    // Every sound of the game is recorded at 22050 Hz: mixing at that rate
    // needs no resampling and half the work of the usual 44.1 or 48 kHz. The
    // device may still pick another rate; the attribute is only a request.
    // The master gain already keeps the loudest mix below full scale, so the
    // limiter, which works out a gain for every sample, is left off.
    const ALCint attributes[] = {ALC_FREQUENCY, 22050, ALC_OUTPUT_LIMITER_SOFT, ALC_FALSE, 0};
    ALCcontext* context = alcCreateContext(device, attributes);
    if (!context || !alcMakeContextCurrent(context)) {
        trace("openal: no context; sound disabled\n");
        if (context) alcDestroyContext(context);
        alcCloseDevice(device);
        return nullptr;
    }
    setListenerGain(volume);
    return std::make_unique<OpenAlAudioDevice>(device, context);
}

}  // namespace pq
