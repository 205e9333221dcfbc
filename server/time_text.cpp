/*
 * Formats millisecond Unix times as text. A shared helper breaks the seconds down in UTC or in
 * local time, and each formatter prints the fields it needs. The milliseconds are taken straight
 * from the input, not from the broken-down time.
 */
#include "server/time_text.h"

#include <cstdio>
#include <ctime>

namespace ranking {

namespace {

std::tm brokenDown(int64_t unixMs, bool utc)
{
    const std::time_t seconds = std::time_t(unixMs / 1000);
    // Zero-initialised, so a failed conversion gives zero fields instead of garbage.
    std::tm parts{};
    if (utc)
        gmtime_r(&seconds, &parts);
    else
        localtime_r(&seconds, &parts);
    return parts;
}

}  // namespace

std::string isoUtc(int64_t unixMs)
{
    const std::tm t = brokenDown(unixMs, true);
    char text[96];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", t.tm_year + 1900,
                  t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec, int(unixMs % 1000));
    return text;
}

std::string localDate(int64_t unixMs)
{
    const std::tm t = brokenDown(unixMs, false);
    char text[64];
    std::snprintf(text, sizeof text, "%04d/%02d/%02d", t.tm_year + 1900, t.tm_mon + 1, t.tm_mday);
    return text;
}

}  // namespace ranking
