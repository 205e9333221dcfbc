// The application object: starts the program (frame, single instance,
// showing the frame) and runs the message pump until the frame is gone.
// Make exactly one, first thing in main() after the desktop back ends are
// installed (src/app); it is the toolkit's application.
// A toolkit that cannot start (no display to reach) ends the program with 1
// while it is being made.
#pragma once
#include <QApplication>
#include <memory>

#include "shell/instance_guard.h"
#include "shell/mg_frame.h"
#include "shell/mg_pump.h"

class CMgApp final : public QApplication {
public:
    enum class Start {
        kRun,             // the first copy: go on to run()
        kAlreadyRunning,  // another copy was asked to come forward (said on a terminal): exit 0
        kFailed,          // no game module or no lock: said on stderr, exit 1
    };

    CMgApp(int& argc, char** argv);
    ~CMgApp() override;

    // Creates the frame (and with it the game module), makes sure this is
    // the only copy of the user's, and shows the frame. A second copy never
    // loads or saves the record, unpacks the pack or starts the module.
    Start initInstance();

    // --no-opening: the title at once, without the transition and the fly-in.
    void skipOpening() { skipOpening_ = true; }

    // Runs the event loop with the pump until the frame is destroyed (or a
    // stop signal ends the loop; the frame is then destroyed here) and
    // returns the loop's exit code, or 1 when the start-up step failed.
    // Should the process end by exit() first (the toolkit's end when the
    // display connection breaks), the frame still saves the record on the
    // way out (CMgFrame::endWithoutWindow).
    int run();

    CMgFrame* frame() { return frame_.get(); }

private:
    void bringForward(const std::string& token);

    std::unique_ptr<CMgFrame> frame_;
    std::unique_ptr<CMgInstanceGuard> guard_;
    std::unique_ptr<CMgPump> pump_;
    bool skipOpening_ = false;
};
