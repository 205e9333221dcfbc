// Judges a replay file uploaded for a ranking entry: the file must decode,
// name this game, end in a result whose text and value are the entry's,
// and play back headless with the game's own core (src/replay) to exactly
// that end. A replay carries no identity stamp, so the value is all that
// ties it to an entry.
//
// The game core keeps its state in module-wide tables and the verifier
// installs the process's game host and clock, so one process holds one
// verifier: every replay is played behind one mutex, one at a time. A
// sixty-second round takes a fraction of a millisecond; the cheap checks
// (decoding, the result against the entry) run before the lock.
#pragma once
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

#include "shell/mg_pack.h"

class CReplayVerifier;

namespace ranking {

// The largest replay file taken (a sixty-second round with many inputs is
// about a kilobyte).
inline constexpr size_t kMaxReplayFile = 16 * 1024;

enum class ReplayJudgement {
    kVerified,
    kNotAReplay,     // not a whole, undamaged replay file of this format
    kOtherGame,      // recorded by another game
    kOtherRound,     // ends otherwise than the entry: no result, or another time
    kNotReproduced,  // playing it does not end as the file says
};

class ReplayJudge {
public:
    ReplayJudge();
    ~ReplayJudge();
    ReplayJudge(const ReplayJudge&) = delete;
    ReplayJudge& operator=(const ReplayJudge&) = delete;

    // Unpacks the game's assets into temporary files and starts the game
    // core. False with `error` when either fails.
    bool open(std::string& error);

    // `file` is at most kMaxReplayFile bytes; the entry's time as stored.
    ReplayJudgement judge(std::string_view file, const std::string& scoreText, uint32_t scoreValue);

private:
    std::mutex mutex_;
    CMgPack pack_;
    std::unique_ptr<CReplayVerifier> verifier_;  // after pack_: it plays from its files
};

}  // namespace ranking
