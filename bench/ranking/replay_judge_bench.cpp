// What proving an uploaded replay costs the ranking server: the judge's
// whole work for one file (decode, the checks against the entry, playing it
// with the game's core), alone and from two threads at once (the judge
// plays one replay at a time per process). The replay is the file named by
// PQ_BENCH_REPLAY, a won round of 30.99 s, e.g. from
//   porotta-tool round --replay-out won.pqr SCRIPT
// (measure.sh makes one).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "server/replay_judge.h"
#include "server/score_text.h"

namespace {

constexpr uint32_t kWonValue = ranking::scoreValueOf(30992);

ranking::ReplayJudge& judge()
{
    static ranking::ReplayJudge* opened = [] {
        auto* j = new ranking::ReplayJudge;
        std::string error;
        if (!j->open(error)) throw std::runtime_error(error);
        return j;
    }();
    return *opened;
}

const std::string& replayFile()
{
    static const std::string bytes = [] {
        const char* path = std::getenv("PQ_BENCH_REPLAY");
        if (!path) throw std::runtime_error("set PQ_BENCH_REPLAY to a won round's replay");
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }();
    return bytes;
}

void BM_JudgeWonRound(benchmark::State& state)
{
    const std::string& file = replayFile();
    const std::string text = ranking::gameScoreText(kWonValue);
    ranking::ReplayJudge& j = judge();
    for (auto _ : state) {
        if (j.judge(file, text, kWonValue) != ranking::ReplayJudgement::kVerified)
            state.SkipWithError("the replay did not verify");
        benchmark::ClobberMemory();
    }
    state.counters["replays/s"] =
        benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_JudgeWonRound)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_JudgeWonRound)->Unit(benchmark::kMicrosecond)->UseRealTime()->Threads(2);

}  // namespace
