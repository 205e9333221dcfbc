/*
 * Converts a drawn picture into a colour table and one index byte per pixel, top row first. The
 * table is either sixteen greys for lettering or the palette with its transparent entry replaced
 * by the key colour. Lettering pixels map to their weighted grey level. Opaque pixels map to the
 * nearest palette entry, and are dithered only when that entry is not an exact match. Keyed pixels
 * at least kKeptAlpha opaque are blended onto the button face, and the rest stay at the
 * transparent index.
 */
#include "indexed_picture.h"

#include "colour_ops.h"
#include "palette.h"

#include <algorithm>
#include <cmath>

namespace uigen {
namespace {

// Alpha out of 255; 88 is about 35 %, so fainter rim pixels become the key colour.
constexpr int kKeptAlpha = 88;
constexpr int kLetteringLevels = 16;

// Composites a premultiplied pixel over kButtonFace, channel by channel, with rounding. Example:
// alpha 128 and red 60 give clear 127 and (238*127+127)/255 = 119, so red 179.
uint32_t overFace(QRgb premultiplied)
{
    const int clear = 255 - qAlpha(premultiplied);
    auto ch = [clear](int v, int face) {
        return uint32_t(std::min(255, v + (face * clear + 127) / 255));
    };
    return (ch(qRed(premultiplied), (kButtonFace >> 16) & 0xFF) << 16) |
           (ch(qGreen(premultiplied), (kButtonFace >> 8) & 0xFF) << 8) |
           ch(qBlue(premultiplied), kButtonFace & 0xFF);
}

}  // namespace

std::vector<uint32_t> keyedColourTable(const atlasgen::Palette& palette)
{
    std::vector<uint32_t> colours(palette.table().begin(), palette.table().end());
    // The palette table must have an entry at kTransparentIndex.
    colours[atlasgen::kTransparentIndex] = kKeyColour;
    return colours;
}

IndexedPicture toIndexed(const QImage& art, Storage storage, atlasgen::Palette& palette)
{
    const QImage src = art.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    IndexedPicture out;
    out.width = src.width();
    out.height = src.height();
    out.indices.resize(size_t(out.width) * out.height, 0);
    if (storage == Storage::LetteringBmp4) {
        out.bitsPerPixel = 4;
        // Level i*17 copied into R, G and B: 0, 17 … 255 (0x333333 for i = 3).
        for (int i = 0; i < kLetteringLevels; ++i)
            out.colours.push_back(uint32_t(i * 17) * 0x010101u);
    } else {
        out.colours = keyedColourTable(palette);
    }
    for (int y = 0; y < out.height; ++y) {
        for (int x = 0; x < out.width; ++x) {
            const QRgb p = src.pixel(x, y);
            // Stays the transparent index for keyed pixels below kKeptAlpha.
            int index = atlasgen::kTransparentIndex;
            if (storage == Storage::LetteringBmp4) {
                // premultiplied grey over black is the grey level itself
                const int level = (qRed(p) * 11 + qGreen(p) * 16 + qBlue(p) * 5) / 32;
                // Rounds the level to the nearest of the 16 greys. Example: level 200 gives 208/17
                // = 12, which is grey 204, and 255 gives 15.
                index = std::clamp((level + 8) / 17, 0, kLetteringLevels - 1);
            } else if (storage == Storage::OpaqueBmp8) {
                // colours of the palette stay flat; only shades between its
                // entries are dithered
                const uint32_t rgb = atlasgen::unpremultiplied(p);
                index = palette.nearest(rgb);
                if (palette.table()[index] != rgb)
                    index = palette.nearest(atlasgen::dithered(rgb, x, y));
            } else if (qAlpha(p) >= kKeptAlpha) {
                index = palette.nearest(overFace(p));
            }
            out.indices[size_t(y) * out.width + x] = uint8_t(index);
        }
    }
    return out;
}

}  // namespace uigen
