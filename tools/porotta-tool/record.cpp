#include <cstdio>

#include "subcommands.h"

int pqToolRecord(int, char**)
{
    std::fprintf(stderr, "porotta-tool record: not built yet\n");
    return 2;
}
