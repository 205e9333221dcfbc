// One run of the desktop program: the top-level window with the game view,
// the host that drives the game module, the player record, the keys, the
// activation tracking and the pump that offers ticks. Lives on the GUI thread
// for the run of the application's event loop; make it after the QApplication.
#pragma once
#include <QTimer>
#include <memory>
#include <string>

#include "shell/mg_desktop_host.h"
#include "shell/mg_desktop_record.h"
#include "shell/game_window_qt.h"
#include "platform/qt/work_area_qt.h"

class CMgDesktopSession {
public:
    explicit CMgDesktopSession(std::unique_ptr<CMgGame> game);
    ~CMgDesktopSession();
    CMgDesktopSession(const CMgDesktopSession&) = delete;
    CMgDesktopSession& operator=(const CMgDesktopSession&) = delete;

    // Loads the record, places the window at its stored position, shows it
    // and queues the start-up step; false when there is no game module to
    // show (the program then ends).
    bool show();

    // Destroys the main window unless it is already gone. Every exit (Esc,
    // the close box, a forced quit, a stop signal that ended the event loop)
    // ends there, where the record is saved once.
    void close() { window_.destroy(); }

    // Writes the last presented picture as a PNG; false when it can't.
    bool writeSnapshot(const std::string& path) const;

    pq::QtMainWindow& mainWindow() { return window_; }
    CMgDesktopHost& host() { return host_; }
    const CMgDesktopRecord& record() const { return record_; }

private:
    void bindKeys();
    void showResult(const std::string& text);
    void shutDown();
    void saveRecord();

    // The windows outlive the host: ending the game module may still reach them.
    pq::QtMainWindow window_;
    CMgDesktopHost host_;
    CMgDesktopRecord record_;
    // The desktop's work area stands in for the fixed one while the session lives.
    pq::ScreenWorkArea workArea_;
    // Offers a tick every millisecond: the loop sleeps in between instead of
    // spinning, and the game's own clock decides how many steps are due.
    QTimer pump_;
};
