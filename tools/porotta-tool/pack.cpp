#include <cstdio>

#include "subcommands.h"

int pqToolPack(int, char**)
{
    std::fprintf(stderr, "porotta-tool pack: not built yet\n");
    return 2;
}
