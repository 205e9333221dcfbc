#pragma once
// Pixel conversions shared by the pictures that end up as palette indices.

#include <QColor>

#include <cstdint>

namespace atlasgen {

// The colour of a premultiplied pixel as 0xRRGGBB (0 when fully clear).
uint32_t unpremultiplied(QRgb p);

// `rgb` nudged by a small 4 x 4 ordered-dither offset for position (x, y):
// flat palette colours stay flat, in-between shades mix two neighbours.
uint32_t dithered(uint32_t rgb, int x, int y);

}  // namespace atlasgen
