// The desktop game window: a fixed-size view that shows the last presented
// back surface and turns the toolkit's mouse, paint and posted events into
// the game's window messages, and the top-level window that holds it.
//
// Neither window decides anything: every message goes to the handler the
// owner installs (the frame's view procedure), which counts clicks, changes
// the run state and forwards to the game module. Both live on the GUI thread.
#pragma once
#include <QImage>
#include <QWidget>
#include <functional>
#include <string>

#include "platform/game_window.h"
#include "platform/main_window.h"

namespace pq {

class QtGameView final : public QWidget, public GameWindow {
public:
    using MessageHandler = std::function<void(const Message&)>;

    // A view of exactly width x height client pixels, black until the first present.
    QtGameView(int width, int height, QWidget* parent = nullptr);

    // Receives mouse moves and buttons (client coordinates packed with
    // packPoint), Paint when the system asks for the picture, Move when the
    // top-level window moved, and every message posted to this window.
    void setMessageHandler(MessageHandler handler) { handler_ = std::move(handler); }

    // Sends Move to the handler (the top-level window calls it when it moved).
    void notifyMoved();

    // The last presented picture and how many presents succeeded.
    const QImage& picture() const { return picture_; }
    int presents() const { return presents_; }
    bool cursorShown() const { return cursorShown_; }
    bool destroyed() const { return destroyed_; }

    // GameWindow
    Point clientOrigin() override;
    Point cursorPos() override;
    void setCursorPos(Point p) override;
    void showCursor(bool shown) override;
    bool present(const Surface& back, const SystemPalette& palette) override;
    void messageBox(const std::string& text, const std::string& caption, BoxIcon icon) override;
    void postMessage(const Message& m) override;
    bool destroy() override;

protected:
    bool event(QEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void leaveEvent(QEvent* e) override;

private:
    void deliver(uint32_t id, intptr_t lParam = 0);
    void deliverMouse(uint32_t left, uint32_t right, QMouseEvent* e);

    MessageHandler handler_;
    QImage picture_;
    int presents_ = 0;
    // A present asked for this repaint: draw the picture without asking the
    // game again (asking would reset its clock on every frame).
    bool presentPending_ = false;
    bool painting_ = false;
    bool cursorShown_ = true;
    // The pointer's screen position as last read or reported by a mouse
    // event, and when (step-timer ms). Asking the display server on every
    // tick costs a round trip a millisecond; mouse events over the view keep
    // this fresh, and without them it is read again after kCursorFreshMs.
    void rememberCursor(Point p);
    Point cursor_{-1, -1};
    uint32_t cursorReadMs_ = 0;
    bool cursorKnown_ = false;
    bool destroyed_ = false;
};

class QtMainWindow final : public QWidget, public MainWindow {
public:
    // A fixed-size top-level window whose client area is the view alone.
    QtMainWindow(int viewWidth, int viewHeight, QWidget* parent = nullptr);

    QtGameView* view() { return view_; }
    const QtGameView* view() const { return view_; }

    // Runs once, when the window is destroyed (destroy() or the close box).
    void setDestroyHandler(std::function<void()> handler) { onDestroyed_ = std::move(handler); }
    bool destroyed() const { return destroyed_; }

    // MainWindow
    void hide() override;
    void messageBox(const std::string& text, const std::string& caption, BoxIcon icon) override;
    bool destroy() override;

protected:
    void closeEvent(QCloseEvent* e) override;
    void moveEvent(QMoveEvent* e) override;

private:
    QtGameView* view_;
    std::function<void()> onDestroyed_;
    bool destroyed_ = false;
};

}  // namespace pq
