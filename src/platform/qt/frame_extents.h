// The frame a window manager will put around a top-level window that is not
// shown yet, asked of it before the window appears (the desktop's
// _NET_REQUEST_FRAME_EXTENTS), so whatever announces or places the window
// can use its whole size from the start.
#pragma once
#include <QMargins>
#include <QWidget>
#include <chrono>
#include <optional>

namespace pq {

// Left, top, right and bottom of the frame. Creates the window's native
// window (unmapped) to ask about it, and waits for the answer at most
// `limit`. Nothing without X11, without a window manager that takes the
// request, or when no sane answer came in time.
std::optional<QMargins> expectedFrameMargins(QWidget& window, std::chrono::milliseconds limit);

}  // namespace pq
