#include "shell/mg_space_key.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTimer>
#include <QWidget>

CMgSpaceKey::CMgSpaceKey(QWidget* window, std::function<void(bool)> button)
    : QObject(window), window_(window), button_(std::move(button))
{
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
    if (type == QEvent::KeyPress) {
        deliver(hold_.press(key->timestamp(), key->isAutoRepeat()));
        return true;
    }
    hold_.release(key->timestamp(), key->isAutoRepeat());
    // A repeat's press comes in the same batch of events as its release:
    // once they are all in, a release still waiting is the key let go.
    if (hold_.releasePending()) QTimer::singleShot(0, this, [this] { deliver(hold_.settle()); });
    return true;
}
