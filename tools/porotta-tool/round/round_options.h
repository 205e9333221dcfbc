// Command line of `porotta-tool round`.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct FrameRequest {
    uint32_t step = 0;  // logic step after whose draw the picture is taken (from 1)
    std::string path;
};

struct RoundOptions {
    int displayBits = 0;  // 0: the display's own depth
    std::string tracePath;
    std::string soundsPath;
    std::vector<FrameRequest> frames;
    std::optional<uint32_t> untilMs;
    std::string replayPath;     // the first round's replay goes there
    bool recordReplay = false;  // keep each round's replay (RoundOutputs::replays)
    std::string scriptPath;     // "-" for standard input
};

// argv[0] is the subcommand name. False with `error` for anything malformed.
bool parseRoundOptions(int argc, char** argv, RoundOptions& options, std::string& error);

extern const char* const kRoundUsage;
