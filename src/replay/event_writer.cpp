/*
 * Encodes each pass as its differences from replayExpectedNext of the previous pass's inputs. The
 * differences are written in the fixed kind order the reader requires. Each event starts with a
 * varint distance from the previous event's pass, followed by its kind byte.
 */
#include "replay/event_writer.h"

ReplayEventWriter::ReplayEventWriter(uint32_t stepMs)
    : last_(replayInitialInputs(stepMs)), stepMs_(stepMs)
{}

void ReplayEventWriter::begin(ReplayEventKind kind, uint8_t argument)
{
    // Events at passes 3, 3 and 10 get distances 3, 0 and 7; the first counts from pass 0.
    out_.varint(passes_ - lastEventPass_);
    out_.byte(replayKindByte(kind, argument));
    lastEventPass_ = passes_;
    ++events_;
}

void ReplayEventWriter::pointer(const ReplayInputs& seen, const ReplayInputs& expected)
{
    const bool x = seen.x != expected.x;
    const bool y = seen.y != expected.y;
    if (!x && !y) return;
    begin(kReplayEventPointer, static_cast<uint8_t>((x ? 1 : 0) | (y ? 2 : 0)));
    // The int16 coordinates are subtracted as int and written as zigzag varints.
    if (x) out_.varint(replayZigzag(seen.x - expected.x));
    if (y) out_.varint(replayZigzag(seen.y - expected.y));
}

void ReplayEventWriter::clock(uint32_t tick, uint32_t expected)
{
    if (tick == expected) return;
    // The difference is taken modulo 2^32 and read as signed, so a tick behind the expected one
    // gives a negative offset.
    const uint32_t z = replayZigzag(static_cast<int32_t>(tick - expected));
    // Offsets that fit below the escape go in the kind byte's nibble; larger ones use the escape
    // and a following varint.
    if (z < kReplayClockEscape) {
        begin(kReplayEventClock, static_cast<uint8_t>(z));
        return;
    }
    begin(kReplayEventClock, kReplayClockEscape);
    out_.varint(z);
}

void ReplayEventWriter::pass(const ReplayInputs& seen)
{
    const ReplayInputs expected = replayExpectedNext(last_, stepMs_);
    if (seen.left != expected.left) begin(kReplayEventLeft, seen.left);
    if (seen.right != expected.right) begin(kReplayEventRight, seen.right);
    pointer(seen, expected);
    if (seen.runState != expected.runState) begin(kReplayEventRunState, seen.runState);
    if (seen.cursorShown != expected.cursorShown) begin(kReplayEventCursor, seen.cursorShown);
    if (seen.pauseMark != expected.pauseMark) {
        begin(kReplayEventPauseMark, 0);
        out_.varint(seen.pauseMark);
    }
    clock(seen.tick, expected.tick);
    // The seen inputs, not the expected ones, become the base, just as the reader's inputs end
    // each pass with the events applied.
    last_ = seen;
    ++passes_;
}
