// The events of a replay: what changed in the inputs (replay_inputs.h) from
// one pass to the next. Between two passes the latches are gone and the clock
// moves one step on by themselves (replayExpectedNext); an event records
// anything else. Each event is
//   varint  passes since the previous event's pass (the first: its pass index)
//   u8      kind in the low 4 bits, a small argument in the high 4
//   ...     a payload for some kinds
// Within a pass events come in increasing kind, each kind at most once, and
// each changes what the pass would otherwise see; so every round has exactly
// one encoding. Every pass of a recording sees the round running or paused.
#pragma once
#include <cstdint>

enum ReplayEventKind : uint8_t {
    kReplayEventLeft = 0,       // argument: the left button's kReplayButton* bits
    kReplayEventRight = 1,      // argument: the right button's
    kReplayEventPointer = 2,    // argument: 1 x, 2 y moved; a zigzag varint of each move follows
    kReplayEventRunState = 3,   // argument: klRunRunning or klRunPaused
    kReplayEventCursor = 4,     // argument: 1 the system cursor shows, 0 hidden
    kReplayEventPauseMark = 5,  // argument 0; a varint of the new klPauseMark follows
    kReplayEventClock = 6,      // the tick count is off the expected one by N ms:
                                //   argument zigzag(N) when below 15, else 15 and a
                                //   zigzag varint of N (15 or more) follows
    kReplayEventKinds = 7,
};

inline constexpr uint8_t kReplayClockEscape = 15;

constexpr uint8_t replayKindByte(ReplayEventKind kind, uint8_t argument)
{
    return static_cast<uint8_t>(kind | (argument << 4));
}

// Signed values as small unsigned ones: 0, -1, 1, -2, ... -> 0, 1, 2, 3, ...
constexpr uint32_t replayZigzag(int32_t v)
{
    return (static_cast<uint32_t>(v) << 1) ^ static_cast<uint32_t>(v >> 31);
}
constexpr int32_t replayUnzigzag(uint32_t z)
{
    return static_cast<int32_t>((z >> 1) ^ (0u - (z & 1)));
}
