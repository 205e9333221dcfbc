// A 60-second round (the button held from GO! until the time runs out):
// through the round runner with a draw after every step at 32 bits, and
// as bare logic (scheduler passes over the play and cursor tasks and the
// drink model, no drawing). The counter "x_real_time" is the virtual time
// played per second of wall time.
#include <benchmark/benchmark.h>

#include <sstream>

#include "game/game.h"
#include "platform/clock.h"
#include "platform/display.h"
#include "platform/headless/headless_window.h"
#include "round/round_host.h"
#include "round/round_session.h"
#include "shell/mg_pack.h"

namespace {

constexpr const char* kTimeoutRound = "0 start\n1616 down\n";

void BM_RoundThroughRunner32Bit(benchmark::State& state)
{
    std::istringstream script(kTimeoutRound);
    std::vector<RoundEvent> events;
    std::string error;
    parseRoundScript(script, events, error);
    RoundOptions options;
    options.displayBits = 32;
    double virtualMs = 0;
    for (auto _ : state) {
        RoundOutputs out;
        if (!runRoundSession(options, events, out, error) || out.rounds.size() != 1) {
            state.SkipWithError(error.c_str());
            return;
        }
        virtualMs += out.endMs;
    }
    state.counters["x_real_time"] =
        benchmark::Counter(virtualMs / 1000.0, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_RoundThroughRunner32Bit)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same round as scheduler passes only: 16 ms of virtual time per pass.
void BM_RoundLogicOnly(benchmark::State& state)
{
    pq::VirtualClock clock;
    pq::setClock(&clock);
    CMgPack pack;
    if (!pack.open(999)) {
        state.SkipWithError("no pack");
        return;
    }
    pq::HeadlessWindow window;
    CRoundHost host(window, pack);
    host.setMainWindow(&window);
    klHost = &host;
    std::unique_ptr<CMgGame> game(klCreateGame());
    host.attach(game.get());
    clock.set(0);
    game->start();
    double virtualMs = 0;
    for (auto _ : state) {
        klTaskExec();  // the scene, on the first pass
        host.setRunState(klRequestStart);
        uint32_t steps = 1;
        for (; host.runState() != klRunStopped; ++steps) {
            clock.advance(16);
            if (steps == 101) host.viewMessage(pq::msg::LButtonDown, 0);
            klTaskExec();
            klInput.leftDown = 0;
        }
        host.viewMessage(pq::msg::LButtonUp, 0);
        virtualMs += 16.0 * steps;
    }
    state.counters["x_real_time"] =
        benchmark::Counter(virtualMs / 1000.0, benchmark::Counter::kIsRate);
    game->end();
    game.reset();
    klHost = nullptr;
    pq::setClock(nullptr);
}
BENCHMARK(BM_RoundLogicOnly)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
