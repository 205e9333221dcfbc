// What the game's Send carries: the ranking text after "?Y", decoded with the
// records library and checked into a typed value before anything else looks
// at it. Texts longer than kMaxRankingText are refused before decoding.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "server/ranking_entry.h"

namespace ranking {

inline constexpr std::string_view kProductCode = "PQ210";
// The longest text a game can send: "PQ210" and "60.00" make 24 bytes, 52
// characters; some room is left for other product codes of the same form.
inline constexpr size_t kMaxRankingText = 96;

struct Submission {
    Identity identity;
    std::string scoreText;
    uint32_t scoreValue = 0;
    uint32_t elapsedMs = 0;
    std::string rankingText;  // the hex as sent, for the registration form
};

enum class SubmissionError {
    kNone,
    kMalformed,     // not a ranking text: length, characters or check bytes
    kOtherProduct,  // a ranking text of another game
    kTextMismatch,  // the score text is not what the game prints for the value
    kOutOfRange,    // faster than the game allows, or over the time limit
    kNoStamp,       // the record has no identity stamp
};

struct SubmissionCheck {
    std::optional<Submission> submission;
    SubmissionError error = SubmissionError::kNone;
};

SubmissionCheck readSubmission(std::string_view rankingText);

}  // namespace ranking
