// What a presenter last showed of a back surface, so that the next present
// converts only what changed since: nothing when the surface is as shown, its
// changed places when only some pixels were written, all of it after a new
// surface, a palette change or a new picture buffer.
#pragma once
#include <cstddef>
#include <cstdint>

#include "platform/dirty_rects.h"

namespace pq {

class Surface;
class SystemPalette;

class PresentMemo {
public:
    // Brings `out` (the presenter's picture, as large as `back`, `outStride`
    // pixels per row) up to date with `back`, given the places written since
    // the last present. Answers the places of `out` that changed, for the
    // presenter to show; none when nothing did.
    DirtyRects update(const Surface& back, const SystemPalette& palette,
                      const DirtyRects& changed, uint32_t* out, size_t outStride);

    // The next update converts all of the surface.
    void forget() { surface_ = nullptr; }

private:
    const Surface* surface_ = nullptr;
    uint64_t version_ = 0;
    uint64_t paletteVersion_ = 0;
    const uint32_t* out_ = nullptr;
};

}  // namespace pq
