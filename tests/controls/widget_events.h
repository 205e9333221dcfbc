// Synthetic pointer events for widget tests: the pointer entering, moving
// over, pressing on and leaving a widget, in the widget's own coordinates.
#pragma once
#include <QApplication>
#include <QEnterEvent>
#include <QMouseEvent>
#include <QWidget>

namespace widget_events {

inline void enter(QWidget* w, QPoint at = {1, 1})
{
    const QPointF local(at);
    QEnterEvent e(local, local, QPointF(w->mapToGlobal(at)));
    QApplication::sendEvent(w, &e);
}

inline void leave(QWidget* w)
{
    QEvent e(QEvent::Leave);
    QApplication::sendEvent(w, &e);
}

inline void mouse(QWidget* w, QEvent::Type type, QPoint at, Qt::MouseButtons held = Qt::NoButton)
{
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent e(type, QPointF(at), QPointF(w->mapToGlobal(at)), button, held, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

inline void move(QWidget* w, QPoint at, Qt::MouseButtons held = Qt::NoButton)
{
    mouse(w, QEvent::MouseMove, at, held);
}
inline void press(QWidget* w, QPoint at = {1, 1})
{
    mouse(w, QEvent::MouseButtonPress, at, Qt::LeftButton);
}
inline void release(QWidget* w, QPoint at = {1, 1})
{
    mouse(w, QEvent::MouseButtonRelease, at, Qt::NoButton);
}

// Shows `window` and makes it the active window, as a click on it would.
inline void showActive(QWidget* window)
{
    window->show();
    window->activateWindow();
    QApplication::processEvents();
}

}  // namespace widget_events
