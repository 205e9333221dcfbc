// A replay: everything that decides one round, so the round can be watched
// again and proved. The game draws no random numbers and runs its tasks in
// scheduler passes; what reaches them at each pass (buttons, pointer, run
// state, whether the system cursor shows, the freeze bookkeeping and the
// tick count they read) is the whole of their input. A replay keeps those
// inputs as changes from pass to pass, the result the round reported, and
// hashes of the game's state to catch a replay that drifts.
//
// The file, all integers little-endian; varint: unsigned LEB128 in its
// shortest form, at most 5 bytes; str: varint length, then the bytes:
//   "PQRP"   magic
//   u16      format version, 1
//   str      game version; str product code (at most 64 bytes each)
//   varint   step length in ms (16); varint seed (0: the game draws none)
//   u8       where the round began: 0 the title's reset was still to run,
//            1 the title was waiting for the start
//   varint   passes; varint events; the events (replay_events.h)
//   u8       outcome (ReplayOutcome)
//   str      result text; varint result value (a result only, else "" and 0)
//   varint   ms from the last pass to the player's reset (a reset only, else 0)
//   u64      state hash before every pass whose index is a multiple of 64
//            (passes 64, 128, ...: floor((passes - 1) / 64) of them)
//   u64      state hash at the end of the round
//   u32      CRC-32 of every byte before it
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

inline constexpr char kReplayMagic[4] = {'P', 'Q', 'R', 'P'};
inline constexpr uint16_t kReplayFormatVersion = 1;
inline constexpr uint32_t kReplayHashInterval = 64;
inline constexpr size_t kReplayMaxTextBytes = 64;
// Limits that keep a file and the work of replaying it bounded: about 18
// hours of passes, far beyond any round with its pauses.
inline constexpr uint32_t kReplayMaxPasses = 1u << 22;
inline constexpr size_t kReplayMaxFileBytes = 4u << 20;

enum class ReplayOutcome : uint8_t {
    Reset = 0,    // the player stopped the round
    Result = 1,   // the bottle was emptied: the round reported text and value
    Spew = 2,     // the game ended it: spewed
    Timeout = 3,  // the game ended it: the time ran out
};

enum class ReplayFirstPass : uint8_t {
    Reset = 0,    // the round's first pass ran the title's reset
    Waiting = 1,  // the title was already waiting for the start
};

struct Replay {
    std::string gameVersion;
    std::string productCode;
    uint32_t stepMs = 0;
    uint32_t seed = 0;
    ReplayFirstPass firstPass = ReplayFirstPass::Waiting;
    uint32_t passes = 0;  // scheduler passes from the start to the end of the round
    uint32_t eventCount = 0;
    std::string events;  // the encoded events, as in the file
    ReplayOutcome outcome = ReplayOutcome::Reset;
    std::string resultText;  // a result only
    uint32_t resultValue = 0;
    uint32_t resetAfterMs = 0;  // a reset only
    std::vector<uint64_t> checkHashes;
    uint64_t finalHash = 0;
};

// How many check hashes a round of that many passes has.
constexpr size_t replayCheckCount(uint32_t passes)
{
    return passes == 0 ? 0 : (passes - 1) / kReplayHashInterval;
}

// "30.99 4294936303", "fail spew", "fail timeout" or "reset".
std::string replayOutcomeText(ReplayOutcome outcome, const std::string& text, uint32_t value);
