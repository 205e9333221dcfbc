// Plays a replay into the started game module, pass by pass: before each
// pass the recorded inputs go where the game's tasks read them, the clock is
// held at the recorded tick count, and every 64 passes the game's state is
// compared with the recorded hash. The player runs scheduler passes only;
// whoever drives it draws (or not) and paces the passes (or not): the
// verifier runs them back to back; a viewer stops ticking the module, runs
// each pass when its recorded tick (inputs().tick, relative to the first)
// comes, draws and presents the sprites after it (klSpriteDrawAll,
// klDrawFlip), and hears the game's sounds as it plays them.
//
// While it plays, the host must answer the game's runState() from the player
// and hand it the game's stop and its reported result. One player at a time.
#pragma once
#include <cstdint>
#include <string>

#include "replay/event_reader.h"
#include "replay/replay.h"
#include "replay/replay_clock.h"

class CReplayPlayer {
public:
    // The replay must have been decoded (or recorded) and outlive the
    // player; `clock` must be the installed pq::clock().
    CReplayPlayer(const Replay& replay, CReplayClock& clock);

    // Puts the game at the title the way the recording found it. False when
    // the game has no scene to play in.
    bool begin();
    // Sends the game back to its title and gives the runtime back the
    // pointer, cursor and freeze mark begin() found, the latches cleared: a
    // viewer calls it when the watching ends, before the live game goes on.
    void backToTitle();

    // Runs the next recorded pass. False when the round is over (every pass
    // ran, or the game ended the round) or the replay departed from the
    // recording (see failure()).
    bool runPass();

    bool finished() const { return finished_; }
    // Why the replay departs from the recording; empty while it agrees.
    const std::string& failure() const { return failure_; }

    // What the host answers the game.
    int runState() const;
    // The inputs and tick count of the pass that ran last.
    const ReplayInputs& inputs() const { return events_.inputs(); }
    uint32_t passesRun() const { return passesRun_; }

    // From the host, during a pass.
    void gameStopped();
    void resultReported(const char* text, int value);

    // The round as replayed, once finished.
    ReplayOutcome outcome() const { return outcome_; }
    const std::string& resultText() const { return resultText_; }
    uint32_t resultValue() const { return resultValue_; }
    uint64_t finalHash() const { return finalHash_; }

private:
    bool fail(const std::string& why);
    bool checkHash(uint32_t pass);
    void endOfRecording();

    const Replay& replay_;
    CReplayClock& clock_;
    ReplayInputs live_;  // what the runtime held before the replay
    ReplayEventReader events_;
    uint32_t passesRun_ = 0;
    bool stoppedByGame_ = false;
    bool finished_ = false;
    std::string failure_;
    ReplayOutcome outcome_ = ReplayOutcome::Reset;
    std::string resultText_;
    uint32_t resultValue_ = 0;
    uint64_t finalHash_ = 0;
};
