// A started game module on a virtual clock and a fake host. The head task's
// boot handler stands in for the game: it records what every logic step saw.
#pragma once
#include <gtest/gtest.h>

#include <vector>

#include "graphics/graphics.h"
#include "platform/clock.h"
#include "runtime/fake_host.h"
#include "runtime/runtime_local.h"

namespace probe {
// What each logic step saw, in order; cleared by the fixture.
inline std::vector<klMouseInput> steps;
inline bool restAfterStep = false;  // the step says later ones would change nothing
inline void recordStep()
{
    steps.push_back(klInput);
    if (restAfterStep) klTaskMayRest();
}
inline const klTaskHandler kBootTable[] = {recordStep};
}  // namespace probe

class ModuleTest : public ::testing::Test {
protected:
    static constexpr uint32_t kStart = 1000;

    void SetUp() override
    {
        probe::steps.clear();
        probe::restAfterStep = false;
        pq::setClock(&clock);
        clock.set(startTime());
        ASSERT_EQ(module.start(), 0);
    }
    void TearDown() override
    {
        module.end();
        pq::setClock(nullptr);
    }
    virtual uint32_t startTime() const { return kStart; }

    int steps() const { return static_cast<int>(probe::steps.size()); }
    int presents() const { return host.gameWindow.presents; }
    void send(uint32_t id, uintptr_t wParam = 0, intptr_t lParam = 0)
    {
        module.message(pq::Message{&host.gameWindow, id, wParam, lParam});
    }

    pq::VirtualClock clock;
    FakeHost host;
    ScopedHost scoped{&host};
    CMgGameModule module{probe::kBootTable};
};
