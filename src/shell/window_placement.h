// Where the frame opens: at its stored place when the whole window fits on
// one screen's available area; otherwise moved the least distance that makes
// it fit on some screen; centred on the primary screen's available area when
// no screen is large enough for it.
#pragma once
#include <QList>
#include <QPoint>
#include <QRect>

// `window` is the frame's outer rectangle at its stored place; `areas` the
// screens' available areas, the primary first. Returns the top-left corner.
QPoint mgPlaceWindow(const QRect& window, const QList<QRect>& areas);
