#include "shell/game_window_qt.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QCursor>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

#include "platform/clock.h"
#include "platform/surface.h"

namespace pq {

namespace {

// How long a known pointer position is answered without asking the display
// server: under one logic step, so showing and hiding the system pointer at
// the edge of the view stays as prompt as the game's own pointer sprite.
constexpr uint32_t kCursorFreshMs = 8;

const QEvent::Type kPostedMessageEvent = static_cast<QEvent::Type>(QEvent::registerEventType());

// A message queued for a view; delivered by the event loop after the
// current step, as the game expects of postMessage.
class PostedMessage final : public QEvent {
public:
    explicit PostedMessage(const Message& m) : QEvent(kPostedMessageEvent), message(m) {}
    Message message;
};

QMessageBox::Icon boxIcon(BoxIcon icon)
{
    switch (icon) {
    case BoxIcon::Warning: return QMessageBox::Warning;
    case BoxIcon::Error: return QMessageBox::Critical;
    case BoxIcon::Information: return QMessageBox::Information;
    case BoxIcon::None: break;
    }
    return QMessageBox::NoIcon;
}

// Modal box over owner when the owner is on screen; otherwise on its own
// (a hidden owner would take the box off screen with it on some desktops).
void showBox(QWidget* owner, const std::string& text, const std::string& caption, BoxIcon icon)
{
    QWidget* parent = owner && owner->isVisible() ? owner : nullptr;
    QMessageBox box(boxIcon(icon), QString::fromStdString(caption), QString::fromStdString(text),
                    QMessageBox::Ok, parent);
    box.exec();
}

}  // namespace

// ---------------------------------------------------------------------------
// QtGameView
// ---------------------------------------------------------------------------

QtGameView::QtGameView(int width, int height, QWidget* parent)
    : QWidget(parent), picture_(width, height, QImage::Format_RGB32)
{
    picture_.fill(Qt::black);
    setFixedSize(width, height);
    setMouseTracking(true);  // moves without a button held reach the game too
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::ArrowCursor);
}

void QtGameView::deliver(uint32_t id, intptr_t lParam)
{
    if (handler_)
        handler_(Message{this, id, 0, lParam});
}

void QtGameView::notifyMoved()
{
    const Point origin = clientOrigin();
    deliver(msg::Move, packPoint(origin.x, origin.y));
}

Point QtGameView::clientOrigin()
{
    const QPoint p = mapToGlobal(QPoint(0, 0));
    return {p.x(), p.y()};
}

void QtGameView::rememberCursor(Point p)
{
    cursor_ = p;
    cursorReadMs_ = clock().timeMs();
    cursorKnown_ = true;
}

Point QtGameView::cursorPos()
{
    if (cursorKnown_ && clock().timeMs() - cursorReadMs_ < kCursorFreshMs)
        return cursor_;
    const QPoint p = QCursor::pos();
    rememberCursor({p.x(), p.y()});
    return cursor_;
}

// The game puts the pointer back where it just read it on every tick; that
// needs no trip to the display server.
void QtGameView::setCursorPos(Point p)
{
    if (cursorKnown_ && p.x == cursor_.x && p.y == cursor_.y)
        return;
    QCursor::setPos(p.x, p.y);
    rememberCursor(p);
}

void QtGameView::showCursor(bool shown)
{
    cursorShown_ = shown;
    setCursor(shown ? Qt::ArrowCursor : Qt::BlankCursor);
}

bool QtGameView::present(const Surface& back, const SystemPalette& palette)
{
    if (destroyed_)
        return false;
    if (picture_.width() != back.width() || picture_.height() != back.height())
        picture_ = QImage(back.width(), back.height(), QImage::Format_RGB32);
    if (picture_.isNull())
        return false;
    convertToRgb32(back, palette, reinterpret_cast<uint32_t*>(picture_.bits()),
                   static_cast<size_t>(picture_.bytesPerLine()) / sizeof(uint32_t));
    ++presents_;
    if (!painting_) {
        presentPending_ = true;
        update();
    }
    return true;
}

void QtGameView::messageBox(const std::string& text, const std::string& caption, BoxIcon icon)
{
    showBox(window(), text, caption, icon);
}

void QtGameView::postMessage(const Message& m)
{
    if (destroyed_)
        return;  // a gone window takes no more messages
    QCoreApplication::postEvent(this, new PostedMessage(m));
}

bool QtGameView::destroy()
{
    if (destroyed_)
        return false;
    destroyed_ = true;
    QWidget::hide();
    return true;
}

bool QtGameView::event(QEvent* e)
{
    if (e->type() != kPostedMessageEvent)
        return QWidget::event(e);
    const Message m = static_cast<PostedMessage*>(e)->message;
    if (handler_)
        handler_(m);
    if (m.id == msg::Close)
        destroy();  // what a window does with a close request nobody refused
    return true;
}

// A repaint the system asked for (exposure) lets the game present again and
// do its cursor bookkeeping; one a present asked for only shows the picture.
void QtGameView::paintEvent(QPaintEvent*)
{
    if (!presentPending_) {
        painting_ = true;
        deliver(msg::Paint);
        painting_ = false;
    }
    presentPending_ = false;
    QPainter painter(this);
    painter.drawImage(0, 0, picture_);
}

void QtGameView::deliverMouse(uint32_t left, uint32_t right, QMouseEvent* e)
{
    const QPoint p = e->position().toPoint();
    const QPoint g = e->globalPosition().toPoint();
    rememberCursor({g.x(), g.y()});
    if (e->button() == Qt::LeftButton)
        deliver(left, packPoint(p.x(), p.y()));
    else if (e->button() == Qt::RightButton)
        deliver(right, packPoint(p.x(), p.y()));
}

void QtGameView::mousePressEvent(QMouseEvent* e)
{
    deliverMouse(msg::LButtonDown, msg::RButtonDown, e);
}

void QtGameView::mouseReleaseEvent(QMouseEvent* e)
{
    deliverMouse(msg::LButtonUp, msg::RButtonUp, e);
}

void QtGameView::mouseDoubleClickEvent(QMouseEvent* e)
{
    deliverMouse(msg::LButtonDblClk, msg::RButtonDblClk, e);
}

void QtGameView::mouseMoveEvent(QMouseEvent* e)
{
    const QPoint p = e->position().toPoint();
    const QPoint g = e->globalPosition().toPoint();
    rememberCursor({g.x(), g.y()});
    deliver(msg::MouseMove, packPoint(p.x(), p.y()));
}

// The pointer left: the next tick asks where it went, so the system pointer
// comes back at once.
void QtGameView::leaveEvent(QEvent* e)
{
    cursorKnown_ = false;
    QWidget::leaveEvent(e);
}

// ---------------------------------------------------------------------------
// QtMainWindow
// ---------------------------------------------------------------------------

QtMainWindow::QtMainWindow(int viewWidth, int viewHeight, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                          Qt::WindowCloseButtonHint),
      view_(new QtGameView(viewWidth, viewHeight, this))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addWidget(view_);
}

void QtMainWindow::hide() { QWidget::hide(); }

void QtMainWindow::messageBox(const std::string& text, const std::string& caption, BoxIcon icon)
{
    showBox(this, text, caption, icon);
}

bool QtMainWindow::destroy()
{
    if (destroyed_)
        return false;
    destroyed_ = true;
    QWidget::hide();
    if (onDestroyed_)
        onDestroyed_();
    return true;
}

void QtMainWindow::closeEvent(QCloseEvent* e)
{
    destroy();
    e->accept();
}

void QtMainWindow::moveEvent(QMoveEvent* e)
{
    QWidget::moveEvent(e);
    view_->notifyMoved();
}

}  // namespace pq
