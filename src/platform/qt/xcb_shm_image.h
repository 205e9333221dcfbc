// A picture in memory the X server reads itself (its MIT-SHM extension): a
// put names a part of it instead of carrying the pixels through the socket,
// which saves copying them into the socket here and out of it in the server.
// The memory is this user's alone and is marked for removal as soon as we
// hold it, before the server attaches it, so it goes away with the last of
// the two to let go, even when the program is killed.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>

#include "platform/rect.h"

struct xcb_connection_t;

namespace pq {

class XcbShmImage {
public:
    // Pixels of 32 bits, 0x00RRGGBB. None when the server lacks the extension
    // or cannot attach our memory (it runs on another machine or in another
    // namespace), or the memory cannot be had. Waits for the server's answer.
    static std::unique_ptr<XcbShmImage> create(xcb_connection_t* connection, int width, int height);
    ~XcbShmImage();
    XcbShmImage(const XcbShmImage&) = delete;
    XcbShmImage& operator=(const XcbShmImage&) = delete;

    int width() const { return width_; }
    int height() const { return height_; }
    uint32_t* pixels() { return pixels_; }
    size_t stride() const { return size_t(width_); }  // pixels from row to row

    // Puts `area` of the image into `drawable` (depth 24) with its corner at
    // (x, y); sent at the connection's next flush. The server reads the
    // pixels when it carries the request out: what is written there before
    // then may show.
    void put(uint32_t drawable, uint32_t gc, const Rect& area, int x, int y);

private:
    XcbShmImage(xcb_connection_t* connection, uint32_t segment, uint32_t* pixels, int width,
                int height);

    xcb_connection_t* connection_;
    uint32_t segment_;
    uint32_t* pixels_;
    int width_;
    int height_;
};

}  // namespace pq
