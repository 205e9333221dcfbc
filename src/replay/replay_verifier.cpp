/*
 * Plays replays headless through a game module the verifier makes itself and judges each against
 * its recording. The constructor installs the verifier's clock and host, and the destructor ends
 * the game and gives both back. open() must succeed first, since refusal() rejects every replay
 * until then. verify() refuses mismatched recordings, drives a CReplayPlayer pass by pass, then
 * compares outcome, result and final hash.
 */
#include "replay/replay_verifier.h"

#include "game/game.h"
#include "platform/audio_device.h"
#include "replay/replay_player.h"

namespace {

// No device: the sound layer is disabled and loads, plays and stops nothing.
class NoAudioOutput final : public pq::AudioOutput {
public:
    // Returning null leaves the game's start with no device, so it runs silent.
    std::unique_ptr<pq::AudioDevice> open() override { return nullptr; }
};

}  // namespace

CReplayVerifier::CReplayVerifier(CReplayHost::AssetLookup assets) : host_(std::move(assets))
{
    // The previous clock is kept so the destructor can restore it.
    previousClock_ = &pq::clock();
    pq::setClock(&clock_);
    klHost = &host_;
}

CReplayVerifier::~CReplayVerifier()
{
    if (game_) {
        game_->end();
        game_.reset();
    }
    klHost = nullptr;
    pq::setClock(previousClock_);
}

std::string CReplayVerifier::closeReason() const
{
    // Joins the texts of every box the headless window collected with "; ", falling back to a
    // fixed reason when there are none.
    std::string reason;
    for (const pq::HeadlessWindow::Box& box : host_.headlessWindow().boxes)
        reason += (reason.empty() ? "" : "; ") + box.text;
    return reason.empty() ? "the game's scene could not be built" : reason;
}

bool CReplayVerifier::open(std::string& error)
{
    game_.reset(klCreateGame());
    if (!game_) {
        error = "out of memory";
        return false;
    }
    GameDescription description;
    game_->describe(description);
    gameVersion_ = description.version;
    productCode_ = description.productCode;
    // Silence is installed only around start(), and the caller's output is put back straight
    // after.
    NoAudioOutput silence;
    pq::AudioOutput& audio = pq::audioOutput();
    pq::setAudioOutput(&silence);
    const int started = game_->start();
    pq::setAudioOutput(&audio);
    if (started != 0) {
        error = "the game did not start: " + closeReason();
        return false;
    }
    klTaskExec();  // the first pass builds the scene
    // No play task after that first pass counts as an unbuilt scene, and the collected boxes give
    // the reason.
    if (!klScene.playTask) {
        error = closeReason();
        return false;
    }
    opened_ = true;
    return true;
}

std::string CReplayVerifier::refusal(const Replay& r) const
{
    if (!opened_) return "the game is not open";
    if (r.productCode != productCode_)
        return "recorded by another game (product code " + r.productCode + ", this is " +
               productCode_ + ")";
    if (r.stepMs != klStepLength)
        return "recorded with steps of " + std::to_string(r.stepMs) +
               " ms; this game steps every " + std::to_string(klStepLength) + " ms";
    if (r.seed != 0)
        return "recorded with the random seed " + std::to_string(r.seed) +
               "; this game draws no random numbers";
    return {};
}

std::string CReplayVerifier::compare(const Replay& r, const ReplayVerdict& v) const
{
    const std::string played = replayOutcomeText(v.outcome, v.resultText, v.resultValue);
    const std::string recorded = replayOutcomeText(r.outcome, r.resultText, r.resultValue);
    // Outcomes are compared as their rendered text, so outcome, result text and value must all
    // agree.
    if (played != recorded)
        return "the replayed round ends in \"" + played + "\", the recording says \"" + recorded +
               "\"";
    if (v.finalHash != r.finalHash)
        return "the game's state at the end of the round departs from the recording";
    return {};
}

ReplayVerdict CReplayVerifier::verify(const Replay& replay)
{
    ReplayVerdict v;
    v.reason = refusal(replay);
    if (!v.reason.empty()) return v;
    CReplayPlayer player(replay, clock_);
    host_.play(&player);
    // A player that fails to begin runs no pass; its failure then becomes the reason.
    if (player.begin())
        while (player.runPass()) {
        }
    host_.play(nullptr);
    v.outcome = player.outcome();
    v.resultText = player.resultText();
    v.resultValue = player.resultValue();
    v.finalHash = player.finalHash();
    v.passes = player.passesRun();
    v.reason = player.failure().empty() ? compare(replay, v) : player.failure();
    // The version note is added only to a failure, so differing versions alone never fail a
    // replay.
    if (!v.reason.empty() && replay.gameVersion != gameVersion_)
        v.reason +=
            " (recorded by version " + replay.gameVersion + ", this is " + gameVersion_ + ")";
    v.verified = v.reason.empty();
    return v;
}
