// The program's top-level window as the game module's host exposes it for a
// forced quit. The desktop frame and the headless runner each provide one.
#pragma once
#include <string>

#include "platform/game_window.h"

namespace pq {

class MainWindow {
public:
    virtual ~MainWindow() = default;

    // Takes the window off the screen without destroying it.
    virtual void hide() = 0;

    // Modal box owned by this window; returns when the player closed it.
    virtual void messageBox(const std::string& text, const std::string& caption, BoxIcon icon) = 0;

    // Destroys the window (which ends the program's message loop); returns
    // false when it was already gone.
    virtual bool destroy() = 0;
};

}  // namespace pq
