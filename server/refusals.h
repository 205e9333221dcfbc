// Every way the server turns a request down, each with its status and its
// fixed texts: the one place error pages and JSON errors come from. No text
// of the request ever goes into a reply.
#pragma once
#include <string_view>

#include "server/submission.h"

namespace ranking {

enum class Refusal {
    kMalformedText,
    kOtherProduct,
    kTextMismatch,
    kOutOfRange,
    kNoStamp,
    kNoRankingText,
    kBadName,
    kBadForm,
    kBadQuery,
    kTooLarge,
    kNoReplay,
    kReplayTooLarge,
    kNotAReplay,
    kReplayOtherGame,
    kReplayOtherRound,
    kReplayNotReproduced,
    kNoReplays,
    kHeadTooLarge,
    kTooMany,
    kNotFound,
    kTimeout,
    kUnavailable,
    kInternal,
};

struct RefusalText {
    int status;
    std::string_view code;     // JSON "error"
    std::string_view heading;  // page heading
    std::string_view message;  // page text and JSON "message"
};

const RefusalText& refusalText(Refusal refusal);
Refusal refusalFor(SubmissionError error);
// The refusal of a status the library or the front decides on its own.
Refusal refusalForStatus(int status);

}  // namespace ranking
