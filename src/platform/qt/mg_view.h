// The game view: the child window of the frame the game draws into. It shows
// the last presented back surface and turns the toolkit's mouse, paint and
// posted events into the game's window messages; it decides nothing itself:
// every message goes to the handler the frame installs (its view procedure).
// Whatever asks for a repaint (a present, the toolkit, another window moving
// off it), the screen shows the last presented picture.
//
// The pointer's position is taken from the mouse events the view receives
// (and read from the display server only when the view is shown or the
// pointer left it), so the game's pointer bookkeeping on every tick costs no
// round trip. On a screen scaled by a whole factor the picture is enlarged
// without smoothing: every game pixel becomes a sharp square.
#pragma once
#include <QImage>
#include <QWidget>
#include <functional>
#include <memory>
#include <string>

#include "platform/dirty_rects.h"
#include "platform/game_window.h"
#include "platform/present_memo.h"
#include "platform/qt/xcb_window_painter.h"

class CMgView final : public QWidget, public pq::GameWindow {
public:
    using MessageHandler = std::function<void(const pq::Message&)>;

    // A view of exactly width x height client pixels, black until the first present.
    CMgView(int width, int height, QWidget* parent = nullptr);

    // Receives mouse moves and buttons (client coordinates packed with
    // packPoint), Paint when the system asks for the picture, Move when the
    // top-level window moved, and every message posted to this window.
    void setMessageHandler(MessageHandler handler) { handler_ = std::move(handler); }

    // Sends Move to the handler (the frame calls it when it moved).
    void notifyMoved();

    // Asks the display server once where the pointer is and sends it to the
    // handler as a mouse move, so the game's pointer starts where the mouse is.
    void reportPointer();

    // The last presented picture and how many presents succeeded.
    const QImage& picture() const { return picture_; }
    int presents() const { return presents_; }
    bool cursorShown() const { return cursorShown_; }
    bool destroyed() const { return destroyed_; }

    // pq::GameWindow
    pq::Point clientOrigin() override;
    pq::Point cursorPos() override;
    void setCursorPos(pq::Point p) override;
    void showCursor(bool shown) override;
    bool present(const pq::Surface& back, const pq::SystemPalette& palette,
                 const pq::DirtyRects& changed) override;
    void messageBox(const std::string& text, const std::string& caption, pq::BoxIcon icon) override;
    void postMessage(const pq::Message& m) override;
    bool destroy() override;

protected:
    bool event(QEvent* e) override;
    bool nativeEvent(const QByteArray& eventType, void* message, qintptr* result) override;
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void enterEvent(QEnterEvent* e) override;
    void leaveEvent(QEvent* e) override;
    void moveEvent(QMoveEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    void deliver(uint32_t id, intptr_t lParam = 0);
    void deliverMouse(uint32_t left, uint32_t right, QMouseEvent* e);
    void deliverPointer(QPoint local, QPoint global);
    void readPointerFromServer();
    bool presentDirectly(const pq::DirtyRects& places);
    int pixelFactor() const;
    pq::Placement placement();

    MessageHandler handler_;
    QImage picture_;
    int presents_ = 0;
    // A present asked for this repaint: draw the picture without asking the
    // game again (asking would reset its clock on every frame).
    bool presentPending_ = false;
    bool cursorShown_ = true;
    // What picture_ shows: only the places that changed since are converted
    // and repainted, nothing when none did.
    pq::PresentMemo shown_;
    std::unique_ptr<pq::XcbWindowPainter> direct_;  // none: presents repaint through the toolkit
    bool directTried_ = false;
    // The last present went straight to the window, so the toolkit's own
    // copy of the view is old: what other windows uncover is put again from
    // the picture, and a return to the toolkit's way repaints all of it.
    bool presentingDirectly_ = false;
    pq::Placement placement_;  // placement(), while placementKnown_
    bool placementKnown_ = false;
    pq::Placement directAt_;  // where the last direct present put the picture
    pq::Point origin_{};      // clientOrigin(), while originKnown_
    bool originKnown_ = false;
    // The pointer's screen position from the last mouse event, or read when
    // the view was shown or the pointer left it; not known before that.
    pq::Point cursor_{-1, -1};
    bool cursorKnown_ = false;
    bool destroyed_ = false;
};
