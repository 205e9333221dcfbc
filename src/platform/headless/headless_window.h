// A window without a screen, for tests and the headless round runner. It
// serves as both the game window and the main window, answers from fields the
// caller sets, and records everything the game does to it, in order.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/dirty_rects.h"
#include "platform/game_window.h"
#include "platform/main_window.h"
#include "platform/present_memo.h"

namespace pq {

class HeadlessWindow final : public GameWindow, public MainWindow {
public:
    struct Box {
        std::string text;
        std::string caption;
        BoxIcon icon = BoxIcon::None;
    };

    // What the window answers; set freely.
    Point origin{};   // screen position of the client area
    Point pointer{};  // system pointer position
    bool failPresents = false;

    // What was done to it.
    std::vector<std::string>
        events;           // "showCursor 0", "present", "box Error", "post 16", "hide", "destroy"
    int cursorShows = 0;  // showCursor(true) calls
    int cursorHides = 0;  // showCursor(false) calls
    bool cursorVisible = true;  // the last showCursor argument
    std::vector<Point> cursorMoves;
    int presents = 0;  // successful presents
    int failedPresents = 0;
    // The presented picture, 0xFFRRGGBB, row by row. Kept up to date the way a
    // screen window is: a present converts only the places it was told of.
    std::vector<uint32_t> picture;
    int pictureWidth = 0;
    int pictureHeight = 0;
    DirtyRects shownPlaces;  // what the last present converted
    std::vector<Box> boxes;
    std::vector<Message> posted;
    bool hidden = false;
    bool destroyed = false;

    Point clientOrigin() override { return origin; }
    Point cursorPos() override { return pointer; }
    void setCursorPos(Point p) override;
    void showCursor(bool shown) override;
    bool present(const Surface& back, const SystemPalette& palette,
                 const DirtyRects& changed) override;
    void messageBox(const std::string& text, const std::string& caption, BoxIcon icon) override;
    void postMessage(const Message& m) override;
    void hide() override;
    bool destroy() override;

    // Pixel of the last picture; 0 outside it.
    uint32_t pictureAt(int x, int y) const;

private:
    PresentMemo memo_;
};

}  // namespace pq
