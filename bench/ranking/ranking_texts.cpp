// Prints ranking texts as the game makes them, one a line, for the load
// measurement and for trying a server by hand:
//   ranking_texts COUNT [FIRST_STAMP [MS...]]
// COUNT texts of distinct identities (stamps FIRST_STAMP, FIRST_STAMP+1, ...),
// with times cycling through MS (default: a spread between 3 and 59 s).
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "records/mg_ranking.h"

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: ranking_texts COUNT [FIRST_STAMP [MS...]]\n");
        return 2;
    }
    const long count = std::strtol(argv[1], nullptr, 10);
    const unsigned long first = argc > 2 ? std::strtoul(argv[2], nullptr, 10) : 1;
    std::vector<unsigned> times;
    for (int i = 3; i < argc; ++i) times.push_back(unsigned(std::strtoul(argv[i], nullptr, 10)));
    for (long i = 0; i < count; ++i) {
        const unsigned ms =
            times.empty() ? 3000 + unsigned(i * 7919 % 56000) : times[size_t(i) % times.size()];
        const unsigned value = 0xFFFFFFFFu - ms;
        char text[24];
        std::snprintf(text, sizeof text, "%u.%02u", ms / 1000, ms % 1000 / 10);
        MgInfo record{};
        record.stampTick = uint32_t(first + unsigned(i));
        record.stampTime = 0x60000000u;
        std::printf("%s\n", MgRankingPayload("PQ210", text, value, record).c_str());
    }
    return 0;
}
