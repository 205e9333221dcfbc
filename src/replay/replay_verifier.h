// Proves a replay: plays it headless into a game module of its own, the
// logic only (no drawing, no sound), and compares everything the recording
// claims: the state hash every 64 passes, where and how the round ended,
// its result and its final state hash.
//
// open() makes and starts the module and builds its scene once; verify()
// may then be called any number of times, each replay from the title as it
// found it. The verifier owns the runtime while it lives: it installs its
// host as klHost and a clock of its own, and gives them back when it goes.
// One verifier (and no running game) per process at a time.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "platform/clock.h"
#include "replay/replay.h"
#include "replay/replay_clock.h"
#include "replay/replay_host.h"

struct ReplayVerdict {
    bool verified = false;
    std::string reason;  // why not, one line
    // The round as replayed (as far as it went).
    ReplayOutcome outcome = ReplayOutcome::Reset;
    std::string resultText;
    uint32_t resultValue = 0;
    uint64_t finalHash = 0;
    uint32_t passes = 0;
};

class CReplayVerifier {
public:
    explicit CReplayVerifier(CReplayHost::AssetLookup assets);
    ~CReplayVerifier();
    CReplayVerifier(const CReplayVerifier&) = delete;
    CReplayVerifier& operator=(const CReplayVerifier&) = delete;

    // False with `error` when the game cannot start or build its scene.
    bool open(std::string& error);

    ReplayVerdict verify(const Replay& replay);

    // The game's own description, for comparing what a replay names.
    const std::string& gameVersion() const { return gameVersion_; }
    const std::string& productCode() const { return productCode_; }

private:
    std::string refusal(const Replay& replay) const;
    std::string compare(const Replay& replay, const ReplayVerdict& v) const;
    std::string closeReason() const;

    pq::VirtualClock time_;
    CReplayClock clock_{time_};
    pq::Clock* previousClock_ = nullptr;
    CReplayHost host_;
    std::unique_ptr<CMgGame> game_;
    bool opened_ = false;
    std::string gameVersion_;
    std::string productCode_;
};
