// One run of the real game module on a virtual clock: the script's events go
// through the host as the frame delivers them, then the game ticks, once per
// virtual millisecond. The trace and the sound log are kept in memory;
// pictures go to `writeFrame` as they are made when it is set.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "round/round_options.h"
#include "round/round_script.h"

struct RoundOutputs {
    std::vector<std::string> rounds;  // one line per finished round, in order
    std::string trace;                // CSV, header included
    std::string sounds;               // "STEP play|stop NAME [loop]" lines
    struct Frame {
        std::string path;
        std::string png;
    };
    std::vector<Frame> frames;  // only without writeFrame
    // Takes each requested picture as it is made (one encoding per step,
    // however many requests name it); false with `error` ends the run.
    std::function<bool(const std::string& path, const std::string& png, std::string& error)>
        writeFrame;
    std::vector<std::string> replays;  // each finished round's replay file, when asked for
    uint32_t steps = 0;                // logic steps the game ran
    uint32_t endMs = 0;                // millisecond of the last tick
};

// Runs the script. False with `error` when the game could not run to the end
// (pack, display or asset failures close it), a requested frame was never
// drawn, or a replay was asked for and no round was played to its end. Only
// one run at a time per process.
bool runRoundSession(const RoundOptions& options, const std::vector<RoundEvent>& events,
                     RoundOutputs& out, std::string& error);

inline constexpr const char* kRoundTraceHeader =
    "step,ms,play_state,frame,model_state,pace,drunk,gulp,pressure\n";
