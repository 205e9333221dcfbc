// The runner's side of the game module contract: keeps the run state as the
// main frame does (start, pause toggle, stop, with the game module's calls),
// starts a stopped game on a button-down in the game area, answers asset
// lookups from the unpacked resource pack, and turns the end of every round
// into one line of the runner's output.
#pragma once
#include <map>
#include <string>
#include <vector>

#include "platform/headless/headless_window.h"
#include "runtime/runtime.h"
#include "shell/mg_run_state.h"

class CMgPack;
class CReplayRecorder;

class CRoundHost final : public CMgHost {
public:
    CRoundHost(pq::HeadlessWindow& window, const CMgPack& pack);

    // The recorder told of reported results and of every stop; none by default.
    void setRecorder(CReplayRecorder* recorder) { recorder_ = recorder; }

    // The module whose started/pause/stopped the run-state changes call.
    void attach(CMgGame* game)
    {
        game_ = game;
        runState_.attach(game);
    }

    pq::GameWindow* window() override { return &window_; }
    int setRunState(int request) override;
    int runState() override { return runState_.state(); }
    void reportResult(const char* text, int value) override;
    void setTickInterval(int ms) override { tickInterval_ = ms; }
    int tickInterval() override { return tickInterval_; }
    const char* assetPath(const char* fileName) override;

    // A message for the game view, handled as the view does: a button-down
    // while stopped starts the game; then the game gets the message.
    void viewMessage(uint32_t id, intptr_t lParam);
    // F7: a paused game is unpaused first, then stopped.
    void reset();

    // Calls into the game module that may run a scheduler pass go through
    // here, so a stop requested from inside one counts as the game's own.
    int tick()
    {
        return insideGame([&] { return game_->tick(1); });
    }

    // "result TEXT VALUE", "fail spew" or "fail timeout" per finished round.
    const std::vector<std::string>& outcomes() const { return outcomes_; }

    // The asset name a path handed out by assetPath belongs to ("" if none).
    std::string assetNameOf(const char* path) const;

private:
    template<class F> int insideGame(F call)
    {
        ++gameDepth_;
        const int result = call();
        --gameDepth_;
        return result;
    }
    void recordRoundEnd();
    void tellRecorderIfStopped(int before);

    pq::HeadlessWindow& window_;
    const CMgPack& pack_;
    CMgGame* game_ = nullptr;
    CMgRunState runState_;
    CReplayRecorder* recorder_ = nullptr;
    int tickInterval_ = 0;
    int gameDepth_ = 0;
    std::string pendingResult_;  // reported, not yet followed by the stop
    std::vector<std::string> outcomes_;
    std::map<std::string, std::string> assetNames_;  // path -> asset name
};
