// Walks the encoded events of a replay (replay_events.h) pass by pass and
// yields the inputs each pass sees. It checks everything as it goes: an
// unknown kind, kinds out of order, an event that changes nothing, a value
// out of range, an event past the last pass or bytes that end early stop it
// with an error naming the event.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "replay/byte_reader.h"
#include "replay/replay_inputs.h"

class ReplayEventReader {
public:
    // `bytes` starts with the events and may run on past them (the rest of a
    // file): exactly eventCount events are read.
    ReplayEventReader(std::string_view bytes, uint32_t eventCount, uint32_t passes,
                      uint32_t stepMs);

    // Moves on to the next pass. False after the last one, or with error().
    bool nextPass();

    const ReplayInputs& inputs() const { return inputs_; }
    uint32_t pass() const { return pass_; }  // index of the pass inputs() belongs to
    bool failed() const { return !error_.empty(); }
    const std::string& error() const { return error_; }
    // After the last pass: how many bytes the events took.
    size_t bytesRead() const { return in_.offset(); }

private:
    bool fail(const std::string& why);
    bool readDistance();
    bool readEvent(int& lastKind);
    bool readButtons(uint8_t& buttons, uint8_t argument);
    bool readPointer(uint8_t argument);
    bool readMove(int16_t& coordinate);
    bool readRunState(uint8_t argument);
    bool readClock(uint8_t argument);

    ReplayByteReader in_;
    uint32_t eventCount_ = 0;
    uint32_t passes_ = 0;
    uint32_t stepMs_ = 0;
    ReplayInputs inputs_;
    uint32_t pass_ = 0;
    bool started_ = false;
    uint32_t eventsRead_ = 0;
    uint32_t nextEventPass_ = 0;
    std::string error_;
};
