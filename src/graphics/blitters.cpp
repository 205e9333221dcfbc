// The two sprite blitters. The back surface has no clipper, so each clips
// against the 400 x 300 game area by its own rule; the platform copy refuses
// whatever still reaches outside either surface, so odd rectangles can only
// ever draw nothing. Coordinates are widened to 64 bits so hostile values
// can't overflow on the way.
#include <climits>

#include "graphics/graphics_local.h"

namespace {

pq::Surface* sourceOf(int index)
{
    if (index < 0 || index >= klObjectCount) return nullptr;
    return klObjectTable[index].surface.get();
}

bool fitsInt(int64_t v) { return v >= INT_MIN && v <= INT_MAX; }

// The rectangle as the platform takes it; false when a side is beyond int,
// which is far outside every surface anyway.
bool toRect(int64_t l, int64_t t, int64_t r, int64_t b, pq::Rect& out)
{
    if (!fitsInt(l) || !fitsInt(t) || !fitsInt(r) || !fitsInt(b)) return false;
    out = {static_cast<int>(l), static_cast<int>(t), static_cast<int>(r), static_cast<int>(b)};
    return true;
}

// Set while the runtime redraws only part of the frame.
bool s_clipped = false;
pq::Rect s_clip;

const pq::Rect* klDrawClip() { return s_clipped ? &s_clip : nullptr; }

int finish(pq::SurfaceResult result)
{
    if (result == pq::SurfaceResult::Lost) klDrawMarkLost();
    return result == pq::SurfaceResult::Ok ? klResultOk : klResultFail;
}

// Source bottom after the destination was clamped to row 299. An enlarging
// draw trims by the whole-number scale factor. A shrinking draw has no such
// factor (it would be 0); it keeps the source rows that map onto the rows
// left, in proportion, so it is cut like any other draw instead of failing.
int64_t trimmedSourceBottom(int64_t y, int64_t height, int64_t top, int64_t bottom)
{
    const int64_t rows = bottom - top;
    const int64_t kept = (klAreaHeight - 1) - y;
    if (rows <= 0 || height <= 0) return bottom;  // nothing to draw; the copy refuses it
    if (height >= rows) return top + kept / (height / rows);
    return top + kept * rows / height;
}

}  // namespace

void klDrawSetClip(const pq::Rect* clip)
{
    s_clipped = clip != nullptr;
    if (clip) s_clip = *clip;
}

int klDrawObject(int x, int y, int index, int left, int top, int right, int bottom)
{
    pq::Surface* source = sourceOf(index);
    if (!source) return klResultFail;

    int64_t dx = x, dy = y, l = left, t = top, r = right, b = bottom;
    if (dx + (r - l) > klAreaWidth) r = l + klAreaWidth - dx;
    if (dy + (b - t) > klAreaHeight) b = t + klAreaHeight - dy;
    if (dx < 0) {
        l -= dx;
        dx = 0;
    }
    if (dy < 0) {
        t -= dy;
        dy = 0;
    }
    if (r < l || b < t) return klResultFail;

    pq::Surface* back = klDrawDisplay.back.get();
    pq::Rect src;
    if (!back || !toRect(l, t, r, b, src) || !fitsInt(dx) || !fitsInt(dy)) return klResultFail;
    return finish(pq::copyKeyed(*back, static_cast<int>(dx), static_cast<int>(dy), *source, src,
                                klDrawClip()));
}

int klDrawObjectStretch(int x, int y, int index, int left, int top, int right, int bottom,
                        int width, int height)
{
    pq::Surface* source = sourceOf(index);
    if (!source) return klResultFail;

    int64_t dl = x, dt = y, dr = int64_t{x} + width, db = int64_t{y} + height;
    int64_t sb = bottom;
    // The whole source is squeezed into what is left; the right and bottom
    // edges stop one short of the area's.
    if (x < 0) dl = 0;
    if (int64_t{x} + width > klAreaWidth - 1) dr = klAreaWidth - 1;
    if (y < 0) dt = 0;
    if (int64_t{y} + height > klAreaHeight - 1) {
        db = klAreaHeight - 1;
        sb = trimmedSourceBottom(y, height, top, bottom);
    }

    pq::Surface* back = klDrawDisplay.back.get();
    pq::Rect dst, src;
    if (!back || !toRect(dl, dt, dr, db, dst) || !toRect(left, top, right, sb, src))
        return klResultFail;
    return finish(pq::copyKeyedScaled(*back, dst, *source, src, klDrawClip()));
}
