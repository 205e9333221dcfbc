/*
 * Decodes events in step with ReplayEventWriter. Each pass starts from replayExpectedNext of the
 * previous inputs, then applies the events due at that pass. Every event is preceded by a varint
 * distance from the previous event's pass. readDistance runs once before the first pass and after
 * each event, so nextEventPass_ always holds the pass of the next unread event. The first error is
 * stored in error_, and from then on nextPass returns false.
 */
#include "replay/event_reader.h"

#include "replay/replay_events.h"

ReplayEventReader::ReplayEventReader(std::string_view bytes, uint32_t eventCount, uint32_t passes,
                                     uint32_t stepMs)
    : in_(bytes),
      eventCount_(eventCount),
      passes_(passes),
      stepMs_(stepMs),
      inputs_(replayInitialInputs(stepMs))
{}

bool ReplayEventReader::fail(const std::string& why)
{
    // Keeps only the first message, such as "event 3 (step 5): kinds out of order within a step".
    if (error_.empty()) {
        error_ = "event " + std::to_string(eventsRead_ + 1) + " (step " +
                 std::to_string(pass_ + 1) + "): " + why;
    }
    return false;
}

// The pass of the next event, if there is one.
bool ReplayEventReader::readDistance()
{
    // No distance follows the last event.
    if (eventsRead_ == eventCount_) return true;
    // Before any pass the distance counts from pass 0, as the writer's lastEventPass_ does.
    const uint32_t from = started_ ? pass_ : 0;
    const uint32_t distance = in_.varint();
    if (in_.failed()) return fail("the events end early");
    // Compared this way so from + distance cannot overflow. With 10 passes and from 7, the
    // distance may be at most 2, which means pass 9. Checking passes_ == 0 first keeps passes_ - 1
    // from wrapping.
    if (passes_ == 0 || distance > passes_ - 1 - from) return fail("lies past the last step");
    nextEventPass_ = from + distance;
    return true;
}

bool ReplayEventReader::nextPass()
{
    if (failed()) return false;
    const uint32_t next = started_ ? pass_ + 1 : 0;
    if (!started_ && !readDistance()) return false;
    // Running out of passes ends the walk without an error.
    if (next >= passes_) return false;
    started_ = true;
    pass_ = next;
    // Starts from the expected inputs, and the events then overwrite only what changed, just as
    // the writer compared against them.
    inputs_ = replayExpectedNext(inputs_, stepMs_);
    // Reset each pass: kinds must strictly rise within a pass, which also refuses a repeated kind
    // and matches the writer's fixed order.
    int lastKind = -1;
    while (eventsRead_ < eventCount_ && nextEventPass_ == pass_)
        if (!readEvent(lastKind)) return false;
    // Checked after the events, so a pass whose inputs are left stopped is refused.
    if (inputs_.runState == klRunStopped) return fail("the round is not running");
    return true;
}

bool ReplayEventReader::readButtons(uint8_t& buttons, uint8_t argument)
{
    // The argument is one nibble; only the three button bits may be set.
    if (argument > (kReplayButtonDown | kReplayButtonUp | kReplayButtonHeld))
        return fail("unknown button bits");
    if (argument == buttons) return fail("a button event that changes nothing");
    buttons = argument;
    return true;
}

bool ReplayEventReader::readMove(int16_t& coordinate)
{
    // Summed in 64 bits so an overflow is caught before narrowing: 32767 plus 1 gives 32768, which
    // fails.
    const int64_t moved = coordinate + static_cast<int64_t>(replayUnzigzag(in_.varint()));
    if (in_.failed()) return fail("the events end early");
    if (moved == coordinate) return fail("a pointer move of 0");
    if (moved < INT16_MIN || moved > INT16_MAX) return fail("the pointer leaves its range");
    coordinate = static_cast<int16_t>(moved);
    return true;
}

bool ReplayEventReader::readPointer(uint8_t argument)
{
    // Bit 1 moves x and bit 2 moves y; x is read first, as the writer writes it.
    if (argument == 0 || argument > 3) return fail("a pointer event that moves nothing");
    if ((argument & 1) && !readMove(inputs_.x)) return false;
    return !(argument & 2) || readMove(inputs_.y);
}

bool ReplayEventReader::readRunState(uint8_t argument)
{
    if (argument != klRunRunning && argument != klRunPaused)
        return fail("a run state other than running or paused");
    if (argument == inputs_.runState) return fail("a run state that changes nothing");
    inputs_.runState = argument;
    return true;
}

bool ReplayEventReader::readClock(uint8_t argument)
{
    // Small zigzag offsets sit in the argument nibble. The escape value means a varint follows,
    // and refusing escaped values below the escape keeps each offset to one spelling.
    uint32_t z = argument;
    if (argument == kReplayClockEscape) {
        z = in_.varint();
        if (in_.failed()) return fail("the events end early");
        if (z < kReplayClockEscape) return fail("a clock offset spelt long");
    } else if (z == 0) {
        return fail("a clock offset of 0");
    }
    // Unsigned addition wraps modulo 2^32, undoing the writer's tick - expected.
    inputs_.tick += static_cast<uint32_t>(replayUnzigzag(z));
    return true;
}

bool ReplayEventReader::readEvent(int& lastKind)
{
    const uint8_t kindByte = in_.byte();
    if (in_.failed()) return fail("the events end early");
    // The low nibble is the kind and the high nibble is the argument.
    const uint8_t kind = kindByte & 0x0F;
    const uint8_t argument = kindByte >> 4;
    if (kind >= kReplayEventKinds) return fail("unknown kind " + std::to_string(kind));
    if (kind <= lastKind) return fail("kinds out of order within a step");
    lastKind = kind;
    bool ok = true;
    switch (kind) {
    case kReplayEventLeft: ok = readButtons(inputs_.left, argument); break;
    case kReplayEventRight: ok = readButtons(inputs_.right, argument); break;
    case kReplayEventPointer: ok = readPointer(argument); break;
    case kReplayEventRunState: ok = readRunState(argument); break;
    case kReplayEventCursor:
        if (argument > 1 || argument == inputs_.cursorShown)
            return fail("a cursor event that changes nothing");
        inputs_.cursorShown = argument;
        break;
    case kReplayEventPauseMark: {
        // The mark is read before the argument is checked, so a bad argument still reports the
        // right error only once the bytes are there.
        const uint32_t mark = in_.varint();
        if (in_.failed()) return fail("the events end early");
        if (argument != 0 || mark == inputs_.pauseMark)
            return fail("a freeze mark event that changes nothing");
        inputs_.pauseMark = mark;
        break;
    }
    // Any other kind below kReplayEventKinds is read as a clock event.
    default: ok = readClock(argument); break;
    }
    if (!ok) return false;
    ++eventsRead_;
    // Loads the next distance so the loop in nextPass can see whether another event falls in this
    // pass.
    return readDistance();
}
