// The toolkit's own scale: every window, tip, menu and dialog is laid out in
// logical pixels and drawn at this whole factor times the screen's own
// factor, so pixel art stays sharp. The user's QT_SCALE_FACTOR, when set,
// multiplies in as well.
#pragma once

class QWidget;

namespace pq {

// 1 until changed.
int toolkitScale();

// Windows made from now on take the new factor. A window that exists keeps
// its native size until it is made again: hidden top-level windows are let
// go here and made again at their next show; a shown one must be hidden
// before the change and shown after it.
void setToolkitScale(int factor);

// Device pixels per logical pixel at factor 1 on the widget's screen: the
// screen's own factor and the user's.
double unscaledPixelRatio(const QWidget& widget);

}  // namespace pq
