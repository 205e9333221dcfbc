// Records the rounds the game module plays, one replay per round.
//
// Installed, it watches every scheduler pass through the runtime's pass hook
// (klPassHook, one recorder at a time): a round begins with the first pass
// that finds the host running or paused while the game is at its title, and
// from then on the inputs of each pass are captured, the clock is held for
// the pass at the tick count it had when the pass began, and the state is
// hashed every 64 passes. The host tells it what only the host knows: the
// result the game reported and that the run state went to stopped. Then the
// round's replay goes to the handler given to install().
//
// The work per pass is a few comparisons and, seldom, a few bytes appended;
// a round longer than the replay limits (replay.h) is dropped with a reason.
#pragma once
#include <functional>
#include <optional>
#include <string>

#include "replay/event_writer.h"
#include "replay/replay.h"
#include "replay/replay_clock.h"

class CReplayRecorder {
public:
    using RoundHandler = std::function<void(Replay&& round)>;

    // `clock` must be the installed pq::clock() while the recorder is
    // installed. The version and product code are the game's description's.
    CReplayRecorder(CReplayClock& clock, std::string gameVersion, std::string productCode);
    ~CReplayRecorder();
    CReplayRecorder(const CReplayRecorder&) = delete;
    CReplayRecorder& operator=(const CReplayRecorder&) = delete;

    void install(RoundHandler finished);
    void uninstall();

    // From the host: CMgHost::reportResult, and every change of its run
    // state to stopped (the game's own stop, a reset, a closing frame).
    void resultReported(const char* text, int value);
    void roundStopped();

    bool recording() const { return recording_.has_value(); }
    // Why the last round that ended has no replay; empty when it has one.
    const std::string& lastRefusal() const { return refusal_; }

private:
    struct Round {
        explicit Round(uint32_t stepMs) : events(stepMs) {}
        ReplayEventWriter events;
        Replay replay;
        uint32_t lastTick = 0;
    };

    static void onPass(int begin);
    void passBegins();
    void passEnds();
    void beginRound();
    void refuse(const std::string& why);
    void finish(ReplayOutcome outcome);

    CReplayClock& clock_;
    std::string gameVersion_;
    std::string productCode_;
    RoundHandler finished_;
    bool installed_ = false;
    int passDepth_ = 0;
    bool refused_ = false;  // this round has no replay; wait for its stop
    std::optional<Round> recording_;
    std::string refusal_;
};
