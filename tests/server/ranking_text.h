// Ranking texts as the game makes them (the records library's own payload
// builder), for the server's tests.
#pragma once
#include <cstdint>
#include <string>

#include "records/mg_ranking.h"
#include "server/score_text.h"

namespace ranking::sample {

inline std::string rankingText(uint32_t elapsedMs, uint32_t tick = 0x01020304,
                               uint32_t time = 0x0A0B0C0D, const std::string& code = "PQ210")
{
    MgInfo record{};
    record.stampTick = tick;
    record.stampTime = time;
    const uint32_t value = scoreValueOf(elapsedMs);
    return MgRankingPayload(code, gameScoreText(value), value, record);
}

}  // namespace ranking::sample
