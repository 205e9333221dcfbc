// A host for runtime tests: answers a settable run state, records what the
// module asks of it, and owns a headless game window and main window.
#pragma once
#include <string>
#include <vector>

#include "platform/headless/headless_window.h"
#include "runtime/runtime.h"

class FakeHost final : public CMgHost {
public:
    FakeHost() { setMainWindow(&mainWindow); }

    pq::HeadlessWindow gameWindow;
    pq::HeadlessWindow mainWindow;
    int state = klRunRunning;
    std::vector<int> runStateRequests;

    pq::GameWindow* window() override { return &gameWindow; }
    int setRunState(int request) override
    {
        runStateRequests.push_back(request);
        return 1;
    }
    int runState() override { return state; }
    void reportResult(const char*, int) override {}
    void setTickInterval(int) override {}
    int tickInterval() override { return 0; }
    const char* assetPath(const char* fileName) override { return fileName; }
};

// Installs a host for the lifetime of a test.
class ScopedHost {
public:
    explicit ScopedHost(CMgHost* host) { klHost = host; }
    ~ScopedHost() { klHost = nullptr; }
};
