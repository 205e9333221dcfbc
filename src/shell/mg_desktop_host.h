// The desktop program's host for the game module until the full frame (with
// its button bar, dialogs and player record) takes over: it owns the module,
// keeps the run state, counts clicks and play time, runs the start-up step
// on WM_MG_READY and offers the pump's ticks. It knows the windows only
// through the platform interfaces, so it runs headless in tests.
//
// FIXME: a result is only shown (no high-score table yet).
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "shell/tick_check.h"
#include "runtime/runtime.h"
#include "shell/mg_pack.h"
#include "shell/mg_run_state.h"

inline constexpr uint32_t kPackResourceId = 999;

class CMgDesktopHost final : public CMgHost {
public:
    // Describes the module at once; a null module (out of memory) leaves the
    // host unable to start, as the frame would be.
    explicit CMgDesktopHost(std::unique_ptr<CMgGame> game, uint32_t packResourceId = kPackResourceId);
    // Ends the module if it was started, deletes it and removes the unpacked files.
    ~CMgDesktopHost();
    CMgDesktopHost(const CMgDesktopHost&) = delete;
    CMgDesktopHost& operator=(const CMgDesktopHost&) = delete;

    // The view the game draws into and the top-level window a forced quit
    // closes. Makes this host the module's klHost. Call once, before any message.
    void attach(pq::GameWindow& view, pq::MainWindow& mainWindow);

    bool hasGame() const { return game_ != nullptr; }
    const GameDescription& description() const { return description_; }
    bool initialised() const { return initialised_; }
    bool active() const { return active_; }

    // Every message of the view, as the frame's view procedure takes it:
    // WM_MG_READY runs the start-up step, WM_MG_RESULT shows the result;
    // once initialised, a button-down starts a stopped game and counts a
    // click, and everything goes on to the game (Paint also ticks it with 0).
    void viewMessage(const pq::Message& m);

    // The pump's tick check: ticks the game with 1 when the clock has moved
    // on by more than the tick interval, the start-up step has run, the
    // application is active and the main window still stands. Never re-entered.
    void pumpTick();

    // The application was activated or deactivated: a running game pauses
    // and resumes with it; one the player paused stays paused.
    void activationChanged(bool active);

    // Keyboard commands: F5 start, F6 pause toggle (nothing while stopped),
    // F7 reset (unpause, then stop), Esc quit. Only quitting works before
    // the start-up step.
    void commandStart();
    void commandTogglePause();
    void commandReset();
    void commandQuit();

    // The main window is gone: no more ticks or messages reach the game.
    void mainWindowDestroyed() { closing_ = true; }

    // Called with the score text (as reported) after WM_MG_RESULT.
    void setResultHandler(std::function<void(const std::string&)> h) { onResult_ = std::move(h); }

    // This run's clicks and play time; the session adds them to the record.
    uint32_t totalClicks() const { return runState_.totalClicks(); }
    uint32_t totalPlayMs() const { return runState_.totalPlayMs(); }

    // CMgHost
    pq::GameWindow* window() override { return view_; }
    int setRunState(int request) override { return runState_.request(request); }
    int runState() override { return runState_.state(); }
    void reportResult(const char* text, int value) override;
    void setTickInterval(int ms) override { description_.tickInterval = ms; }
    int tickInterval() override { return description_.tickInterval; }
    const char* assetPath(const char* fileName) override { return pack_.pathOf(fileName); }

private:
    void startUp();
    void failStartUp(const char* text);

    std::unique_ptr<CMgGame> game_;
    GameDescription description_;
    uint32_t packResourceId_;
    CMgPack pack_;
    pq::GameWindow* view_ = nullptr;
    pq::MainWindow* mainWindow_ = nullptr;
    CMgTickCheck tickCheck_;

    // For the whole run.
    bool initialised_ = false;
    bool active_ = false;
    bool closing_ = false;
    bool ticking_ = false;
    bool pausedByDeactivation_ = false;
    CMgRunState runState_;  // with the click and play-time totals
    std::function<void(const std::string&)> onResult_;

    // The last reported result, handled when WM_MG_RESULT arrives.
    std::string resultText_;
    int resultValue_ = 0;
};
