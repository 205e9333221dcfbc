// The server's log: one line per event on stderr. Anything that came from a
// request is cut to kLogSample bytes and its control and non-ASCII bytes are
// shown as "?", so a request can neither forge lines nor flood the log.
#pragma once
#include <string>
#include <string_view>

namespace ranking {

inline constexpr size_t kLogSample = 128;

std::string cleanForLog(std::string_view text);
void logLine(std::string_view line);

}  // namespace ranking
