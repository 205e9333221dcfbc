// The window the game module draws into, as the game module sees it. The frame
// (desktop) and the round runner (headless) each provide one. All coordinates
// are screen pixels unless named "client".
#pragma once
#include <cstdint>
#include <string>

#include "platform/message.h"

namespace pq {

class DirtyRects;
class Surface;
class SystemPalette;

struct Point {
    int x = 0;
    int y = 0;
};

enum class BoxIcon { None, Warning, Error, Information };

class GameWindow {
public:
    virtual ~GameWindow() = default;

    // Screen position of the client area's top-left pixel.
    virtual Point clientOrigin() = 0;

    // The system pointer. setCursorPos moves it; showCursor changes whether it
    // is drawn over this window (the game draws its own pointer sprite instead).
    virtual Point cursorPos() = 0;
    virtual void setCursorPos(Point p) = 0;
    virtual void showCursor(bool shown) = 0;

    // Copies the 400 x 300 back surface into the client area; 8-bit surfaces are
    // shown through the system palette. `changed` covers every pixel written
    // since the previous present of this surface, so a window that still shows
    // that one need copy no more. Returns false when the window cannot take
    // the picture (the display then counts as lost).
    virtual bool present(const Surface& back, const SystemPalette& palette,
                         const DirtyRects& changed) = 0;

    // Modal box; returns when the player closed it.
    virtual void messageBox(const std::string& text, const std::string& caption, BoxIcon icon) = 0;

    // Queues a message for this window (delivered after the current step).
    virtual void postMessage(const Message& m) = 0;

    // Hides and destroys the window; returns false when it was already gone.
    virtual bool destroy() = 0;
};

}  // namespace pq
