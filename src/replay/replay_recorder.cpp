/*
 * Records each round as a Replay by watching scheduler passes through klPassHook. On each
 * outermost pass begin it starts a round if needed, holds the clock at the wrapped clock's tick,
 * stores a check hash every kReplayHashInterval passes and hands the captured inputs to the event
 * writer. The host's roundStopped and resultReported calls end the round. finish fills in the
 * trailer fields and passes the replay to the handler, while refuse drops the round until its
 * stop.
 */
#include "replay/replay_recorder.h"

#include "replay/game_state.h"
#include "replay/replay_inputs.h"

namespace {

// klPassHook takes a plain function, so onPass reaches the recorder through this pointer.
CReplayRecorder* activeRecorder = nullptr;

int hostRunState() { return klHost ? klHost->runState() : klRunStopped; }

}  // namespace

CReplayRecorder::CReplayRecorder(CReplayClock& clock, std::string gameVersion,
                                 std::string productCode)
    : clock_(clock), gameVersion_(std::move(gameVersion)), productCode_(std::move(productCode))
{}

CReplayRecorder::~CReplayRecorder() { uninstall(); }

void CReplayRecorder::install(RoundHandler finished)
{
    uninstall();
    // Installing replaces any other installed recorder.
    if (activeRecorder) activeRecorder->uninstall();
    finished_ = std::move(finished);
    activeRecorder = this;
    klPassHook = onPass;
    installed_ = true;
}

void CReplayRecorder::uninstall()
{
    if (!installed_) return;
    klPassHook = nullptr;
    activeRecorder = nullptr;
    installed_ = false;
    // Releases a clock that might still be held if uninstalled mid-pass.
    clock_.release();
    recording_.reset();
    refused_ = false;
}

void CReplayRecorder::onPass(int begin)
{
    if (!activeRecorder) return;
    if (begin)
        activeRecorder->passBegins();
    else
        activeRecorder->passEnds();
}

void CReplayRecorder::beginRound()
{
    const std::optional<ReplayFirstPass> first = replayRoundBeginning();
    if (!first) {
        refuse("the round carried on from the one before it without returning to the title");
        return;
    }
    recording_.emplace(klStepLength);
    Replay& r = recording_->replay;
    r.gameVersion = gameVersion_;
    r.productCode = productCode_;
    r.stepMs = klStepLength;
    r.seed = 0;
    r.firstPass = *first;
}

void CReplayRecorder::passBegins()
{
    // Nested passes only raise the depth; passEnds releases the clock only when the depth is back
    // to 0.
    if (++passDepth_ > 1) return;  // a pass inside a pass is part of it
    if (hostRunState() == klRunStopped) {
        refused_ = false;
        // A pass that finds the host stopped ends an open round as Reset and clears any refusal,
        // so the next running pass may start a new round.
        if (recording_) finish(ReplayOutcome::Reset);  // the host never said so
        return;
    }
    if (!recording_ && !refused_) beginRound();
    if (!recording_) return;
    Round& round = *recording_;
    const uint32_t pass = round.events.passes();
    // The pass count and the event bytes are bounded, the bytes at half the file limit.
    if (pass >= kReplayMaxPasses || round.events.bytes().size() > kReplayMaxFileBytes / 2) {
        refuse("the round is too long to keep");
        return;
    }
    // The wrapped clock is read, so the recorded tick is never a held one.
    const uint32_t tick = clock_.inner().tickCount();
    clock_.hold(tick);
    round.lastTick = tick;
    // The hash is taken before the pass runs, where the player checks it.
    if (pass > 0 && pass % kReplayHashInterval == 0)
        round.replay.checkHashes.push_back(replayStateHash());
    round.events.pass(replayCaptureInputs(tick));
}

void CReplayRecorder::passEnds()
{
    // A pass end without a matching begin leaves the depth at 0.
    if (passDepth_ > 0 && --passDepth_ > 0) return;
    clock_.release();
}

void CReplayRecorder::resultReported(const char* text, int value)
{
    if (!recording_) return;
    recording_->replay.resultText = text ? text : "";
    recording_->replay.resultValue = static_cast<uint32_t>(value);
}

void CReplayRecorder::roundStopped()
{
    refused_ = false;
    if (!recording_) return;
    // Outside a pass the stop comes from the host (a reset or a closing frame), so the round
    // counts as Reset.
    if (passDepth_ == 0) {
        finish(ReplayOutcome::Reset);
        return;
    }
    // Inside a pass only the game stops a round: it is over.
    finish(recording_->replay.resultText.empty() ? replayGameEnding() : ReplayOutcome::Result);
}

void CReplayRecorder::refuse(const std::string& why)
{
    recording_.reset();
    refused_ = true;
    refusal_ = why;
}

void CReplayRecorder::finish(ReplayOutcome outcome)
{
    Round& round = *recording_;
    Replay& r = round.replay;
    // A round with no pass yields no replay; the last refusal is kept.
    if (round.events.passes() == 0) {  // stopped before the game saw it run
        recording_.reset();
        return;
    }
    r.outcome = outcome;
    if (outcome != ReplayOutcome::Result) {
        r.resultText.clear();
        r.resultValue = 0;
    }
    // The time from the last pass's begin to the stop: a last pass at tick 5000 and a stop at 5030
    // give 30.
    r.resetAfterMs = outcome == ReplayOutcome::Reset ? clock_.tickCount() - round.lastTick : 0;
    r.finalHash = replayStateHash();
    r.passes = round.events.passes();
    r.eventCount = round.events.events();
    r.events = round.events.takeBytes();
    // The replay is moved out before the round is reset, and the handler runs last, once the
    // recorder's state is cleared.
    Replay done = std::move(r);
    recording_.reset();
    refusal_.clear();
    if (finished_) finished_(std::move(done));
}
