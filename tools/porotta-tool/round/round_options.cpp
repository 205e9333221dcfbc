/*
 * Parses the round subcommand's arguments into RoundOptions. Each argument is tried against every
 * option, and an option takes its value either joined by '=' or as the next argument. Anything
 * else that is not a dash-word becomes the one script path. Values are checked as they are read,
 * and the first problem ends parsing with an error text. After all arguments, a script must have
 * been given and the output paths must name different files.
 */
#include "round/round_options.h"

#include <cstring>
#include <filesystem>
#include <set>

#include "round/round_script.h"

const char* const kRoundUsage =
    "usage: porotta-tool round [--display-bits N] [--trace FILE] [--frame STEP:FILE.png]...\n"
    "                          [--sounds FILE] [--until-ms N] [--replay-out FILE] SCRIPT\n"
    "\n"
    "Plays the game headless on a virtual clock. SCRIPT ('-' for standard input) holds\n"
    "one event a line, 'MS EVENT [X Y]': EVENT is down, up, rdown, rup, move X Y,\n"
    "start, pause or reset. Prints one line per finished round: 'result TEXT VALUE',\n"
    "'fail spew' or 'fail timeout'; 'none' when no round finished. VALUE is the score as\n"
    "stored: 4294967295 minus the time in milliseconds, so larger is better.\n"
    "\n"
    "  --display-bits N     draw at 8, 15, 16, 24 or 32 bits per pixel\n"
    "  --trace FILE         CSV row of the play state after every logic step\n"
    "  --frame STEP:FILE    PNG of the picture drawn after logic step STEP (repeatable)\n"
    "  --sounds FILE        text log, a line per sound: 'STEP play NAME [loop]', 'STEP stop NAME'\n"
    "  --until-ms N         stop after the tick of millisecond N\n"
    "  --replay-out FILE    the replay of the first round (see porotta-tool replay)\n"
    "Output files appear only when the whole run succeeded.\n";

namespace {

// The value of an option given as "--name VALUE" or "--name=VALUE".
bool optionValue(int argc, char** argv, int& i, const char* name, std::string& value)
{
    const size_t length = std::strlen(name);
    // The argument must start with the whole option name.
    if (std::strncmp(argv[i], name, length) != 0) return false;
    if (argv[i][length] == '=') {
        value = argv[i] + length + 1;
        return true;
    }
    // The name must end at '=' or at the argument's end, so '--trace' does not match
    // '--tracefile'.
    if (argv[i][length] != '\0') return false;
    // A missing value after the last argument becomes empty, which each caller rejects, through
    // needsFileName or a failed parse; `i` moves past a value it takes.
    value = i + 1 < argc ? argv[++i] : "";
    return true;
}

bool parseFrame(const std::string& text, FrameRequest& frame)
{
    const size_t colon = text.find(':');
    // The first colon splits, so the path may hold colons: '12:a:b.png' is step 12 to 'a:b.png';
    // an empty path is refused.
    if (colon == std::string::npos || colon + 1 >= text.size()) return false;
    // Steps count from 1, so 0 is refused; the upper bound is kRoundMaxMs.
    if (!parseRoundNumber(text.substr(0, colon), kRoundMaxMs, frame.step) || frame.step == 0)
        return false;
    frame.path = text.substr(colon + 1);
    return true;
}

bool parseDisplayBits(const std::string& text, int& bits)
{
    // The value is matched as exact text, so '08' or '+8' is refused.
    for (int allowed : {8, 15, 16, 24, 32})
        if (text == std::to_string(allowed)) {
            bits = allowed;
            return true;
        }
    return false;
}

bool needsFileName(const char* option, const std::string& value, std::string& error)
{
    if (!value.empty()) return true;
    error = std::string(option) + " needs a file name";
    return false;
}

// Two outputs written to one file would leave one of them in place of the
// other, and the run could not be written whole.
bool outputsAreDistinct(const RoundOptions& o, std::string& error)
{
    // Paths left empty mean the output was not asked for and take no part.
    std::vector<std::string> paths;
    for (const std::string* p : {&o.tracePath, &o.soundsPath, &o.replayPath})
        if (!p->empty()) paths.push_back(*p);
    for (const FrameRequest& f : o.frames) paths.push_back(f.path);
    std::set<std::filesystem::path> seen;
    for (const std::string& p : paths) {
        std::error_code ec;
        // Each path is made absolute and resolved through existing links and '..', so 'out.csv'
        // and './out.csv' collide. Where that fails, the plain lexical form is compared instead.
        std::filesystem::path file = std::filesystem::absolute(p, ec);
        if (!ec) file = std::filesystem::weakly_canonical(file, ec);
        if (ec) file = std::filesystem::path(p).lexically_normal();
        if (!seen.insert(file).second) {
            error = "'" + p + "' is given for more than one output";
            return false;
        }
    }
    return true;
}

}  // namespace

bool parseRoundOptions(int argc, char** argv, RoundOptions& o, std::string& error)
{
    for (int i = 1; i < argc; ++i) {
        std::string value;
        const std::string arg = argv[i];
        // An option given twice keeps its last value; only --frame adds to a list.
        if (optionValue(argc, argv, i, "--display-bits", value)) {
            if (!parseDisplayBits(value, o.displayBits)) {
                error = "--display-bits takes 8, 15, 16, 24 or 32, not '" + value + "'";
                return false;
            }
        } else if (optionValue(argc, argv, i, "--trace", value)) {
            if (!needsFileName("--trace", value, error)) return false;
            o.tracePath = value;
        } else if (optionValue(argc, argv, i, "--sounds", value)) {
            if (!needsFileName("--sounds", value, error)) return false;
            o.soundsPath = value;
        } else if (optionValue(argc, argv, i, "--replay-out", value)) {
            if (!needsFileName("--replay-out", value, error)) return false;
            o.replayPath = value;
            // Only --replay-out turns on keeping the replays.
            o.recordReplay = true;
        } else if (optionValue(argc, argv, i, "--frame", value)) {
            FrameRequest frame;
            if (!parseFrame(value, frame)) {
                error = "--frame takes STEP:FILE.png with STEP from 1, not '" + value + "'";
                return false;
            }
            o.frames.push_back(frame);
        } else if (optionValue(argc, argv, i, "--until-ms", value)) {
            uint32_t ms = 0;
            if (!parseRoundNumber(value, kRoundMaxMs, ms)) {
                error = "--until-ms takes milliseconds up to " + std::to_string(kRoundMaxMs) +
                        ", not '" + value + "'";
                return false;
            }
            o.untilMs = ms;
        } else if (arg.size() > 1 && arg[0] == '-') {
            error = "unknown option '" + arg + "'";
            return false;
        } else if (!o.scriptPath.empty()) {
            error = "more than one script given";
            return false;
        } else {
            o.scriptPath = arg;
        }
    }
    if (o.scriptPath.empty()) {
        error = "no script given";
        return false;
    }
    // Distinctness is checked last, once every output path is known.
    return outputsAreDistinct(o, error);
}
