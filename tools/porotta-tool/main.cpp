#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>

#include "subcommands.h"

namespace {

struct Subcommand {
    const char* name;
    int (*run)(int argc, char** argv);
    const char* summary;
};

constexpr Subcommand kSubcommands[] = {
    {"round", pqToolRound, "play a scripted round headless and print its result"},
    {"pack", pqToolPack, "list, extract or dump the embedded resource pack"},
    {"record", pqToolRecord, "show, encode, decode the player record; clear its scores"},
    {"replay", pqToolReplay, "show a round's replay as a script, or verify it headless"},
};

int usage(FILE* out)
{
    std::fprintf(out, "usage: porotta-tool SUBCOMMAND [ARGS...]\n\n");
    for (const Subcommand& s : kSubcommands) std::fprintf(out, "  %-8s %s\n", s.name, s.summary);
    return out == stdout ? 0 : 2;
}

// A subcommand's result, unless what it printed did not all reach standard
// output (a full disk, a reader that went away).
int finished(int code)
{
    if (code != 0 || (std::fflush(stdout) == 0 && !std::ferror(stdout))) return code;
    std::fprintf(stderr, "porotta-tool: can't write to standard output: %s\n",
                 std::strerror(errno));
    return 1;
}

}  // namespace

int main(int argc, char** argv)
{
    // A file size limit or a reader that went away is a failed write to be
    // reported (EFBIG, EPIPE), with the staged file removed, not a silent death.
    std::signal(SIGXFSZ, SIG_IGN);
    std::signal(SIGPIPE, SIG_IGN);
    if (argc < 2) return usage(stderr);
    if (!std::strcmp(argv[1], "-h") || !std::strcmp(argv[1], "--help")) return usage(stdout);
    for (const Subcommand& s : kSubcommands)
        if (!std::strcmp(argv[1], s.name)) return finished(s.run(argc - 1, argv + 1));
    std::fprintf(stderr, "porotta-tool: unknown subcommand '%s'\n", argv[1]);
    return usage(stderr);
}
