/*
 * Implements the recording audio back end. openHeadlessAudioDevice starts a new generation of the
 * process-wide HeadlessAudioLog, which wipes its events and buffers. The state of each created
 * buffer lives in the log at its id, and the SoundBuffer handle holds only the log, its generation
 * and that id. Each handle call looks its state up, then changes it and records an AudioEvent, or
 * does nothing once a newer generation has begun. advance moves play positions as virtual time
 * passes.
 */
#include "platform/headless/headless_audio.h"

#include <utility>

namespace pq {

namespace {

class HeadlessSoundBuffer final : public SoundBuffer {
public:
    // The generation is captured at creation, so handles left over from an earlier device find no
    // state and change nothing.
    HeadlessSoundBuffer(HeadlessAudioLog& log, int id)
        : log_(log), generation_(log.generation()), id_(id)
    {}

    // The slot is kept with released set and its samples cleared, so later ids stay valid and
    // advance skips it.
    ~HeadlessSoundBuffer() override
    {
        if (HeadlessBuffer* b = state()) {
            b->playing = false;
            b->released = true;
            b->samples.clear();
            log_.record(AudioCall::Release, id_);
        }
    }

    bool play(bool loop) override
    {
        if (HeadlessBuffer* b = state()) {
            b->playing = true;
            b->looping = loop;
            log_.record(AudioCall::Play, id_, loop);
        }
        // Reports success even when the handle is stale and nothing was recorded.
        return true;
    }

    bool stop() override
    {
        if (HeadlessBuffer* b = state()) {
            b->playing = false;
            log_.record(AudioCall::Stop, id_);
        }
        return true;
    }

    bool rewind() override
    {
        if (HeadlessBuffer* b = state()) {
            b->position = 0;
            log_.record(AudioCall::Rewind, id_);
        }
        return true;
    }

    bool isPlaying() const override
    {
        const HeadlessBuffer* b = log_.bufferOf(generation_, id_);
        return b && b->playing;
    }

private:
    HeadlessBuffer* state() { return log_.bufferOf(generation_, id_); }

    HeadlessAudioLog& log_;
    uint64_t generation_;
    int id_;
};

class HeadlessAudioDevice final : public AudioDevice {
public:
    std::unique_ptr<SoundBuffer> createBuffer(const AudioFormat& format, const uint8_t* samples,
                                              size_t size, const std::string& label) override
    {
        HeadlessAudioLog& log = headlessAudioLog();
        HeadlessBuffer b;
        b.label = label;
        b.format = format;
        // The samples are copied into the log, so the caller's memory need not outlive the call.
        b.samples.assign(samples, samples + size);
        int id = log.addBuffer(std::move(b));
        log.record(AudioCall::Create, id);
        return std::make_unique<HeadlessSoundBuffer>(log, id);
    }
};

}  // namespace

void HeadlessAudioLog::advance(uint32_t ms)
{
    for (HeadlessBuffer& b : buffers_) {
        if (!b.playing || b.samples.empty()) continue;
        // Converts milliseconds to frames, then to bytes through blockAlign, which counts as 1
        // when it is 0. E.g. 44100 Hz, blockAlign 4, 10 ms gives 441 frames, or 1764 bytes.
        const uint64_t frames = uint64_t{b.format.sampleRate} * ms / 1000;
        const uint64_t end = b.position + frames * (b.format.blockAlign ? b.format.blockAlign : 1);
        // Reaching exactly the end counts as finished, not as still playing.
        if (end < b.samples.size()) {
            b.position = static_cast<size_t>(end);
        } else if (b.looping) {
            // A looping buffer keeps the overshoot; e.g. size 1000, position 900 and 300 bytes on
            // gives 1200 % 1000 = 200.
            b.position = static_cast<size_t>(end % b.samples.size());
        } else {
            // A buffer played once stops at its end and is rewound to the start.
            b.position = 0;
            b.playing = false;
        }
    }
}

void HeadlessAudioLog::startGeneration()
{
    events_.clear();
    buffers_.clear();
    // Bumping the generation makes every lookup by an older handle return null.
    ++generation_;
}

HeadlessBuffer* HeadlessAudioLog::bufferOf(uint64_t generation, int id)
{
    if (generation != generation_ || id < 0 || static_cast<size_t>(id) >= buffers_.size())
        return nullptr;
    return &buffers_[static_cast<size_t>(id)];
}

int HeadlessAudioLog::addBuffer(HeadlessBuffer b)
{
    buffers_.push_back(std::move(b));
    // An id is the buffer's index, so ids restart at 0 with each generation.
    return static_cast<int>(buffers_.size()) - 1;
}

void HeadlessAudioLog::record(AudioCall call, int id, bool loop)
{
    // at() throws std::out_of_range for an id that addBuffer never returned.
    events_.push_back(AudioEvent{call, id, buffers_.at(static_cast<size_t>(id)).label, loop});
}

HeadlessAudioLog& headlessAudioLog()
{
    // A function-local static: one log per process, built on first use.
    static HeadlessAudioLog log;
    return log;
}

std::string describeAudioEvent(const AudioEvent& e)
{
    // Indexed by the AudioCall value, so this array's order follows that enum. Each line reads
    // call, buffer id, label, and for Play also "loop" or "once".
    static const char* const kCallNames[] = {"create", "play", "stop", "rewind", "release"};
    std::string line = kCallNames[static_cast<int>(e.call)];
    line += ' ';
    line += std::to_string(e.buffer);
    line += ' ';
    line += e.label;
    if (e.call == AudioCall::Play) line += e.loop ? " loop" : " once";
    return line;
}

std::unique_ptr<AudioDevice> openHeadlessAudioDevice()
{
    headlessAudioLog().startGeneration();
    return std::make_unique<HeadlessAudioDevice>();
}

}  // namespace pq
