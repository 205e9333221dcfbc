// Puts parts of a picture straight into a native X11 window, enlarged by a
// whole factor where the screen is scaled (every picture pixel a sharp
// square): no reply, event or copy through the toolkit's window buffer. The
// game view presents its frames this way where it can, 62.5 times a second,
// and repaints what other windows uncover the same way, since the toolkit's
// buffer then no longer holds the picture.
//
// Where the server can read our memory (MIT-SHM), the enlarged parts are
// written into memory it shares and each put is a request of a few bytes;
// elsewhere (a remote display, a server without the extension) the pixels go
// through the socket, as many rows per request as the server takes.
#pragma once
#include <QByteArray>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QWidget>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/qt/xcb_shm_image.h"

struct xcb_connection_t;

namespace pq {

// Where the picture lies in the window: each picture pixel is factor x
// factor window pixels, the picture's corner at `origin` (window pixels).
struct Placement {
    int factor = 1;
    QPoint origin;

    bool operator==(const Placement&) const = default;
};

class XcbWindowPainter {
public:
    // None unless the application runs on X11 and the widget's native window
    // takes 32-bit 0x00RRGGBB pixels as they are (depth 24, 32 bits per pixel,
    // this machine's byte order). Asks the server once, for the depth.
    static std::unique_ptr<XcbWindowPainter> create(QWidget& nativeWidget);
    ~XcbWindowPainter();
    XcbWindowPainter(const XcbWindowPainter&) = delete;
    XcbWindowPainter& operator=(const XcbWindowPainter&) = delete;

    // Copies `area` of the picture (QImage::Format_RGB32; picture pixels) to
    // its place in the window. Sent at flush().
    void put(const QImage& picture, const QRect& area, const Placement& at);
    void flush();

    // When `event`, a native event the toolkit passes on ("xcb_generic_event_t"),
    // says another window uncovered part of this one, puts that part of the
    // picture again, sends it, and returns true.
    bool repaintExposed(const QByteArray& eventType, const void* event, const QImage& picture,
                        const Placement& at);

    // Whether puts go through shared memory (false before the first put).
    bool sharesMemory() const { return shared_ != nullptr; }

private:
    XcbWindowPainter(xcb_connection_t* connection, uint32_t window, uint32_t gc,
                     size_t maxRequestBytes);
    XcbShmImage* sharedImage(QSize size);
    void putThroughSocket(const QImage& picture, const QRect& area, const Placement& at);

    xcb_connection_t* connection_;
    uint32_t window_;
    uint32_t gc_;
    size_t maxRequestBytes_;
    std::unique_ptr<XcbShmImage> shared_;  // as large as the enlarged picture
    bool sharingRefused_ = false;          // the server could not attach our memory: never again
    std::vector<uint32_t> rows_;           // an area's rows side by side, as the request wants them
};

}  // namespace pq
