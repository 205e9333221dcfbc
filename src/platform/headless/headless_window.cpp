/*
 * Carries out the headless window's calls by keeping their arguments in its public fields and
 * appending a short line to events, so a test can read back what was done and in which order. Only
 * present converts pixels: it sizes the picture to the back surface and lets the memo write the
 * changed places into it.
 */
#include "platform/headless/headless_window.h"

#include "platform/surface.h"

namespace pq {

void HeadlessWindow::setCursorPos(Point p)
{
    pointer = p;
    cursorMoves.push_back(p);
}

void HeadlessWindow::showCursor(bool shown)
{
    (shown ? cursorShows : cursorHides)++;
    cursorVisible = shown;
    events.push_back(shown ? "showCursor 1" : "showCursor 0");
}

bool HeadlessWindow::present(const Surface& back, const SystemPalette& palette,
                             const DirtyRects& changed)
{
    // A refused present leaves picture, shownPlaces and presents as they were, so a test still
    // sees the last picture.
    if (failPresents || destroyed) {
        ++failedPresents;
        events.push_back("present failed");
        return false;
    }
    // A new size zero-fills the picture and makes the memo forget, since what it knows was
    // converted belongs to the old grid; going from 640x480 to 800x600 gives 480000 zero pixels.
    if (back.width() != pictureWidth || back.height() != pictureHeight) {
        pictureWidth = back.width();
        pictureHeight = back.height();
        picture.assign(static_cast<size_t>(pictureWidth) * static_cast<size_t>(pictureHeight), 0);
        memo_.forget();
    }
    shownPlaces =
        memo_.update(back, palette, changed, picture.data(), static_cast<size_t>(pictureWidth));
    ++presents;
    events.push_back("present");
    return true;
}

void HeadlessWindow::messageBox(const std::string& text, const std::string& caption, BoxIcon icon)
{
    boxes.push_back(Box{text, caption, icon});
    events.push_back("box " + caption);
}

void HeadlessWindow::postMessage(const Message& m)
{
    posted.push_back(m);
    events.push_back("post " + std::to_string(m.id));
}

void HeadlessWindow::hide()
{
    hidden = true;
    events.push_back("hide");
}

bool HeadlessWindow::destroy()
{
    if (destroyed) return false;
    hidden = true;
    destroyed = true;
    events.push_back("destroy");
    return true;
}

uint32_t HeadlessWindow::pictureAt(int x, int y) const
{
    if (x < 0 || y < 0 || x >= pictureWidth || y >= pictureHeight) return 0;
    return picture[static_cast<size_t>(y) * static_cast<size_t>(pictureWidth) +
                   static_cast<size_t>(x)];
}

}  // namespace pq
