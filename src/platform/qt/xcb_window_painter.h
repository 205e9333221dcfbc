// Puts parts of a picture straight into a native X11 window: one request per
// part and no reply, event or copy through the toolkit's window buffer. The
// game view presents its frames this way where it can, 62.5 times a second,
// and repaints what other windows uncover the same way, since the toolkit's
// buffer then no longer holds the picture.
#pragma once
#include <QByteArray>
#include <QImage>
#include <QRect>
#include <QWidget>
#include <cstdint>
#include <memory>
#include <vector>

struct xcb_connection_t;

namespace pq {

class XcbWindowPainter {
public:
    // None unless the application runs on X11 and the widget's native window
    // takes 32-bit 0x00RRGGBB pixels as they are (depth 24, 32 bits per pixel,
    // this machine's byte order). Asks the server once, for the depth.
    static std::unique_ptr<XcbWindowPainter> create(QWidget& nativeWidget);
    ~XcbWindowPainter();
    XcbWindowPainter(const XcbWindowPainter&) = delete;
    XcbWindowPainter& operator=(const XcbWindowPainter&) = delete;

    // Copies `area` of the picture (QImage::Format_RGB32, one picture pixel
    // per window pixel) to the same place in the window. Sent at flush().
    void put(const QImage& picture, const QRect& area);
    void flush();

    // When `event`, a native event the toolkit passes on ("xcb_generic_event_t"),
    // says another window uncovered part of this one, puts that part of the
    // picture again, sends it, and returns true.
    bool repaintExposed(const QByteArray& eventType, const void* event, const QImage& picture);

private:
    XcbWindowPainter(xcb_connection_t* connection, uint32_t window, uint32_t gc,
                     size_t maxRequestBytes);

    xcb_connection_t* connection_;
    uint32_t window_;
    uint32_t gc_;
    size_t maxRequestBytes_;
    std::vector<uint32_t> rows_;  // an area's rows side by side, as the request wants them
};

}  // namespace pq
