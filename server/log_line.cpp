/*
 * cleanForLog keeps kLogSample printable bytes and marks a cut with "..."; logLine holds one mutex
 * so concurrent lines never interleave.
 */
#include "server/log_line.h"

#include <cstdio>
#include <mutex>

namespace ranking {

std::string cleanForLog(std::string_view text)
{
    std::string out;
    for (char c : text.substr(0, kLogSample)) out += (c >= ' ' && c <= '~') ? c : '?';
    if (text.size() > kLogSample) out += "...";
    return out;
}

void logLine(std::string_view line)
{
    static std::mutex mutex;
    std::lock_guard lock(mutex);
    std::fprintf(stderr, "porotta-ranking: %.*s\n", int(line.size()), line.data());
}

}  // namespace ranking
