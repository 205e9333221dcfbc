#pragma once
// Writes pictures in the one BMP layout the game's own reader takes and the
// interface pictures use: 14-byte file header, 40-byte information header, a
// colour table and the index rows, bottom row first, each row padded to four
// bytes (the atlas is a multiple of four wide, so it has no padding).

#include <QString>

#include <cstdint>
#include <vector>

namespace atlasgen {

class AtlasImage;
class Palette;

bool writeAtlasBmp(const QString& path, const AtlasImage& atlas, const Palette& palette);

// An indexed picture of 4 or 8 bits per pixel: `indices` holds width x height
// entries, top row first, each below colours.size() (at most 1 << bits).
bool writeIndexedBmp(const QString& path, int width, int height, int bitsPerPixel,
                     const std::vector<uint32_t>& colours, const std::vector<uint8_t>& indices);

}  // namespace atlasgen
