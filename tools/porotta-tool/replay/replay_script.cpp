/*
 * Turns a decoded replay into the text of a round script. Every recorded pass is read through the
 * event reader and kept with its time since the first pass. The script is then written as header
 * comment lines, then move, button, start and pause lines for each pass, then a closing reset when
 * the recording ended in one. Button lines come from comparing the latches the game still holds
 * with what each step saw, and that held state is carried from pass to pass. All times are shifted
 * by one base chosen so the round fits the runner's limit where it can.
 */
#include "replay/replay_script.h"

#include <cinttypes>
#include <cstdarg>
#include <cstdio>
#include <vector>

#include "replay/event_reader.h"
#include "round/round_script.h"

namespace {

// The earliest a round can start in the runner after the title's first step.
constexpr uint32_t kFirstStartMs = 16;

// Formats one newline-ended line; vsnprintf cuts anything past 255 characters to fit the buffer.
std::string line(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string line(const char* format, ...)
{
    char buffer[256];
    va_list args;
    va_start(args, format);
    std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    return std::string(buffer) + "\n";
}

// Every header line starts with '#', which the script parser skips as a comment.
std::string header(const Replay& r)
{
    std::string s = line("# porotta replay, format version %u", kReplayFormatVersion);
    s += "# game version " + r.gameVersion + ", product code " + r.productCode + "\n";
    s += line("# steps of %u ms, seed %u, %u steps from the %s", r.stepMs, r.seed, r.passes,
              r.firstPass == ReplayFirstPass::Reset ? "title's reset" : "waiting title");
    s += "# recorded: " + replayOutcomeText(r.outcome, r.resultText, r.resultValue) + "\n";
    s += line("# final state hash %016" PRIx64, r.finalHash);
    return s;
}

struct Pass {
    ReplayInputs in;
    uint32_t relativeMs = 0;  // since the first pass
};

// The messages that take a button from the latches the game holds to those
// the step saw. Combinations no message order gives are met as nearly as
// possible.
std::vector<const char*> buttonWords(uint8_t held, uint8_t seen, const char* down, const char* up)
{
    if (held == seen) return {};
    const bool d = seen & kReplayButtonDown;
    const bool u = seen & kReplayButtonUp;
    // Both edges in one step: with nothing latched the button needs down then up, but if the game
    // already holds Down|Held only the up is missing.
    if (d && u)
        return held == (kReplayButtonDown | kReplayButtonHeld) ? std::vector{up}
                                                               : std::vector{down, up};
    if (d) return {down};
    if (u) return {up};
    // With no edge bit, the Held bit alone picks the message that leaves the button in the
    // matching state.
    return {(seen & kReplayButtonHeld) ? down : up};
}

// A pass run by a pause or a resume keeps its latches for the next step.
bool commandPass(uint8_t before, uint8_t now, bool first)
{
    // The first pass is compared with the stopped state a script starts from, so only a paused
    // first pass counts as a command.
    if (first) return now == klRunPaused;
    return before != now;
}

std::string events(const std::vector<Pass>& passes, uint32_t base)
{
    std::string s;
    ReplayInputs last;  // stopped, nothing held
    uint8_t leftHeld = 0, rightHeld = 0;
    for (size_t i = 0; i < passes.size(); ++i) {
        const ReplayInputs& in = passes[i].in;
        const uint32_t ms = base + passes[i].relativeMs;
        // The first pass always places the pointer, since button lines use the last move.
        if (i == 0 || in.x != last.x || in.y != last.y) s += line("%u move %d %d", ms, in.x, in.y);
        for (const char* w : buttonWords(leftHeld, in.left, "down", "up"))
            s += line("%u %s", ms, w);
        for (const char* w : buttonWords(rightHeld, in.right, "rdown", "rup"))
            s += line("%u %s", ms, w);
        if (i == 0) s += line("%u start", ms);
        // Each change of run state between passes gets one pause line.
        if ((i == 0 && in.runState == klRunPaused) || (i > 0 && in.runState != last.runState))
            s += line("%u pause", ms);
        const bool keeps = commandPass(last.runState, in.runState, i == 0);
        // After an ordinary step only the Held bit stays latched; a pause or resume pass keeps the
        // down and up latches too.
        leftHeld = keeps ? in.left : in.left & kReplayButtonHeld;
        rightHeld = keeps ? in.right : in.right & kReplayButtonHeld;
        last = in;
    }
    return s;
}

}  // namespace

std::string replayToRoundScript(const Replay& r)
{
    std::vector<Pass> passes;
    ReplayEventReader reader(r.events, r.eventCount, r.passes, r.stepMs);
    uint32_t first = 0;
    while (reader.nextPass()) {
        // Ticks are stored relative to the first pass so the base can be picked once all passes
        // are known.
        if (passes.empty()) first = reader.inputs().tick;
        passes.push_back({reader.inputs(), reader.inputs().tick - first});
    }
    // With no pass there is nothing to play, so only the header is written.
    if (passes.empty()) return header(r);
    // The end of the round relative to the first pass, including the wait before its reset, summed
    // in 64 bits so a large resetAfterMs can't wrap.
    const uint64_t last = passes.back().relativeMs + uint64_t{r.resetAfterMs};
    uint32_t base = 0;
    // A waiting-title recording keeps its own first tick when that is at least kFirstStartMs and
    // the whole round still fits, e.g. first 40 with last 1000 keeps base 40, while first 5 starts
    // at 16; a reset-first recording starts at 0.
    if (r.firstPass == ReplayFirstPass::Waiting)
        base = first >= kFirstStartMs && first + last <= kRoundMaxMs ? first : kFirstStartMs;
    std::string s = header(r);
    if (base + last > kRoundMaxMs) s += "# this round lasts longer than the round runner plays\n";
    // These are warnings only: the events are still written as recorded.
    for (size_t i = 1; i < passes.size(); ++i)
        if (passes[i].relativeMs < passes[i - 1].relativeMs) {
            s += "# the recorded clock goes back: the round runner refuses such times\n";
            break;
        }
    s += events(passes, base);
    // The reset line is written only for a recorded reset, at the round's last millisecond.
    if (r.outcome == ReplayOutcome::Reset)
        s += line("%u reset", static_cast<uint32_t>(base + last));
    return s;
}
