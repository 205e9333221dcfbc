// The one place trace output is decided: printf-style text to stderr, only
// while the environment variable PQ_TRACE is set (looked up at every call, so
// a test or a debugger can switch it on and off).
#pragma once

namespace pq {

bool traceEnabled();
void trace(const char* format, ...) __attribute__((format(printf, 1, 2)));

}  // namespace pq
