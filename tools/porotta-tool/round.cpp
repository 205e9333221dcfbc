// porotta-tool round: plays the real game module headless on a virtual clock
// from a script of mouse and button events and prints each round's outcome.
#include <cstdio>
#include <fstream>
#include <iostream>

#include "round/round_files.h"
#include "round/round_options.h"
#include "round/round_script.h"
#include "round/round_session.h"
#include "subcommands.h"

namespace {

constexpr int kExitFailed = 1;
constexpr int kExitBadInput = 2;

int fail(int code, const std::string& message)
{
    std::fprintf(stderr, "porotta-tool round: %s\n", message.c_str());
    return code;
}

// An output the run fills in memory and that is written when it ends.
struct TextOutput {
    const std::string& path;  // empty: not asked for
    const std::string& bytes;
};

bool readScript(const std::string& path, std::vector<RoundEvent>& events, std::string& error)
{
    if (path == "-") return parseRoundScript(std::cin, events, error);
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "can't open " + path;
        return false;
    }
    if (!parseRoundScript(in, events, error)) {
        error = path + ": " + error;
        return false;
    }
    return true;
}

}  // namespace

int pqToolRound(int argc, char** argv)
{
    if (argc == 2 && (std::string(argv[1]) == "-h" || std::string(argv[1]) == "--help")) {
        std::fputs(kRoundUsage, stdout);
        return 0;
    }
    RoundOptions options;
    std::string error;
    if (!parseRoundOptions(argc, argv, options, error)) {
        std::fputs(kRoundUsage, stderr);
        return fail(kExitBadInput, error);
    }
    std::vector<RoundEvent> events;
    if (!readScript(options.scriptPath, events, error)) return fail(kExitBadInput, error);

    // Every output is prepared before the run, so one that can't be written
    // fails at once; none is put in place unless the whole run succeeds.
    RoundOutputs out;
    std::string replay;  // the first round's, once the run is over
    const TextOutput texts[] = {{options.tracePath, out.trace},
                                {options.soundsPath, out.sounds},
                                {options.replayPath, replay}};
    RoundOutputFiles files;
    for (const TextOutput& text : texts)
        if (!text.path.empty() && !files.open(text.path, error)) return fail(kExitFailed, error);
    for (const FrameRequest& f : options.frames)
        if (!files.open(f.path, error)) return fail(kExitFailed, error);

    out.writeFrame = [&files](const std::string& path, const std::string& png, std::string& e) {
        return files.write(path, png, e);
    };
    if (!runRoundSession(options, events, out, error)) return fail(kExitFailed, error);
    if (!out.replays.empty()) replay = std::move(out.replays[0]);
    for (const TextOutput& text : texts)
        if (!text.path.empty() && !files.write(text.path, text.bytes, error))
            return fail(kExitFailed, error);
    if (!files.commitAll(error)) return fail(kExitFailed, error);

    for (const std::string& line : out.rounds) std::printf("%s\n", line.c_str());
    if (out.rounds.empty()) std::printf("none\n");
    return 0;
}
