// libFuzzer target: any text after "?Y" in the game's address. A text the
// server accepts must be exactly what the game's own payload builder makes
// of the values it was read as, and those values must pass the checks.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "records/mg_ranking.h"
#include "server/fastest_round.h"
#include "server/score_text.h"
#include "server/submission.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const ranking::SubmissionCheck check = ranking::readSubmission(text);
    if (!check.submission) {
        if (check.error == ranking::SubmissionError::kNone) std::abort();
        return 0;
    }
    const ranking::Submission& s = *check.submission;
    MgInfo record{};
    record.stampTick = s.identity.stampTick;
    record.stampTime = s.identity.stampTime;
    if (MgRankingPayload(ranking::kProductCode, s.scoreText, s.scoreValue, record) != text)
        std::abort();
    if (s.scoreText != ranking::gameScoreText(s.scoreValue) ||
        s.elapsedMs != ranking::elapsedMsOf(s.scoreValue) ||
        s.elapsedMs < ranking::fastestRoundMs() || s.elapsedMs > ranking::kTimeLimitMs ||
        s.identity == ranking::Identity{})
        std::abort();
    return 0;
}
