/*
 * Wires one desktop run together. The window is made first, the host attaches to its view, and
 * handlers then connect view messages, window destruction and application activation to the host.
 * Keys map to host commands through member pointers. show() posts the ready message before it
 * starts the pump, so start-up runs from the event loop and every tick comes after it.
 */
#include "app/desktop_session.h"

#include <QApplication>
#include <QGuiApplication>
#include <QKeySequence>
#include <QShortcut>

namespace {

constexpr int kPumpIntervalMs = 1;

// A null module describes nothing; the window still needs a size.
int sideOr(int side, int fallback) { return side > 0 ? side : fallback; }

}  // namespace

CMgDesktopSession::CMgDesktopSession(std::unique_ptr<CMgGame> game)
    : window_(400, 300), host_(std::move(game))
{
    const GameDescription& d = host_.description();
    // The window is built at 400 by 300 before the description is read; a module that gives no
    // size keeps those sides.
    window_.view()->setFixedSize(sideOr(d.width, 400), sideOr(d.height, 300));
    window_.setWindowTitle(QString::fromStdString(d.title));
    // Attaching comes before the handlers, so the host already knows its view and main window when
    // the first message arrives.
    host_.attach(*window_.view(), window_);
    host_.setResultHandler([this](const std::string& text) { showResult(text); });
    window_.view()->setMessageHandler([this](const pq::Message& m) { host_.viewMessage(m); });
    // The host hears of the destruction first, then the pump stops, so no tick reaches it
    // afterwards, and only then does the loop quit.
    window_.setDestroyHandler([this] {
        host_.mainWindowDestroyed();
        pump_.stop();
        QCoreApplication::quit();
    });
    // With window_ as the context, the connection ends when the window is destroyed.
    QObject::connect(qApp, &QGuiApplication::applicationStateChanged, &window_,
                     [this](Qt::ApplicationState s) {
                         host_.activationChanged(s == Qt::ApplicationActive);
                     });
    bindKeys();

    // A precise timer keeps the one-millisecond interval instead of letting the toolkit coarsen
    // it.
    pump_.setTimerType(Qt::PreciseTimer);
    pump_.setInterval(kPumpIntervalMs);
    QObject::connect(&pump_, &QTimer::timeout, [this] {
        // A modal loop stands in for the pump while it runs: no ticks.
        if (!QApplication::activeModalWidget())
            host_.pumpTick();
    });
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
        // The window owns each shortcut, so no delete is needed.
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
    // The caption reads title, a dash, the result text and the short title.
    window_.setWindowTitle(QString::fromStdString(d.title + " — " + text + " " + d.shortTitle));
}

bool CMgDesktopSession::show()
{
    // Without a module, nothing is shown and the pump never starts.
    if (!host_.hasGame())
        return false;
    window_.show();
    window_.activateWindow();
    window_.view()->setFocus();
    pq::QtGameView* view = window_.view();
    // Posting runs start-up through the view's queue once the event loop runs, after the window is
    // shown.
    view->postMessage(pq::Message{view, WM_MG_READY, 0, 0});
    pump_.start();
    return true;
}

bool CMgDesktopSession::writeSnapshot(const std::string& path) const
{
    // An empty path gives false without touching the picture.
    return !path.empty() && window_.view()->picture().save(QString::fromStdString(path), "PNG");
}
