// Enlarges part of a 32-bit picture by a whole factor without smoothing:
// every picture pixel becomes a factor x factor square of the same value, so
// the enlarged picture stays sharp. Works on rows of plain pixels, for a
// presenter that writes the result straight into the memory it sends.
#pragma once
#include <cstddef>
#include <cstdint>

#include "platform/rect.h"

namespace pq {

struct PixelRows {
    const uint32_t* pixels;  // the first row's first pixel
    size_t stride;           // pixels from one row to the next
};

// Writes rows [firstRow, firstRow + rowCount) of `area` of `picture` blown up
// by `factor` (1 or more), counted from the area's top in enlarged rows, to
// `out`: each written row is area width x factor pixels, the first at
// `out`, the next `outStride` pixels later. `area` must lie inside the picture
// and the rows inside the enlarged area.
void blowUp(const PixelRows& picture, const Rect& area, int factor, int firstRow, int rowCount,
            uint32_t* out, size_t outStride);

}  // namespace pq
