/*
 * Renders an outcome as one line of text. A result joins its text and value with a space.
 */
#include "replay/replay.h"

std::string replayOutcomeText(ReplayOutcome outcome, const std::string& text, uint32_t value)
{
    switch (outcome) {
    case ReplayOutcome::Result: return text + " " + std::to_string(value);
    case ReplayOutcome::Spew: return "fail spew";
    case ReplayOutcome::Timeout: return "fail timeout";
    // Reset, and any value outside the enum, end at "reset".
    case ReplayOutcome::Reset: break;
    }
    return "reset";
}
