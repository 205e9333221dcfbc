/*
 * Gives the X connection the toolkit already holds, or null when the build lacks XCB or another
 * platform is running.
 */
#include "platform/qt/x11_connection.h"

#include <QGuiApplication>

namespace pq {

#if defined(PQ_HAVE_XCB)

xcb_connection_t* x11Connection()
{
    // Any other platform plugin has no X11 connection to give.
    if (QGuiApplication::platformName() != QLatin1String("xcb")) return nullptr;
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

#else

xcb_connection_t* x11Connection() { return nullptr; }

#endif

}  // namespace pq
