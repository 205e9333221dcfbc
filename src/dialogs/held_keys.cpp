/*
 * Keeps a set of keys the application has seen pressed and not yet released, by filtering every
 * key event it receives. isHeld prefers the platform's live query and falls back on that set only
 * when the query has no answer.
 */
#include "dialogs/held_keys.h"

#include <QGuiApplication>
#include <QKeyEvent>

#include "platform/qt/key_state.h"

CMgHeldKeys::CMgHeldKeys(QObject* parent) : QObject(parent)
{
    if (QCoreApplication* app = QCoreApplication::instance())
        app->installEventFilter(this);  // every window's keys: a modal child may take the focus
}

bool CMgHeldKeys::isHeld(int key) const
{
    // keyDownNow answers nothing where the platform can't be asked; only then does the set of seen
    // presses count.
    if (const std::optional<bool> down = pq::keyDownNow(key)) return *down;
    return held_.count(key) != 0;
}

bool CMgHeldKeys::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
        const auto* key = static_cast<const QKeyEvent*>(event);
        // A held key's repeats may arrive as release and press pairs; skipping them keeps the key
        // in the set as the first press put it.
        if (key->isAutoRepeat()) break;
        if (event->type() == QEvent::KeyPress)
            held_.insert(key->key());
        else
            held_.erase(key->key());
        break;
    }
    case QEvent::ApplicationDeactivate:
        held_.clear();  // releases now go to another program
        break;
    default: break;
    }
    // The base answer lets every event go on to its target: the filter only watches.
    return QObject::eventFilter(watched, event);
}
