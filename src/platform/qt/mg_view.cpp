#include "platform/qt/mg_view.h"

#include <QCoreApplication>
#include <QCursor>
#include <QEnterEvent>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QRegion>

#include "platform/qt/message_box.h"
#include "platform/surface.h"
#include "platform/system_palette.h"

namespace {

const QEvent::Type kPostedMessageEvent = static_cast<QEvent::Type>(QEvent::registerEventType());

// A message queued for a view; delivered by the event loop after the
// current step, as the game expects of postMessage.
class PostedMessage final : public QEvent {
public:
    explicit PostedMessage(const pq::Message& m) : QEvent(kPostedMessageEvent), message(m) {}
    pq::Message message;
};

}  // namespace

CMgView::CMgView(int width, int height, QWidget* parent)
    : QWidget(parent), picture_(width, height, QImage::Format_RGB32)
{
    picture_.fill(Qt::black);
    setFixedSize(width, height);
    setMouseTracking(true);  // moves without a button held reach the game too
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::ArrowCursor);
    // A window of its own on X11, so frames can go straight into it.
    if (QGuiApplication::platformName() == QLatin1String("xcb")) setAttribute(Qt::WA_NativeWindow);
}

void CMgView::deliver(uint32_t id, intptr_t lParam)
{
    if (handler_) handler_(pq::Message{this, id, 0, lParam});
}

void CMgView::notifyMoved()
{
    originKnown_ = false;
    const pq::Point origin = clientOrigin();
    deliver(pq::msg::Move, pq::packPoint(origin.x, origin.y));
}

// Asked on every step; worked out again only after the frame or the view moved.
pq::Point CMgView::clientOrigin()
{
    if (!originKnown_) {
        const QPoint p = mapToGlobal(QPoint(0, 0));
        origin_ = {p.x(), p.y()};
        originKnown_ = true;
    }
    return origin_;
}

void CMgView::moveEvent(QMoveEvent* e)
{
    originKnown_ = false;
    QWidget::moveEvent(e);
}

void CMgView::showEvent(QShowEvent* e)
{
    originKnown_ = false;
    placementKnown_ = false;
    QWidget::showEvent(e);
}

void CMgView::readPointerFromServer()
{
    const QPoint p = QCursor::pos();
    cursor_ = {p.x(), p.y()};
    cursorKnown_ = true;
}

void CMgView::reportPointer()
{
    readPointerFromServer();
    const QPoint global(cursor_.x, cursor_.y);
    deliverPointer(mapFromGlobal(global), global);
}

pq::Point CMgView::cursorPos()
{
    if (!cursorKnown_) readPointerFromServer();
    return cursor_;
}

// The game puts the pointer back where it just read it on every tick; that
// needs no trip to the display server.
void CMgView::setCursorPos(pq::Point p)
{
    if (cursorKnown_ && p.x == cursor_.x && p.y == cursor_.y) return;
    QCursor::setPos(p.x, p.y);
    cursor_ = p;
    cursorKnown_ = true;
}

void CMgView::showCursor(bool shown)
{
    cursorShown_ = shown;
    setCursor(shown ? Qt::ArrowCursor : Qt::BlankCursor);
}

bool CMgView::present(const pq::Surface& back, const pq::SystemPalette& palette,
                      const pq::DirtyRects& changed)
{
    if (destroyed_) return false;
    if (picture_.width() != back.width() || picture_.height() != back.height())
        picture_ = QImage(back.width(), back.height(), QImage::Format_RGB32);
    if (picture_.isNull()) return false;
    const pq::DirtyRects places =
        shown_.update(back, palette, changed, reinterpret_cast<uint32_t*>(picture_.bits()),
                      static_cast<size_t>(picture_.bytesPerLine()) / sizeof(uint32_t));
    ++presents_;
    if (places.empty() || presentDirectly(places)) return true;
    // The view is as large as the picture, so its places are the view's.
    presentPending_ = true;
    QRegion region;
    for (const pq::Rect& r : places)
        region += QRect(r.left, r.top, r.right - r.left, r.bottom - r.top);
    update(region);
    return true;
}

// Device pixels per picture pixel: the screen's scale where it is a whole
// number, 0 where it is not (the toolkit then paints, smoothing nothing).
int CMgView::pixelFactor() const
{
    const qreal ratio = devicePixelRatioF();
    const int whole = qRound(ratio);
    return whole >= 1 && qFuzzyCompare(ratio, qreal(whole)) ? whole : 0;
}

// Asked on every present; worked out again only when the view was shown,
// made anew or moved to another screen.
pq::Placement CMgView::placement()
{
    if (!placementKnown_) {
        placement_ = {pixelFactor(), QPoint(0, 0)};
        placementKnown_ = true;
    }
    return placement_;
}

// Straight into the native window, where there is one that takes the pixels
// as they are and the screen shows a whole number of screen pixels per
// picture pixel. The toolkit's repaints (focus, exposure) paint the same
// picture, so the two ways never disagree on screen.
bool CMgView::presentDirectly(const pq::DirtyRects& places)
{
    const pq::Placement at = placement();
    const bool possible = testAttribute(Qt::WA_NativeWindow) && at.factor >= 1;
    if (possible && !directTried_) {
        directTried_ = true;
        direct_ = pq::XcbWindowPainter::create(*this);
    }
    if (!possible || !direct_) {
        if (presentingDirectly_) {
            // The toolkit's copy missed every frame that went past it.
            presentingDirectly_ = false;
            presentPending_ = true;
            update();
        }
        return false;
    }
    if (!presentingDirectly_ || at != directAt_) {
        // A new scale or place: the window shows none of the picture there yet.
        direct_->put(picture_, picture_.rect(), at);
    } else {
        for (const pq::Rect& r : places)
            direct_->put(picture_, QRect(r.left, r.top, r.right - r.left, r.bottom - r.top), at);
    }
    presentingDirectly_ = true;
    directAt_ = at;
    direct_->flush();
    return true;
}

// The toolkit would show its own old copy where another window uncovered the
// view; the picture itself goes there instead, and the toolkit never hears of it.
bool CMgView::nativeEvent(const QByteArray& eventType, void* message, qintptr* result)
{
    if (presentingDirectly_ && direct_ &&
        direct_->repaintExposed(eventType, message, picture_, placement())) {
        *result = 0;
        return true;
    }
    return QWidget::nativeEvent(eventType, message, result);
}

void CMgView::messageBox(const std::string& text, const std::string& caption, pq::BoxIcon icon)
{
    mgMessageBox(window(), text, caption, icon);
}

void CMgView::postMessage(const pq::Message& m)
{
    if (destroyed_) return;  // a gone window takes no more messages
    QCoreApplication::postEvent(this, new PostedMessage(m));
}

bool CMgView::destroy()
{
    if (destroyed_) return false;
    destroyed_ = true;
    QWidget::hide();
    return true;
}

bool CMgView::event(QEvent* e)
{
    if (e->type() == QEvent::ScreenChangeInternal) placementKnown_ = false;
    if (e->type() == QEvent::WinIdChange) {
        // Made again (a new scale): the way straight to the window is found again.
        placementKnown_ = false;
        direct_.reset();
        directTried_ = false;
        presentingDirectly_ = false;
    }
    if (e->type() != kPostedMessageEvent) return QWidget::event(e);
    const pq::Message m = static_cast<PostedMessage*>(e)->message;
    if (handler_) handler_(m);
    if (m.id == pq::msg::Close)
        destroy();  // what a window does with a close request nobody refused
    return true;
}

// A repaint the system asked for lets the game present again and do its
// cursor bookkeeping; one a present asked for only shows the picture. What
// the game presents while asked goes on screen as any present does, also
// where it lies outside this repaint. The picture fills the view's logical
// size; on a screen scaled by a whole factor each game pixel becomes a block
// of device pixels, never blurred.
void CMgView::paintEvent(QPaintEvent* e)
{
    const bool asked = presentPending_;
    presentPending_ = false;
    if (!asked) deliver(pq::msg::Paint);
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    for (const QRect& r : e->region()) painter.drawImage(r, picture_, r);
}

void CMgView::deliverPointer(QPoint local, QPoint global)
{
    cursor_ = {global.x(), global.y()};
    cursorKnown_ = true;
    deliver(pq::msg::MouseMove, pq::packPoint(local.x(), local.y()));
}

void CMgView::deliverMouse(uint32_t left, uint32_t right, QMouseEvent* e)
{
    const QPoint p = e->position().toPoint();
    const QPoint g = e->globalPosition().toPoint();
    cursor_ = {g.x(), g.y()};
    cursorKnown_ = true;
    if (e->button() == Qt::LeftButton)
        deliver(left, pq::packPoint(p.x(), p.y()));
    else if (e->button() == Qt::RightButton)
        deliver(right, pq::packPoint(p.x(), p.y()));
}

void CMgView::mousePressEvent(QMouseEvent* e)
{
    deliverMouse(pq::msg::LButtonDown, pq::msg::RButtonDown, e);
}

void CMgView::mouseReleaseEvent(QMouseEvent* e)
{
    deliverMouse(pq::msg::LButtonUp, pq::msg::RButtonUp, e);
}

void CMgView::mouseDoubleClickEvent(QMouseEvent* e)
{
    deliverMouse(pq::msg::LButtonDblClk, pq::msg::RButtonDblClk, e);
}

void CMgView::mouseMoveEvent(QMouseEvent* e)
{
    deliverPointer(e->position().toPoint(), e->globalPosition().toPoint());
}

// The pointer came in: the game's pointer jumps to it before any move.
void CMgView::enterEvent(QEnterEvent* e)
{
    deliverPointer(e->position().toPoint(), e->globalPosition().toPoint());
    QWidget::enterEvent(e);
}

// The pointer left: where it went is read once, so the system pointer comes
// back at once; outside the view its exact place no longer matters. The game
// hears of it, so a resting game still swaps its own pointer for the system's.
void CMgView::leaveEvent(QEvent* e)
{
    readPointerFromServer();
    if (!destroyed_) deliver(pq::msg::MouseLeave);
    QWidget::leaveEvent(e);
}
