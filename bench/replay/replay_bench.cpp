// Replays of a 60-second round (the button held from GO! until the time runs
// out, as bench/game does): proving one the way a ranking server would
// (decoding included, with the verifier opened once), and the same round's
// scheduler passes played with and without the recorder watching them.
#include <benchmark/benchmark.h>

#include <sstream>

#include "game/game.h"
#include "platform/clock.h"
#include "platform/headless/headless_window.h"
#include "replay/replay_clock.h"
#include "replay/replay_codec.h"
#include "replay/replay_recorder.h"
#include "replay/replay_verifier.h"
#include "round/round_host.h"
#include "round/round_session.h"
#include "shell/mg_pack.h"
#include "shell/pack_format.h"

namespace {

constexpr const char* kTimeoutRound = "0 start\n1616 down\n";

std::string recordTimeoutRound(std::string& error)
{
    std::istringstream script(kTimeoutRound);
    std::vector<RoundEvent> events;
    RoundOptions options;
    options.recordReplay = true;
    RoundOutputs out;
    if (!parseRoundScript(script, events, error) || !runRoundSession(options, events, out, error))
        return {};
    return out.replays.at(0);
}

void BM_VerifySixtySecondRound(benchmark::State& state)
{
    std::string error;
    const std::string bytes = recordTimeoutRound(error);
    CMgPack pack;
    if (bytes.empty() || !pack.open(kPackResourceId)) {
        state.SkipWithError(error.empty() ? "no pack" : error.c_str());
        return;
    }
    CReplayVerifier verifier([&pack](const char* name) { return pack.pathOf(name); });
    if (!verifier.open(error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    uint32_t passes = 0;
    for (auto _ : state) {
        Replay replay;
        if (!decodeReplay(bytes, replay, error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        const ReplayVerdict v = verifier.verify(replay);
        if (!v.verified) {
            state.SkipWithError(v.reason.c_str());
            return;
        }
        passes = v.passes;
    }
    state.counters["passes"] = passes;
    state.counters["bytes"] = static_cast<double>(bytes.size());
}
BENCHMARK(BM_VerifySixtySecondRound)->Unit(benchmark::kMicrosecond)->UseRealTime();

// The round as bare scheduler passes on the round runner's host, 16 ms of
// virtual time apart; with the argument 1 the recorder watches every pass.
void BM_RoundPasses(benchmark::State& state)
{
    const bool recording = state.range(0) != 0;
    pq::VirtualClock time;
    CReplayClock clock(time);
    pq::setClock(&clock);
    CMgPack pack;
    if (!pack.open(kPackResourceId)) {
        state.SkipWithError("no pack");
        return;
    }
    pq::HeadlessWindow window;
    CRoundHost host(window, pack);
    host.setMainWindow(&window);
    klHost = &host;
    std::unique_ptr<CMgGame> game(klCreateGame());
    host.attach(game.get());
    GameDescription description;
    game->describe(description);
    CReplayRecorder recorder(clock, description.version, description.productCode);
    size_t replayBytes = 0;
    if (recording) {
        host.setRecorder(&recorder);
        recorder.install([&](Replay&& round) { replayBytes = encodeReplay(round).size(); });
    }
    game->start();
    klTaskExec();  // the scene
    for (auto _ : state) {
        host.setRunState(klRequestStart);
        for (uint32_t steps = 1; host.runState() != klRunStopped; ++steps) {
            time.advance(16);
            if (steps == 101) host.viewMessage(pq::msg::LButtonDown, 0);
            klTaskExec();
            klInput.leftDown = 0;
        }
        host.viewMessage(pq::msg::LButtonUp, 0);
        klTaskExec();  // back at the title
    }
    if (recording && replayBytes == 0) state.SkipWithError("no replay was made");
    recorder.uninstall();
    game->end();
    game.reset();
    klHost = nullptr;
    pq::setClock(nullptr);
}
BENCHMARK(BM_RoundPasses)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace
