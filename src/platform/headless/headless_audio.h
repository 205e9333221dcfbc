// The headless audio device: plays nothing, records every call. Tests read the
// record to see what the sound layer asked for; the round runner prints it.
// Opening a headless device starts a fresh record: buffer ids count from 0 in
// creation order, so they match the sound table's indices when the sound
// layer fills the table in order. Buffers of an earlier device still work but
// no longer appear in the record.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio_device.h"

namespace pq {

enum class AudioCall { Create, Play, Stop, Rewind, Release };

struct AudioEvent {
    AudioCall call = AudioCall::Create;
    int buffer = 0;     // id of the buffer: creation order on the current device
    std::string label;  // the name the buffer was created with
    bool loop = false;  // Play only: repeating
};

// What a buffer would be doing on a real device.
struct HeadlessBuffer {
    std::string label;
    AudioFormat format;
    std::vector<uint8_t> samples;
    size_t position = 0;  // byte offset of the next sample to play
    bool playing = false;
    bool looping = false;
    bool released = false;
};

class HeadlessAudioLog {
public:
    const std::vector<AudioEvent>& events() const { return events_; }
    void clearEvents() { events_.clear(); }

    int bufferCount() const { return static_cast<int>(buffers_.size()); }
    const HeadlessBuffer& buffer(int id) const { return buffers_.at(static_cast<size_t>(id)); }

    // Lets ms milliseconds of playback pass: playing buffers move on, looping
    // ones wrap, the others stop at their end and rewind.
    void advance(uint32_t ms);

    // Used by the headless device and its buffers: a new device starts a new
    // generation; a buffer of an older one finds no state (null).
    void startGeneration();
    uint64_t generation() const { return generation_; }
    int addBuffer(HeadlessBuffer b);
    HeadlessBuffer* bufferOf(uint64_t generation, int id);
    void record(AudioCall call, int id, bool loop = false);

private:
    std::vector<AudioEvent> events_;
    std::vector<HeadlessBuffer> buffers_;
    uint64_t generation_ = 0;
};

// The process-wide record every headless device writes to.
HeadlessAudioLog& headlessAudioLog();

// One line per event, e.g. "play 0 bgm.wav loop", "stop 3 gokkun.wav".
std::string describeAudioEvent(const AudioEvent& e);

// A headless device recording into headlessAudioLog().
std::unique_ptr<AudioDevice> openHeadlessAudioDevice();

// The default audio output: every device it opens is headless.
class HeadlessAudioOutput final : public AudioOutput {
public:
    std::unique_ptr<AudioDevice> open() override { return openHeadlessAudioDevice(); }
};

}  // namespace pq
