// The main frame: the program's only top-level window. It owns the game
// module and its description, hosts the game view under the button bar,
// implements the host services the module calls, keeps the run state with
// the click and play-time accounting, runs the start-up step when the bar's
// fly-in is done, and opens the help page and the dialogs. The player record
// is CMgDesktopRecord's: the frame hands it a result, the name the new-record
// dialog answered and the end of the session, and the record saves itself.
// Everything runs on the GUI thread.
//
// Its life is one Stage (below): opening (showFrame: record loaded, placed,
// bar flying in) -> active or inactive (the start-up step: pack unpacked,
// module started, keys live) -> closed (destroy(): record saved, loop told
// to end). The module is ended and deleted, and the unpacked files removed,
// when the object goes. Besides the player, a dialog or the loss of the focus
// may hold the module paused (Hold), and the one that paused it resumes it.
#pragma once
#include <QMargins>
#include <QPoint>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "dialogs/button_bar.h"
#include "platform/qt/mg_view.h"
#include "runtime/runtime.h"
#include "shell/mg_desktop_record.h"
#include "shell/mg_pack.h"
#include "shell/mg_replay_desk.h"
#include "shell/mg_run_state.h"
#include "shell/pack_format.h"

class CFlexButton;
class CMgOptionsControl;

class CMgFrame final : public QWidget, public CMgHost, public pq::MainWindow {
    Q_OBJECT
public:
    // The frame's life. It moves down the list, except that a started frame
    // goes between Active and Inactive with the application's activation.
    enum class Stage {
        Opening,          // made, then shown with the bar flying in: the view is ignored
        Active,           // started, the program active: the module ticks (no dialog up)
        Inactive,         // started, another program active: a running round waits paused
        Closed,           // started, then destroyed or ended without a window
        ClosedUnstarted,  // destroyed before the start-up step: the module never started
        StartUpFailed,    // the start-up step failed: said, then closed (the program ends with 1)
    };

    // Who holds the module paused besides the player, and so takes the pause back.
    enum class Hold {
        None,        // nobody: a pause is the player's own and stays
        Dialog,      // a dialog paused the running round: it resumes when the dialog closes
        IdleDialog,  // a dialog paused the module between rounds: pause(0) when it closes
        FocusLoss,   // the program lost the focus mid-round: it resumes when the focus is back
    };

    // Describes the module at once. A null module (out of memory) leaves a
    // frame that shows nothing: showFrame() answers false.
    explicit CMgFrame(std::unique_ptr<CMgGame> game, uint32_t packResourceId = kPackResourceId);
    // Ends the module if it was started, deletes it, removes the unpacked files.
    ~CMgFrame() override;
    CMgFrame(const CMgFrame&) = delete;
    CMgFrame& operator=(const CMgFrame&) = delete;

    // Loads the record, places the frame at the record's position (kept on
    // a screen, see window_placement.h), plays the transition, shows the
    // frame with the bar's buttons hidden and starts the fly-in, whose end
    // runs the start-up step. False when there is no game module.
    bool showFrame();

    // Around every modal loop: a running game pauses (stop button checked)
    // and resumes after; a paused one stays paused; an idle module is
    // paused and resumed. No-ops before the start-up step.
    void suspendForModal();
    void resumeAfterModal();

    // The application was activated or deactivated: a running game pauses
    // and resumes with it; one the player paused stays paused.
    void activationChanged(bool activated);

    // A command of the bar or its key (ids of dialogs/commands.h).
    void command(int id);

    // Every message of the view, as the view procedure takes it: once
    // initialised, a button-down starts a stopped game and counts a click
    // (not while paused), then the message goes on to the game; Paint also
    // ticks it with 0. WM_MG_RESULT runs the new-record flow.
    void viewMessage(const pq::Message& m);

    Stage stage() const { return stage_; }
    Hold hold() const { return hold_; }
    // The start-up step started the module (it may have closed since).
    bool initialised() const
    {
        return stage_ == Stage::Active || stage_ == Stage::Inactive || stage_ == Stage::Closed;
    }
    // True while the pump may tick the module: ready, active, not destroyed
    // and no modal loop of the program running.
    bool mayTick() const;
    CMgGame* game() { return game_.get(); }

    bool hasGame() const { return game_ != nullptr; }
    const GameDescription& description() const { return description_; }
    const CMgDesktopRecord& record() const { return record_; }
    // The play total as the version dialog shows it: the game still going
    // on counts as if it stopped now.
    uint32_t livePlayMs() const;
    // The last save of the record failed (the program then ends with 1).
    bool recordSaveFailed() const { return record_.saveFailed(); }
    // The start-up step failed and closed the frame (the program then ends with 1).
    bool startUpFailed() const { return stage_ == Stage::StartUpFailed; }
    CMgView* view() { return view_; }
    CMgButtonBar* bar() { return bar_; }
    CFlexButton* stopButton() const;

    // The program file the help page is named after (the running program's
    // by default).
    void setProgramPath(std::string path) { programPath_ = std::move(path); }

    // Runs inside the modal bracket of commands 1004 and 1006 in place of
    // the high-score and version dialogs (tests watch the bracket with it).
    void setDialogRunner(std::function<void(int id)> runner) { dialogRunner_ = std::move(runner); }

    // Whether a failed save may ask the player to close a box; false once
    // the event loop has ended. Never after a stop signal (stderr only).
    void setInteractive(bool interactive) { record_.setInteractive(interactive); }

    // Replays: recorded, kept and watched (mg_replay_desk.h).
    CMgReplayDesk& replays() { return *replays_; }
    // A replay watched as soon as the game has started (porotta --replay).
    void watchOnStart(Replay replay) { replayOnStart_ = std::move(replay); }

    // The frame's top-left corner as it stands when restored, even while minimised.
    QPoint restoredFramePosition() const;

    // The process ends while the frame still stands, with its display
    // connection gone: as destroy() without touching the window, the game or
    // the event loop. The record is saved (a failure said on stderr only) and
    // the unpacked files are removed. Does nothing after destroy().
    void endWithoutWindow();

    // The player's options (mg_options_control.h); the frame shows them.
    CMgOptionsControl& options() { return *options_; }
    // The left button held (Space) or let go, at the pointer's place.
    void holdButton(bool down);
    // The whole window at `factor` times the screen's own pixels, or full
    // screen at `factor`, centred on black. A shown window is made again at
    // the new factor, its top-left staying where it stood on the screen.
    void showScaled(int factor, bool fullScreen);
    // The bar and the view at factor 1, in logical pixels.
    QSize unscaledSize() const;
    // The whole window at `factor`, the window manager's frame included, in
    // device pixels.
    QSize outerDeviceSize(int factor) const;

    // pq::MainWindow: destroy() is the frame's WM_DESTROY: the record is
    // saved (with the time of a game still going and the window's restored
    // position) and frameDestroyed() is emitted.
    void hide() override;
    void messageBox(const std::string& text, const std::string& caption, pq::BoxIcon icon) override;
    bool destroy() override;

    // CMgHost
    pq::GameWindow* window() override { return view_; }
    int setRunState(int request) override;
    int runState() override;
    void reportResult(const char* text, int value) override;
    void setTickInterval(int ms) override { description_.tickInterval = ms; }
    int tickInterval() override { return description_.tickInterval; }
    const char* assetPath(const char* fileName) override { return pack_.pathOf(fileName); }

signals:
    // Ticking may have started or stopped: the pump looks again.
    void tickingChanged();
    // A message or a run-state change reached the game: a resting game wants
    // its next step now, so the pump re-arms if it planned a later wake.
    void gameNudged();
    // The frame is destroyed; the event loop ends.
    void frameDestroyed();

protected:
    void closeEvent(QCloseEvent* e) override;
    void moveEvent(QMoveEvent* e) override;

private:
    bool isLive() const { return stage_ == Stage::Active || stage_ == Stage::Inactive; }
    bool isClosed() const { return stage_ >= Stage::Closed; }
    void markClosed();
    void placeFrame();
    // The whole window, frame included, once shown; before, with the frame
    // the window manager said it will draw.
    QSize outerSize() const;
    // Device pixels per logical pixel on the frame's screen.
    double screenRatio() const;
    // Full screen: the frame centred on black.
    void setFullScreenLayout(bool fullScreen);
    void enterFullScreen();
    void startUp();
    // Shows the message (and a cause on a second line), says it on stderr
    // and closes the frame.
    void failStartUp(const std::string& text, const std::string& cause = {});
    void installKeys();
    void updateButtons();
    void toggleStop();
    void reset();
    void runModal(const std::function<void()>& body);
    void keepKeysWorking();
    void takeBackActivation();
    void openHelp();
    void handleResult();
    void showHighScores(int highlightRow);
    void runDialog(int id);
    void noteSessionEnd();
    // Replays: the live run state's stops, the watching's start and end.
    void noteRunStateChange(int before);
    void watchChosenRow();
    void watchingEnded();

    std::unique_ptr<CMgGame> game_;
    GameDescription description_;
    uint32_t packResourceId_;
    CMgPack pack_;
    CMgDesktopRecord record_;
    CMgView* view_;
    CMgButtonBar* bar_;
    CMgOptionsControl* options_;
    std::string programPath_;
    std::function<void(int)> dialogRunner_;
    // The window's top-left in device pixels when it was last shown as a
    // window, where it comes back after a new scale or full screen.
    QPoint normalDeviceAt_;
    QPoint frameDeviceOffset_;  // the client area's offset in the window manager's frame
    QMargins expectedFrame_;    // in device pixels; none known: no frame

    // For the whole run.
    Stage stage_ = Stage::Opening;
    Hold hold_ = Hold::None;
    int modalDepth_ = 0;    // modal loops of the program running
    CMgRunState runState_;  // counts into the record

    std::unique_ptr<CMgReplayDesk> replays_;
    std::optional<Replay> replayOnStart_;
    int rowToWatch_ = -1;  // chosen in the high-score table

    // The last reported result, handled when WM_MG_RESULT arrives.
    std::string resultText_;
    int resultValue_ = 0;
};
