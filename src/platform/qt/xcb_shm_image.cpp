#include "platform/qt/xcb_shm_image.h"

#if defined(PQ_HAVE_XCB_SHM)
#include <sys/ipc.h>
#include <sys/shm.h>
#include <xcb/shm.h>
#include <xcb/xcb.h>

#include <cstdlib>
#endif

namespace pq {

#if defined(PQ_HAVE_XCB_SHM)

namespace {

bool serverHasShm(xcb_connection_t* c)
{
    const xcb_query_extension_reply_t* extension = xcb_get_extension_data(c, &xcb_shm_id);
    return extension && extension->present;
}

// True when the server attached the segment (read only: it only puts from it).
bool attach(xcb_connection_t* c, xcb_shm_seg_t segment, int id)
{
    xcb_generic_error_t* error =
        xcb_request_check(c, xcb_shm_attach_checked(c, segment, static_cast<uint32_t>(id), 1));
    std::free(error);
    return !error;
}

}  // namespace

std::unique_ptr<XcbShmImage> XcbShmImage::create(xcb_connection_t* c, int width, int height)
{
    if (!c || width <= 0 || height <= 0 || !serverHasShm(c)) return nullptr;
    const size_t bytes = size_t(width) * size_t(height) * sizeof(uint32_t);
    const int id = ::shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
    if (id < 0) return nullptr;
    void* memory = ::shmat(id, nullptr, 0);
    // Marked for removal while we hold it (the server may still attach it on
    // Linux): it goes when the last of us lets go, even after a kill.
    ::shmctl(id, IPC_RMID, nullptr);
    if (memory == reinterpret_cast<void*>(-1)) return nullptr;
    const xcb_shm_seg_t segment = xcb_generate_id(c);
    if (!attach(c, segment, id)) {
        ::shmdt(memory);
        return nullptr;
    }
    return std::unique_ptr<XcbShmImage>(
        new XcbShmImage(c, segment, static_cast<uint32_t*>(memory), width, height));
}

XcbShmImage::XcbShmImage(xcb_connection_t* connection, uint32_t segment, uint32_t* pixels,
                         int width, int height)
    : connection_(connection), segment_(segment), pixels_(pixels), width_(width), height_(height)
{}

XcbShmImage::~XcbShmImage()
{
    xcb_shm_detach(connection_, segment_);
    xcb_flush(connection_);
    ::shmdt(pixels_);
}

void XcbShmImage::put(uint32_t drawable, uint32_t gc, const Rect& area, int x, int y)
{
    xcb_shm_put_image(connection_, drawable, gc, static_cast<uint16_t>(width_),
                      static_cast<uint16_t>(height_), static_cast<uint16_t>(area.left),
                      static_cast<uint16_t>(area.top),
                      static_cast<uint16_t>(area.right - area.left),
                      static_cast<uint16_t>(area.bottom - area.top), static_cast<int16_t>(x),
                      static_cast<int16_t>(y), 24, XCB_IMAGE_FORMAT_Z_PIXMAP, 0, segment_, 0);
}

#else  // the extension's client library was missing at build time

std::unique_ptr<XcbShmImage> XcbShmImage::create(xcb_connection_t*, int, int) { return nullptr; }
XcbShmImage::~XcbShmImage() = default;
void XcbShmImage::put(uint32_t, uint32_t, const Rect&, int, int) {}

#endif

}  // namespace pq
