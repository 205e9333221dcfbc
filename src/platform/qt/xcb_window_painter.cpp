/*
 * Paints a Format_RGB32 picture into one native X11 window, enlarging each picture pixel into a
 * factor by factor square. create checks once that the server takes the toolkit's pixel bytes
 * unchanged and makes a graphics context for the window. put then enlarges the area either into a
 * shared XcbShmImage the size of the whole enlarged picture, or band by band into rows_ for plain
 * PutImage requests sized to the server's request limit. Nothing is sent until flush, and
 * repaintExposed feeds Expose events for this window back through put. Without the X11 client
 * library create always returns none.
 */
#include "platform/qt/xcb_window_painter.h"

#include <algorithm>
#include <bit>
#include <cstdlib>

#include "platform/blow_up.h"
#include "platform/qt/x11_connection.h"

#if defined(PQ_HAVE_XCB)
#include <xcb/xcb.h>
#endif

namespace pq {

#if defined(PQ_HAVE_XCB)

namespace {

// The fixed part of a PutImage request in bytes; what the request limit leaves after it is the
// room for pixel rows.
constexpr size_t kPutImageHeaderBytes = 24;

// The row step is bytesPerLine counted in words, so any padding at the end of a line is stepped
// over.
PixelRows rowsOf(const QImage& picture)
{
    return {reinterpret_cast<const uint32_t*>(picture.constBits()),
            size_t(picture.bytesPerLine()) / sizeof(uint32_t)};
}

// QRect's right and bottom are inclusive and Rect's are exclusive, hence the +1: QRect(2, 3, 4, 5)
// covers x 2..5 and y 3..7 and becomes {2, 3, 6, 8}.
Rect rectOf(const QRect& r) { return {r.left(), r.top(), r.right() + 1, r.bottom() + 1}; }

// 24-bit pixels stored in 32 bits in the host's byte order: exactly the
// bytes of a QImage::Format_RGB32 row.
bool takesRgb32AsIs(xcb_connection_t* c)
{
    const xcb_setup_t* setup = xcb_get_setup(c);
    // The server's image byte order must be the host's: both little-endian or both big-endian.
    const bool hostOrder = (setup->image_byte_order == XCB_IMAGE_ORDER_LSB_FIRST) ==
                           (std::endian::native == std::endian::little);
    if (!hostOrder) return false;
    xcb_format_iterator_t f = xcb_setup_pixmap_formats_iterator(setup);
    // The first depth-24 format listed decides; 32 bits per pixel means each pixel fills one word,
    // as in an RGB32 row.
    for (; f.rem; xcb_format_next(&f))
        if (f.data->depth == 24) return f.data->bits_per_pixel == 32;
    return false;
}

bool windowDepthIs24(xcb_connection_t* c, xcb_window_t window)
{
    // A round trip that waits for the reply; an error, such as an unknown window, gives a null
    // reply and so false.
    xcb_get_geometry_reply_t* reply =
        xcb_get_geometry_reply(c, xcb_get_geometry(c, window), nullptr);
    const bool ok = reply && reply->depth == 24;
    std::free(reply);
    return ok;
}

// The picture pixels an uncovered part of the window shows (any pixel of
// theirs the part touches), in the picture.
QRect pictureAreaOf(const QRect& windowArea, const Placement& at)
{
    // Left and top round down and right and bottom round up to the picture pixel holding them.
    // Example: origin (10, 20), factor 3, window columns 14..22 give relative columns 4..12, then
    // left 4 / 3 = 1 and right (12 + 3) / 3 - 1 = 4, so picture columns 1..4.
    const QRect r = windowArea.translated(-at.origin);
    const int k = at.factor;
    const int left = r.left() / k;
    const int top = r.top() / k;
    return QRect(QPoint(left, top), QPoint((r.right() + k) / k - 1, (r.bottom() + k) / k - 1));
}

}  // namespace

std::unique_ptr<XcbWindowPainter> XcbWindowPainter::create(QWidget& nativeWidget)
{
    xcb_connection_t* c = x11Connection();
    // The setup checks need no round trip, so they come before the depth query below, which does.
    if (!c || !takesRgb32AsIs(c)) return nullptr;
    const auto window = static_cast<xcb_window_t>(nativeWidget.winId());
    if (!window || !windowDepthIs24(c, window)) return nullptr;
    // The limit comes in 4-byte units; for example 65535 units allow 262140 bytes.
    const size_t maxBytes = size_t{xcb_get_maximum_request_length(c)} * 4;
    // At or below the header size no pixel row could ever fit, and putThroughSocket subtracts the
    // header from this limit.
    if (maxBytes <= kPutImageHeaderBytes) return nullptr;
    const xcb_gcontext_t gc = xcb_generate_id(c);
    // No value mask, so every GC value keeps its default and pixels are copied unchanged.
    xcb_create_gc(c, gc, window, 0, nullptr);
    return std::unique_ptr<XcbWindowPainter>(new XcbWindowPainter(c, window, gc, maxBytes));
}

XcbWindowPainter::XcbWindowPainter(xcb_connection_t* connection, uint32_t window, uint32_t gc,
                                   size_t maxRequestBytes)
    : connection_(connection), window_(window), gc_(gc), maxRequestBytes_(maxRequestBytes)
{}

XcbWindowPainter::~XcbWindowPainter()
{
    // Resetting here sends the segment's detach and flush before the GC is freed, instead of after
    // it during member destruction.
    shared_.reset();
    xcb_free_gc(connection_, gc_);
}

// The shared image for an enlarged picture of `size`; made again when the
// size changed, and none once the server could not attach one.
XcbShmImage* XcbWindowPainter::sharedImage(QSize size)
{
    // Kept only at exactly the asked size; on any change the old segment is released before a new
    // one is asked for, so two never exist at once.
    if (shared_ && shared_->width() == size.width() && shared_->height() == size.height())
        return shared_.get();
    shared_.reset();
    // After one refusal every later size goes straight to the socket path without asking the
    // server again.
    if (sharingRefused_) return nullptr;
    shared_ = XcbShmImage::create(connection_, size.width(), size.height());
    sharingRefused_ = !shared_;
    return shared_.get();
}

void XcbWindowPainter::put(const QImage& picture, const QRect& area, const Placement& at)
{
    // The area is clipped to the picture; an empty result, another pixel format or a factor below
    // 1 puts nothing.
    const QRect r = area.intersected(picture.rect());
    if (r.isEmpty() || picture.format() != QImage::Format_RGB32 || at.factor < 1) return;
    const int k = at.factor;
    // The shared image holds the whole enlarged picture, so each area lands at its own place in
    // it; a 320 by 200 picture at factor 3 needs 960 by 600 words.
    XcbShmImage* shared = sharedImage(picture.size() * k);
    if (!shared) {
        putThroughSocket(picture, r, at);
        return;
    }
    const Rect part = rectOf(r);
    // Example: part {2, 3, 6, 8} at factor 3 becomes {6, 9, 18, 24}.
    const Rect enlarged{part.left * k, part.top * k, part.right * k, part.bottom * k};
    blowUp(rowsOf(picture), part, k, 0, enlarged.bottom - enlarged.top,
           shared->pixels() + size_t(enlarged.top) * shared->stride() + size_t(enlarged.left),
           shared->stride());
    // Source and destination are the same enlarged rectangle, the destination shifted by the
    // picture's origin in the window.
    shared->put(window_, gc_, enlarged, at.origin.x() + enlarged.left,
                at.origin.y() + enlarged.top);
}

void XcbWindowPainter::putThroughSocket(const QImage& picture, const QRect& r, const Placement& at)
{
    const int k = at.factor;
    const int width = r.width() * k;
    const int height = r.height() * k;
    const size_t rowBytes = size_t(width) * 4;
    // At least one row per request. Example: a 262140-byte limit and a 960-pixel row of 3840 bytes
    // give (262140 - 24) / 3840 = 68 rows.
    const int rowsPerRequest =
        static_cast<int>(std::max<size_t>(1, (maxRequestBytes_ - kPutImageHeaderBytes) / rowBytes));
    for (int first = 0; first < height; first += rowsPerRequest) {
        const int rows = std::min(rowsPerRequest, height - first);
        // Reused across calls; it holds one band, with its rows packed without padding as the
        // request carries them.
        rows_.resize(size_t(width) * size_t(rows));
        // Enlarges the band starting at enlarged row `first` of the area.
        blowUp(rowsOf(picture), rectOf(r), k, first, rows, rows_.data(), size_t(width));
        xcb_put_image(connection_, XCB_IMAGE_FORMAT_Z_PIXMAP, window_, gc_,
                      static_cast<uint16_t>(width), static_cast<uint16_t>(rows),
                      static_cast<int16_t>(at.origin.x() + r.left() * k),
                      static_cast<int16_t>(at.origin.y() + r.top() * k + first), 0, 24,
                      static_cast<uint32_t>(rowBytes * size_t(rows)),
                      reinterpret_cast<const uint8_t*>(rows_.data()));
    }
}

void XcbWindowPainter::flush() { xcb_flush(connection_); }

bool XcbWindowPainter::repaintExposed(const QByteArray& eventType, const void* event,
                                      const QImage& picture, const Placement& at)
{
    // Anything other than an XCB event gets false, so the caller handles it elsewhere.
    if (!event || eventType != "xcb_generic_event_t") return false;
    const auto* generic = static_cast<const xcb_generic_event_t*>(event);
    if ((generic->response_type & ~0x80) != XCB_EXPOSE)
        return false;  // the top bit: sent by a client
    const auto* expose = static_cast<const xcb_expose_event_t*>(event);
    // Expose events for other windows are not handled here.
    if (expose->window != window_) return false;
    // With a factor below 1 nothing is put, but the event still counts as handled and the flush
    // still happens.
    if (at.factor >= 1)
        put(picture, pictureAreaOf(QRect(expose->x, expose->y, expose->width, expose->height), at),
            at);
    // The server counts down the rest of one uncovering: send it whole.
    if (expose->count == 0) flush();
    return true;
}

#else  // without the X11 client library there is never a direct way

std::unique_ptr<XcbWindowPainter> XcbWindowPainter::create(QWidget&) { return nullptr; }
XcbWindowPainter::~XcbWindowPainter() = default;
void XcbWindowPainter::put(const QImage&, const QRect&, const Placement&) {}
void XcbWindowPainter::flush() {}
bool XcbWindowPainter::repaintExposed(const QByteArray&, const void*, const QImage&,
                                      const Placement&)
{
    return false;
}

#endif

}  // namespace pq
