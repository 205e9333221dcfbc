/*
 * Looks up PQ_TRACE on every call and, only when it is set, hands the printf-style arguments to
 * vfprintf on stderr.
 */
#include "platform/trace.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>

namespace pq {

bool traceEnabled() { return std::getenv("PQ_TRACE") != nullptr; }

void trace(const char* format, ...)
{
    if (!traceEnabled()) return;
    va_list args;
    va_start(args, format);
    std::vfprintf(stderr, format, args);
    va_end(args);
}

}  // namespace pq
