// One logic step of the scheduler with the game's two tasks (the play task and
// the cursor task, both priority 256) behind the idle head.
#include <benchmark/benchmark.h>

#include "runtime/runtime_local.h"

namespace {

class RunningHost final : public CMgHost {
public:
    pq::GameWindow* window() override { return nullptr; }
    int setRunState(int) override { return 1; }
    int runState() override { return klRunRunning; }
    void reportResult(const char*, int) override {}
    void setTickInterval(int) override {}
    int tickInterval() override { return 0; }
    const char* assetPath(const char* fileName) override { return fileName; }
};

// Stand-ins of about the handlers' weight: read and update the work area.
void playStep()
{
    auto* frames = static_cast<int*>(klTaskWork);
    benchmark::DoNotOptimize(++frames[0]);
}

void cursorStep() { benchmark::DoNotOptimize(klInput.x); }

const klTaskHandler kPlayTable[] = {playStep, klTaskDeleteSelf};
const klTaskHandler kCursorTable[] = {cursorStep, klTaskDeleteSelf};

void BM_LogicStepTwoTasks(benchmark::State& state)
{
    RunningHost host;
    klHost = &host;
    klTaskInit();
    klTaskSetHead(klTaskIdleTable);
    klTaskCreate(kPlayTable, 256, 1, 52);
    klTaskCreate(kCursorTable, 256, 1, 0);
    for (auto _ : state) klLogicStep();
    klHost = nullptr;
}
BENCHMARK(BM_LogicStepTwoTasks);

}  // namespace
