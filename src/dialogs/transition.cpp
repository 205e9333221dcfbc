/*
 * Runs the transition popup. start copies the screen square around the target, shows the frameless
 * popup over it and starts the frame timer. Each tick XOR-draws the next figure into the copy and
 * erases one drawn earlier, and paintEvent shows the copy. After frame 96, finish hides the popup
 * and emits done. stop ends the state and timer and quits the local loop that run() may be waiting
 * in.
 */
#include "dialogs/transition.h"

#include <QCloseEvent>
#include <QEventLoop>
#include <QGuiApplication>
#include <QHideEvent>
#include <QPainter>
#include <QPolygon>
#include <QScreen>

#include "platform/trace.h"

namespace {

// 97 frames in all, numbered 0 to 96.
constexpr int kFrameCount = kMgSpinFrames + kMgGrowFrames;
constexpr int kQuadsShown = 12;
constexpr int kRectsShown = 8;
const QColor kOutline(170, 170, 170);

QRect toRect(const MgEdges& e) { return QRect(e.left, e.top, e.width(), e.height()); }

}  // namespace

CMgTransitionDlg::CMgTransitionDlg(const QRect& target, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                          Qt::X11BypassWindowManagerHint | Qt::WindowDoesNotAcceptFocus),
      tables_(mgTransitionTables({target.left(), target.top(), target.left() + target.width(),
                                  target.top() + target.height()}))
{
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::NoFocus);
}

CMgTransitionDlg::~CMgTransitionDlg() { stop(); }

void CMgTransitionDlg::start()
{
    if (!state_.begin()) return;
    const QRect square = toRect(tables_.capture);
    screenCopy_ = captureScreen(square);
    if (screenCopy_.isNull()) {
        // Nothing to draw over (a Wayland session, an offscreen run): the
        // animation is skipped and the frame comes up at once.
        state_.end();
        // Queued, so done reaches receivers only after start has returned.
        QMetaObject::invokeMethod(this, &CMgTransitionDlg::done, Qt::QueuedConnection);
        return;
    }
    // Keeps the XOR drawing on one 32-bit format, whatever an override of captureScreen returned.
    screenCopy_ = screenCopy_.convertToFormat(QImage::Format_RGB32);
    const MgEdges& last = tables_.growRects[MgTransitionTables::kRectCount - 1];
    pq::trace("transition outline ends at %d,%d %dx%d\n", tables_.capture.left + last.left,
              tables_.capture.top + last.top, last.width(), last.height());
    // Shown only now that the screen under it has been copied.
    setGeometry(square);
    show();
    frame_ = 0;
    timer_.start(0);
}

void CMgTransitionDlg::run()
{
    start();
    // When the capture failed, the animation never runs and no loop is entered; done still arrives
    // queued.
    if (!state_.running()) return;
    QEventLoop loop;
    modalLoop_ = &loop;
    // done ends the loop after a complete run; stop quits it directly otherwise.
    connect(this, &CMgTransitionDlg::done, &loop, &QEventLoop::quit);
    loop.exec();
    modalLoop_ = nullptr;
}

QImage CMgTransitionDlg::captureScreen(const QRect& square)
{
    const QString platform = QGuiApplication::platformName();
    if (platform.startsWith(QLatin1String("wayland")) || platform == QLatin1String("offscreen") ||
        platform == QLatin1String("minimal"))
        return {};
    QScreen* screen = QGuiApplication::screenAt(square.center());
    if (!screen) screen = QGuiApplication::primaryScreen();
    if (!screen) return {};
    QImage copy(square.size(), QImage::Format_RGB32);
    copy.fill(Qt::black);
    // The display refuses a copy that reaches beyond it: copy what lies on it.
    const QRect onScreen = square & screen->geometry();
    if (onScreen.isEmpty()) return copy;
    const QPoint origin = screen->geometry().topLeft();
    const QPixmap grabbed =
        screen->grabWindow(0, onScreen.x() - origin.x(), onScreen.y() - origin.y(),
                           onScreen.width(), onScreen.height());
    if (grabbed.isNull()) return {};
    QPainter painter(&copy);
    painter.drawPixmap(QRect(onScreen.topLeft() - square.topLeft(), onScreen.size()), grabbed);
    return copy;
}

void CMgTransitionDlg::onTimer()
{
    // A stop requested elsewhere ends the run here, and done is not emitted.
    if (!state_.running()) return stop();
    if (frame_ == kFrameCount) return finish();
    timer_.beginFrame();
    drawFrame(frame_);
    update();
    // The delay comes from the frame just drawn: 8 ms while the quad turns, then 22 ms down to 5
    // ms while the rectangles grow.
    timer_.nextFrameAfter(mgTransitionFrameMs(frame_++));
}

// At most 12 quads and then 8 rectangles show at a time: each frame erases
// the oldest figure and draws the next.
void CMgTransitionDlg::drawFrame(int frame)
{
    // Frame 12 erases quad 0 and draws quad 12. Frames 45 to 56 only erase, ending with quad 44.
    // In the grow phase, g 8 to 31 erase rectangle g - 8 and draw g, and 32 to 39 only erase, so
    // after frame 96 every figure has been drawn twice.
    if (frame < kMgSpinFrames) {
        if (frame >= kQuadsShown) drawQuad(frame - kQuadsShown);
        if (frame < MgTransitionTables::kQuadCount) drawQuad(frame);
        return;
    }
    const int g = frame - kMgSpinFrames;
    if (g >= kRectsShown) drawRect(g - kRectsShown);
    if (g < MgTransitionTables::kRectCount) drawRect(g);
}

void CMgTransitionDlg::drawQuad(int index)
{
    QPolygon quad;
    for (const MgPointXY& p : tables_.spinQuads[index]) quad << QPoint(p.x, p.y);
    QPainter painter(&screenCopy_);
    // Source XOR destination: drawing the same quad a second time restores the pixels under it.
    painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    painter.setPen(QPen(kOutline, 2));
    painter.setBrush(Qt::NoBrush);
    painter.drawPolygon(quad);
}

void CMgTransitionDlg::drawRect(int index)
{
    QPainter painter(&screenCopy_);
    painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    painter.setPen(QPen(kOutline, 2));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(toRect(tables_.growRects[index]));
}

void CMgTransitionDlg::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.drawImage(0, 0, screenCopy_);
}

void CMgTransitionDlg::finish()
{
    state_.end();
    // The state ends before hide, so the stop run by hideEvent finds it idle and only quits the
    // loop; done follows.
    hide();
    emit done();
}

void CMgTransitionDlg::stop()
{
    if (state_.value() != MgAnimationState::kIdle) {
        state_.requestStop();
        timer_.stop();
        state_.end();
    }
    // Quits the loop even when the state is already idle, so run also returns after finish.
    if (modalLoop_) modalLoop_->quit();
}

void CMgTransitionDlg::closeEvent(QCloseEvent* event)
{
    stop();
    event->accept();
}

void CMgTransitionDlg::hideEvent(QHideEvent* event)
{
    // Only a hide made by the program stops the animation; a hide the window system makes on its
    // own leaves it running.
    if (!event->spontaneous()) stop();
    QWidget::hideEvent(event);
}
