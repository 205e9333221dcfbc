// A game module that only records what its host asks of it, in order.
#pragma once
#include <string>
#include <vector>

#include "runtime/runtime.h"

// Appends each call, with its argument, to a vector owned by the test, where the pump tests count
// the "tick 1" entries.
class RecordingGame final : public CMgGame {
public:
    explicit RecordingGame(std::vector<std::string>& calls) : calls_(calls) {}

    int startResult = 0;  // what start() answers
    // 1 keeps the frame alive, while the pump test sets it to 0 to have the frame destroyed.
    int tickResult = 1;   // what tick() answers
    int usesPack = 0;     // what describe() reports

    void describe(GameDescription& out) override
    {
        out.title = "ポロッタ";
        out.shortTitle = "ポロン";
        out.productCode = "PQ210";
        out.width = 400;
        out.height = 300;
        out.tickInterval = 0;
        out.usesPack = usesPack;
    }
    // The comma operator records the call first and then answers with the configured value.
    int start() override { return record("start"), startResult; }
    int end() override { return record("end"), 1; }
    int tick(int active) override { return record("tick " + std::to_string(active)), tickResult; }
    int message(const pq::Message& m) override
    {
        return record("message " + std::to_string(m.id)), 1;
    }
    void started() override { record("started"); }
    void pause(int paused) override { record("pause " + std::to_string(paused)); }
    void stopped() override { record("stopped"); }

private:
    void record(const std::string& call) { calls_.push_back(call); }
    // Held by reference, so the caller's vector must outlive the game.
    std::vector<std::string>& calls_;
};
