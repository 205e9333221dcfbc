// Registration times as the pages and the API show them.
#pragma once
#include <cstdint>
#include <string>

namespace ranking {

// "2026-12-13T09:41:05.123Z"
std::string isoUtc(int64_t unixMs);
// "2026/12/13" in the server's local time zone (TZ).
std::string localDate(int64_t unixMs);

}  // namespace ranking
