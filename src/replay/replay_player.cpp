/*
 * Drives the game through a replay's passes. begin() returns to the title; each runPass() takes
 * the next pass from the event reader, checks the hash, applies the inputs and runs klTaskExec
 * with the clock held at the recorded tick. The host's gameStopped and resultReported calls note
 * the game's own end during a pass, and endOfRecording settles the outcome when the passes run
 * out. fail keeps the first reason and marks the player finished, so every later runPass returns
 * false.
 */
#include "replay/replay_player.h"

#include "replay/game_state.h"

namespace {

std::string stepText(uint32_t pass) { return "step " + std::to_string(pass); }

}  // namespace

CReplayPlayer::CReplayPlayer(const Replay& replay, CReplayClock& clock)
    : replay_(replay),
      clock_(clock),
      events_(replay.events, replay.eventCount, replay.passes, replay.stepMs)
{}

bool CReplayPlayer::begin()
{
    if (!replayBackToTitle()) return fail("the game has no scene to play in");
    // The runtime's inputs are captured before the initial inputs overwrite them, so backToTitle
    // can give them back.
    live_ = replayCaptureInputs(0);
    replayApplyInputs(replayInitialInputs(replay_.stepMs));
    if (replay_.firstPass == ReplayFirstPass::Waiting) {
        // One pass of the stopped title: the reset runs, the title waits.
        clock_.hold(0);
        klTaskExec();
        clock_.release();
    }
    return true;
}

void CReplayPlayer::backToTitle()
{
    replayBackToTitle();
    // A step of 0 leaves the tick alone and only clears the latches; only held button bits stay.
    replayApplyInputs(replayExpectedNext(live_, 0));
}

int CReplayPlayer::runState() const
{
    // Before the first recorded pass and after the game stops itself, the host answers stopped.
    if (stoppedByGame_ || passesRun_ == 0) return klRunStopped;
    return events_.inputs().runState;
}

bool CReplayPlayer::fail(const std::string& why)
{
    if (failure_.empty()) failure_ = why;
    finished_ = true;
    return false;
}

bool CReplayPlayer::checkHash(uint32_t pass)
{
    // The hash is compared before the pass's inputs are applied, the same point at which the
    // recorder takes it. Pass 64 uses index 0 and pass 128 uses index 1; an index past the stored
    // hashes counts as a departure.
    if (pass == 0 || pass % kReplayHashInterval != 0) return true;
    const size_t check = pass / kReplayHashInterval - 1;
    if (check < replay_.checkHashes.size() && replay_.checkHashes[check] == replayStateHash())
        return true;
    const std::string matched =
        check == 0 ? "at the start" : "after " + stepText(pass - kReplayHashInterval);
    return fail("the game's state departs from the recording by " + stepText(pass) +
                " (it still matched " + matched + ")");
}

bool CReplayPlayer::runPass()
{
    if (finished_) return false;
    if (!events_.nextPass()) {
        if (events_.failed()) return fail(events_.error());
        endOfRecording();
        return false;
    }
    const uint32_t pass = events_.pass();
    if (!checkHash(pass)) return false;
    const ReplayInputs& in = events_.inputs();
    replayApplyInputs(in);
    ++passesRun_;
    clock_.hold(in.tick);
    klTaskExec();
    clock_.release();
    // A stop on the last pass is the recorded end; a stop before it means the replay departs.
    if (stoppedByGame_ && pass + 1 < replay_.passes)
        return fail("the game ended the round at " + stepText(pass + 1) +
                    "; the recording goes on to " + stepText(replay_.passes));
    if (pass + 1 == replay_.passes) endOfRecording();
    return !finished_;
}

// The last pass ran: a round the game did not end was stopped by the player.
void CReplayPlayer::endOfRecording()
{
    if (finished_) return;
    finished_ = true;
    // A stop by the game already set the outcome and hash in gameStopped.
    if (stoppedByGame_) return;
    outcome_ = ReplayOutcome::Reset;
    finalHash_ = replayStateHash();
}

void CReplayPlayer::gameStopped()
{
    if (stoppedByGame_) return;
    stoppedByGame_ = true;
    // A result reported earlier in the pass makes the outcome Result; otherwise replayGameEnding
    // decides.
    outcome_ = resultText_.empty() ? replayGameEnding() : ReplayOutcome::Result;
    finalHash_ = replayStateHash();
}

void CReplayPlayer::resultReported(const char* text, int value)
{
    resultText_ = text ? text : "";
    // A negative value wraps to a large unsigned one.
    resultValue_ = static_cast<uint32_t>(value);
}
