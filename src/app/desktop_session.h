// One run of the desktop program: the top-level window with the game view,
// the host that drives the game module, the keys, the activation tracking
// and the pump that offers ticks. Lives on the GUI thread for the run of
// the application's event loop.
#pragma once
#include <QTimer>
#include <memory>
#include <string>

#include "app/mg_desktop_host.h"
#include "platform/qt/game_window_qt.h"

class CMgDesktopSession {
public:
    explicit CMgDesktopSession(std::unique_ptr<CMgGame> game);

    // Shows the window and queues the start-up step; false when there is no
    // game module to show (the program then ends).
    bool show();

    // Writes the last presented picture as a PNG; false when it can't.
    bool writeSnapshot(const std::string& path) const;

    pq::QtMainWindow& mainWindow() { return window_; }
    CMgDesktopHost& host() { return host_; }

private:
    void bindKeys();
    void showResult(const std::string& text);

    // The windows outlive the host: ending the game module may still reach them.
    pq::QtMainWindow window_;
    CMgDesktopHost host_;
    // Offers a tick every millisecond: the loop sleeps in between instead of
    // spinning, and the game's own clock decides how many steps are due.
    QTimer pump_;
};
