#include "shell/desktop_session.h"

#include <QApplication>
#include <QGuiApplication>
#include <QKeySequence>
#include <QScreen>
#include <QShortcut>
#include <cstdio>

#include "records/mg_record_io.h"

namespace {

constexpr int kPumpIntervalMs = 1;

// A null module describes nothing; the window still needs a size.
int sideOr(int side, int fallback) { return side > 0 ? side : fallback; }

// A position kept from a screen that has since gone would open the window
// where nobody can reach it; such a window starts centred instead.
QPoint reachablePosition(QPoint stored, QSize size, pq::WorkAreaSize workArea)
{
    const QRect window(stored, size);
    for (const QScreen* screen : QGuiApplication::screens())
        if (screen->availableGeometry().intersects(window))
            return stored;
    return {(workArea.width - kMgDefaultFrameWidth) / 2,
            (workArea.height - kMgDefaultFrameHeight) / 2};
}

// The frame's top-left corner as it stands when restored, even while
// minimised: the toolkit keeps the normal geometry of the client area, so
// the frame's own offset is taken off it.
QPoint restoredFramePosition(const QWidget& window)
{
    const QPoint frameOffset = window.geometry().topLeft() - window.pos();
    return window.normalGeometry().topLeft() - frameOffset;
}

}  // namespace

CMgDesktopSession::CMgDesktopSession(std::unique_ptr<CMgGame> game)
    : window_(400, 300),
      host_(std::move(game)),
      record_(host_.description().title, host_.description().productCode)
{
    pq::setWorkArea(&workArea_);
    const GameDescription& d = host_.description();
    window_.view()->setFixedSize(sideOr(d.width, 400), sideOr(d.height, 300));
    window_.setWindowTitle(QString::fromStdString(d.title));
    host_.attach(*window_.view(), window_);
    host_.setResultHandler([this](const std::string& text) { showResult(text); });
    window_.view()->setMessageHandler([this](const pq::Message& m) { host_.viewMessage(m); });
    window_.setDestroyHandler([this] { shutDown(); });
    QObject::connect(qApp, &QGuiApplication::applicationStateChanged, &window_,
                     [this](Qt::ApplicationState s) {
                         host_.activationChanged(s == Qt::ApplicationActive);
                     });
    bindKeys();

    pump_.setTimerType(Qt::PreciseTimer);
    pump_.setInterval(kPumpIntervalMs);
    QObject::connect(&pump_, &QTimer::timeout, [this] {
        // A modal loop stands in for the pump while it runs: no ticks.
        if (!QApplication::activeModalWidget())
            host_.pumpTick();
    });
}

CMgDesktopSession::~CMgDesktopSession()
{
    if (&pq::workArea() == &workArea_)
        pq::setWorkArea(nullptr);
}

void CMgDesktopSession::bindKeys()
{
    struct Binding {
        Qt::Key key;
        void (CMgDesktopHost::*command)();
    };
    static constexpr Binding kBindings[] = {
        {Qt::Key_F5, &CMgDesktopHost::commandStart},
        {Qt::Key_F6, &CMgDesktopHost::commandTogglePause},
        {Qt::Key_F7, &CMgDesktopHost::commandReset},
        {Qt::Key_Escape, &CMgDesktopHost::commandQuit},
    };
    for (const Binding& b : kBindings) {
        auto* shortcut = new QShortcut(QKeySequence(b.key), &window_);
        shortcut->setAutoRepeat(false);  // a held F6 must not flicker the pause
        QObject::connect(shortcut, &QShortcut::activated, &window_,
                         [this, command = b.command] { (host_.*command)(); });
    }
}

// FIXME: a result only reaches the caption until the high-score table exists.
void CMgDesktopSession::showResult(const std::string& text)
{
    const GameDescription& d = host_.description();
    window_.setWindowTitle(QString::fromStdString(d.title + " — " + text + " " + d.shortTitle));
}

bool CMgDesktopSession::show()
{
    if (!host_.hasGame())
        return false;
    const pq::WorkAreaSize workArea = pq::workArea().size();
    record_.load(workArea);
    const QPoint stored(record_.info().windowX, record_.info().windowY);
    window_.move(reachablePosition(stored, window_.sizeHint(), workArea));
    window_.show();
    window_.activateWindow();
    window_.view()->setFocus();
    pq::QtGameView* view = window_.view();
    view->postMessage(pq::Message{view, WM_MG_READY, 0, 0});
    pump_.start();
    return true;
}

// The main window is gone: nothing more reaches the game, the record is
// kept and the event loop ends.
void CMgDesktopSession::shutDown()
{
    host_.mainWindowDestroyed();
    pump_.stop();
    saveRecord();
    QCoreApplication::quit();
}

// A game still running is not stopped here, so its time is not counted;
// its clicks are.
void CMgDesktopSession::saveRecord()
{
    if (!record_.loaded())
        return;
    const QPoint at = restoredFramePosition(window_);
    record_.setWindowPosition(at.x(), at.y());
    record_.setRunTotals(host_.totalClicks(), host_.totalPlayMs());
    if (!record_.save())
        std::fprintf(stderr, "porotta: can't save the player record; the last one is kept\n");
}

bool CMgDesktopSession::writeSnapshot(const std::string& path) const
{
    return !path.empty() && window_.view()->picture().save(QString::fromStdString(path), "PNG");
}
