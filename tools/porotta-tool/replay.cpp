// porotta-tool replay: looks at and proves a round's replay.
//   replay show FILE     the header as comment lines, then the round as a
//                        round script (`... | porotta-tool round -` plays it)
//   replay verify FILE   plays it headless, the game's logic only, and prints
//                        "verified RESULT" when it ends as recorded
// FILE may be "-" for standard input.
#include <cstdio>
#include <string>

#include "platform/resources.h"
#include "replay/replay_file.h"
#include "replay/replay_script.h"
#include "replay/replay_verifier.h"
#include "shell/mg_pack.h"
#include "shell/pack_format.h"
#include "subcommands.h"

namespace {

constexpr int kExitFailed = 1;
constexpr int kExitBadInput = 2;

const char* const kUsage =
    "usage: porotta-tool replay show FILE\n"
    "       porotta-tool replay verify FILE\n"
    "FILE may be - for standard input.\n"
    "  show    prints the header as comment lines and the round as a round script\n"
    "  verify  plays the round headless; prints \"verified RESULT\" and exits 0 when it\n"
    "          ends as the file records, else says why and exits 1\n";

int fail(const char* command, const std::string& message)
{
    std::fprintf(stderr, "porotta-tool replay %s: %s\n", command, message.c_str());
    return kExitFailed;
}

int show(const std::string& path)
{
    Replay replay;
    std::string error;
    if (!readReplayFile(path, replay, error)) return fail("show", error);
    std::fputs(replayToRoundScript(replay).c_str(), stdout);
    return 0;
}

int verify(const std::string& path)
{
    Replay replay;
    std::string error;
    if (!readReplayFile(path, replay, error)) return fail("verify", error);
    CMgPack pack;
    if (!pack.open(kPackResourceId))
        return fail("verify", "the embedded resource pack can't be unpacked: " + pack.lastError());
    CReplayVerifier verifier([&pack](const char* name) { return pack.pathOf(name); });
    if (!verifier.open(error)) return fail("verify", error);
    const ReplayVerdict verdict = verifier.verify(replay);
    if (!verdict.verified) return fail("verify", path + ": " + verdict.reason);
    std::printf(
        "verified %s\n",
        replayOutcomeText(verdict.outcome, verdict.resultText, verdict.resultValue).c_str());
    return 0;
}

}  // namespace

int pqToolReplay(int argc, char** argv)
{
    const std::string command = argc >= 2 ? argv[1] : "";
    if (argc == 2 && (command == "-h" || command == "--help")) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    if (argc != 3 || (command != "show" && command != "verify")) {
        std::fputs(kUsage, stderr);
        return kExitBadInput;
    }
    return command == "show" ? show(argv[2]) : verify(argv[2]);
}
