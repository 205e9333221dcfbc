// The host a verified replay runs in: a headless window, the run state the
// player answers, the game's stop and result handed to the player, and the
// game's assets found by a lookup the owner gives (the resource pack).
#pragma once
#include <functional>

#include "platform/headless/headless_window.h"
#include "runtime/runtime.h"

class CReplayPlayer;

class CReplayHost final : public CMgHost {
public:
    // Path of an unpacked asset, or null when there is none.
    using AssetLookup = std::function<const char*(const char* fileName)>;

    explicit CReplayHost(AssetLookup assets) : assets_(std::move(assets))
    {
        setMainWindow(&window_);
    }

    // The player the game talks to; null between replays (stopped).
    void play(CReplayPlayer* player) { player_ = player; }

    pq::GameWindow* window() override { return &window_; }
    int setRunState(int request) override;
    int runState() override;
    void reportResult(const char* text, int value) override;
    void setTickInterval(int ms) override { tickInterval_ = ms; }
    int tickInterval() override { return tickInterval_; }
    const char* assetPath(const char* fileName) override;

    const pq::HeadlessWindow& headlessWindow() const { return window_; }

private:
    AssetLookup assets_;
    pq::HeadlessWindow window_;
    CReplayPlayer* player_ = nullptr;
    int tickInterval_ = 0;
};
