/*
 * Converts a back surface into the presenter's RGB32 picture only as far as needed, comparing
 * against the surface address, surface version, palette version and output buffer recorded by the
 * previous update.
 */
#include "platform/present_memo.h"

#include "platform/surface.h"
#include "platform/system_palette.h"

namespace pq {

DirtyRects PresentMemo::update(const Surface& back, const SystemPalette& palette,
                               const DirtyRects& changed, uint32_t* out, size_t outStride)
{
    const bool sameTarget =
        &back == surface_ && palette.version() == paletteVersion_ && out == out_;
    DirtyRects shown;
    if (sameTarget && back.version() == version_) return shown;
    // With the same target but a new surface version, only the places in `changed` are converted,
    // so they must cover every write since the last present.
    if (sameTarget) {
        for (const Rect& place : changed) {
            convertToRgb32(back, palette, out, outStride, place);
            shown.add(place);
        }
    } else {
        convertToRgb32(back, palette, out, outStride);
        shown.add({0, 0, back.width(), back.height()});
    }
    surface_ = &back;
    version_ = back.version();
    paletteVersion_ = palette.version();
    out_ = out;
    return shown;
}

}  // namespace pq
