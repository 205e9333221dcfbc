// The headless audio device: plays nothing, records every call. Tests read the
// record to see what the sound layer asked for; the round runner prints it.
// The record lives for the process; clearEvents() starts a fresh event list
// (buffers made before keep their ids and state).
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
    int buffer = 0;      // id of the buffer, counted from 0 in creation order
    std::string label;   // the name the buffer was created with
    bool loop = false;   // Play only: repeating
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

    // Used by the headless device and its buffers.
    int addBuffer(HeadlessBuffer b);
    HeadlessBuffer& mutableBuffer(int id) { return buffers_.at(static_cast<size_t>(id)); }
    void record(AudioCall call, int id, bool loop = false);

private:
    std::vector<AudioEvent> events_;
    std::vector<HeadlessBuffer> buffers_;
};

// The process-wide record every headless device writes to.
HeadlessAudioLog& headlessAudioLog();

// One line per event, e.g. "play 0 bgm.wav loop", "stop 3 gokkun.wav".
std::string describeAudioEvent(const AudioEvent& e);

// The default device factory: a headless device recording into headlessAudioLog().
std::unique_ptr<AudioDevice> openHeadlessAudioDevice();

}  // namespace pq
