/*
 * Reports the primary screen's usable size, or kFallbackWorkArea whenever no usable size can be
 * asked of the toolkit.
 */
#include "platform/qt/work_area_qt.h"

#include <QGuiApplication>
#include <QScreen>

namespace pq {

WorkAreaSize ScreenWorkArea::size()
{
    // With no application object, or only a core one, there are no screens to ask.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return kFallbackWorkArea;
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen) return kFallbackWorkArea;
    const QRect area = screen->availableGeometry();
    // An empty or negative area is treated as no answer.
    if (area.width() <= 0 || area.height() <= 0) return kFallbackWorkArea;
    return {area.width(), area.height()};
}

}  // namespace pq
