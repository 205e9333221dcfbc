// Turns the inputs of each pass, in order, into the encoded events of a
// replay (replay_events.h): only what differs from what the pass would see if
// nothing had happened since the last one.
#pragma once
#include <cstdint>
#include <string>

#include "replay/byte_writer.h"
#include "replay/replay_events.h"
#include "replay/replay_inputs.h"

class ReplayEventWriter {
public:
    explicit ReplayEventWriter(uint32_t stepMs);

    // Records the inputs of the next pass.
    void pass(const ReplayInputs& seen);

    uint32_t passes() const { return passes_; }
    uint32_t events() const { return events_; }
    const std::string& bytes() const { return out_.bytes(); }
    std::string takeBytes() { return out_.take(); }

private:
    void begin(ReplayEventKind kind, uint8_t argument);
    void pointer(const ReplayInputs& seen, const ReplayInputs& expected);
    void clock(uint32_t tick, uint32_t expected);

    ReplayByteWriter out_;
    ReplayInputs last_;
    uint32_t stepMs_ = 0;
    uint32_t passes_ = 0;
    uint32_t events_ = 0;
    uint32_t lastEventPass_ = 0;
};
