/*
 * Prints the routine and message to stderr, flushes, then aborts.
 */
#include <cstdio>
#include <cstdlib>

#include "runtime/runtime_local.h"

void klFatal(const char* routine, const char* message)
{
    std::fprintf(stderr, "porotta: fatal: %s : %s\n", routine, message);
    std::fflush(stderr);
    std::abort();
}
