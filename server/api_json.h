// The JSON the API answers. Strings are escaped so that the text is valid
// JSON whatever a name holds, and "<", ">" and "&" are escaped as well so the
// text stays inert if a page ever embeds it.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "server/ranking_entry.h"
#include "server/refusals.h"

namespace ranking {

std::string jsonString(std::string_view text);
// [{"rank":1,"name":"...","scoreText":"12.34","scoreValue":4294954951,
//   "registered":"2026-...Z","verified":false}, ...]
std::string rankingJson(const std::vector<Entry>& entries);
// {"error":"code","message":"..."}
std::string errorJson(const RefusalText& text);

}  // namespace ranking
