/*
 * Wraps one game-core verifier, built over the unpacked resource pack, behind a mutex. open must
 * succeed before judge can return kVerified. judge decodes the file and compares it with the entry
 * before taking the lock, so only the playback is serialized.
 */
#include "server/replay_judge.h"

#include "platform/resources.h"
#include "replay/replay_codec.h"
#include "replay/replay_verifier.h"
#include "server/submission.h"
#include "shell/pack_format.h"

namespace ranking {

ReplayJudge::ReplayJudge() = default;

ReplayJudge::~ReplayJudge() = default;

bool ReplayJudge::open(std::string& error)
{
    const std::lock_guard lock(mutex_);
    if (!pack_.open(pq::kPackResourceId)) {
        error = "the game's resource pack can't be unpacked: " + pack_.lastError();
        return false;
    }
    // The verifier finds each asset by name through pack_, so pack_ must stay open for as long as
    // the verifier lives.
    verifier_ =
        std::make_unique<CReplayVerifier>([this](const char* name) { return pack_.pathOf(name); });
    if (!verifier_->open(error)) {
        verifier_.reset();
        error = "the game core does not start: " + error;
        return false;
    }
    // The message reads productCode before the reset that destroys the verifier.
    if (verifier_->productCode() != kProductCode) {
        error = "the game core is another product (" + verifier_->productCode() + ")";
        verifier_.reset();
        return false;
    }
    return true;
}

ReplayJudgement ReplayJudge::judge(std::string_view file, const std::string& scoreText,
                                   uint32_t scoreValue)
{
    Replay replay;
    std::string error;
    if (file.size() > kMaxReplayFile || !decodeReplay(file, replay, error))
        return ReplayJudgement::kNotAReplay;
    if (replay.productCode != kProductCode) return ReplayJudgement::kOtherGame;
    if (replay.outcome != ReplayOutcome::Result || replay.resultValue != scoreValue ||
        replay.resultText != scoreText)
        return ReplayJudgement::kOtherRound;
    const std::lock_guard lock(mutex_);
    // Without a successful open there is no verifier, so every replay that passes the cheap checks
    // is reported as not reproduced.
    if (!verifier_) return ReplayJudgement::kNotReproduced;
    return verifier_->verify(replay).verified ? ReplayJudgement::kVerified
                                              : ReplayJudgement::kNotReproduced;
}

}  // namespace ranking
