#include "shell/mg_space_key.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTimer>
#include <QWidget>

#include "platform/qt/key_state.h"

CMgSpaceKey::CMgSpaceKey(QWidget* window, std::function<void(bool)> button, KeyDownNow spaceDown)
    : QObject(window), window_(window), button_(std::move(button)), spaceDown_(std::move(spaceDown))
{
    if (!spaceDown_) spaceDown_ = [] { return pq::keyDownNow(Qt::Key_Space); };
    qApp->installEventFilter(this);
}

void CMgSpaceKey::letGo() { deliver(hold_.cancel()); }

void CMgSpaceKey::deliver(CMgKeyHold::Edges edges)
{
    if (edges.up) button_(false);
    if (edges.down) button_(true);
}

bool CMgSpaceKey::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type == QEvent::WindowDeactivate && watched == window_) letGo();
    if (type != QEvent::KeyPress && type != QEvent::KeyRelease) return false;
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() != Qt::Key_Space || key->modifiers() != Qt::NoModifier) return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget || widget->window() != window_ || QApplication::activeModalWidget() ||
        QApplication::activePopupWidget())
        return false;
    if (type == QEvent::KeyPress)
        deliver(hold_.press(key->timestamp(), key->isAutoRepeat()));
    else
        released(key->timestamp(), key->isAutoRepeat());
    return true;
}

// The server sends a repeat's release and press together, but a busy
// program may handle the release long before the press has come in: the
// key's state at the server, asked after the release, tells them apart.
void CMgSpaceKey::released(uint64_t timestamp, bool autoRepeat)
{
    hold_.release(timestamp, autoRepeat);
    if (!hold_.releasePending()) return;
    const std::optional<bool> down = spaceDown_();
    if (!down) {
        // Nobody to ask: once the events queued with the release are in, a
        // release still waiting is taken for the key let go.
        QTimer::singleShot(0, this, [this] { deliver(hold_.settle()); });
    } else if (!*down) {
        deliver(hold_.keyUp());
    }
}
