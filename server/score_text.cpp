/*
 * Formats a score value as seconds and hundredths; for example, an elapsed 12345 ms gives "12.34".
 */
#include "server/score_text.h"

#include <cstdio>

namespace ranking {

std::string gameScoreText(uint32_t scoreValue)
{
    const uint32_t ms = elapsedMsOf(scoreValue);
    char text[24];
    std::snprintf(text, sizeof text, "%u.%02u", ms / 1000, ms % 1000 / 10);
    return text;
}

}  // namespace ranking
