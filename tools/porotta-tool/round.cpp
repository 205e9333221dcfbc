#include <cstdio>

#include "subcommands.h"

int pqToolRound(int, char**)
{
    std::fprintf(stderr, "porotta-tool round: not built yet\n");
    return 2;
}
