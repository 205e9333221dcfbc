#pragma once
// Turns a drawn picture (premultiplied ARGB) into the palette indices it is
// stored with, in one of the storages of ui_pictures.h.

#include "ui_pictures.h"

#include <QImage>

#include <cstdint>
#include <vector>

namespace atlasgen {
class Palette;
}

namespace uigen {

struct IndexedPicture {
    int width = 0;
    int height = 0;
    int bitsPerPixel = 8;
    std::vector<uint32_t> colours;  // 0xRRGGBB, 1 << bitsPerPixel entries
    std::vector<uint8_t> indices;   // top row first
};

// Keyed pictures: pixels drawn at least about a third opaque are kept,
// their soft rim blended onto the light button face the pictures are shown
// on, the rest become the key colour. Opaque pictures are dithered onto the
// palette. Lettering becomes 16 greys over black.
IndexedPicture toIndexed(const QImage& art, Storage storage, atlasgen::Palette& palette);

// The colour table of the 8-bit pictures: the palette with entry 0 set to the
// key colour RGB(255,0,255).
std::vector<uint32_t> keyedColourTable(const atlasgen::Palette& palette);

constexpr uint32_t kKeyColour = 0xFF00FF;
// The button face the keyed pictures' rims are blended onto: the light grey
// of the usual desktop themes.
constexpr uint32_t kButtonFace = 0xEEEEEE;

}  // namespace uigen
