#include "platform/headless/headless_audio.h"

#include <utility>

namespace pq {

namespace {

class HeadlessSoundBuffer final : public SoundBuffer {
public:
    HeadlessSoundBuffer(HeadlessAudioLog& log, int id) : log_(log), id_(id) {}

    ~HeadlessSoundBuffer() override
    {
        HeadlessBuffer& b = log_.mutableBuffer(id_);
        b.playing = false;
        b.released = true;
        b.samples.clear();
        log_.record(AudioCall::Release, id_);
    }

    bool play(bool loop) override
    {
        HeadlessBuffer& b = log_.mutableBuffer(id_);
        b.playing = true;
        b.looping = loop;
        log_.record(AudioCall::Play, id_, loop);
        return true;
    }

    bool stop() override
    {
        log_.mutableBuffer(id_).playing = false;
        log_.record(AudioCall::Stop, id_);
        return true;
    }

    bool rewind() override
    {
        log_.mutableBuffer(id_).position = 0;
        log_.record(AudioCall::Rewind, id_);
        return true;
    }

    bool isPlaying() const override { return log_.buffer(id_).playing; }

private:
    HeadlessAudioLog& log_;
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
        b.samples.assign(samples, samples + size);
        int id = log.addBuffer(std::move(b));
        log.record(AudioCall::Create, id);
        return std::make_unique<HeadlessSoundBuffer>(log, id);
    }
};

AudioDeviceFactory g_factory = openHeadlessAudioDevice;

}  // namespace

void HeadlessAudioLog::advance(uint32_t ms)
{
    for (HeadlessBuffer& b : buffers_) {
        if (!b.playing || b.samples.empty())
            continue;
        uint64_t bytes = uint64_t{b.format.bytesPerSecond} * ms / 1000;
        uint64_t end = b.position + bytes;
        if (end < b.samples.size()) {
            b.position = static_cast<size_t>(end);
        } else if (b.looping) {
            b.position = static_cast<size_t>(end % b.samples.size());
        } else {
            b.position = 0;
            b.playing = false;
        }
    }
}

int HeadlessAudioLog::addBuffer(HeadlessBuffer b)
{
    buffers_.push_back(std::move(b));
    return static_cast<int>(buffers_.size()) - 1;
}

void HeadlessAudioLog::record(AudioCall call, int id, bool loop)
{
    events_.push_back(AudioEvent{call, id, buffers_.at(static_cast<size_t>(id)).label, loop});
}

HeadlessAudioLog& headlessAudioLog()
{
    static HeadlessAudioLog log;
    return log;
}

std::string describeAudioEvent(const AudioEvent& e)
{
    static const char* const kCallNames[] = {"create", "play", "stop", "rewind", "release"};
    std::string line = kCallNames[static_cast<int>(e.call)];
    line += ' ';
    line += std::to_string(e.buffer);
    line += ' ';
    line += e.label;
    if (e.call == AudioCall::Play)
        line += e.loop ? " loop" : " once";
    return line;
}

std::unique_ptr<AudioDevice> openHeadlessAudioDevice()
{
    return std::make_unique<HeadlessAudioDevice>();
}

// The device provider sits beside its default back end.
void setAudioDeviceFactory(AudioDeviceFactory factory)
{
    g_factory = factory ? factory : openHeadlessAudioDevice;
}

std::unique_ptr<AudioDevice> openAudioDevice() { return g_factory(); }

}  // namespace pq
