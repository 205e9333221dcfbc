#pragma once
// Writes the atlas in the one BMP layout the game's own reader takes: 14-byte
// file header, 40-byte information header, a full 256-entry colour table and
// width x height index bytes, bottom row first, no row padding.

#include <QString>

namespace atlasgen {

class AtlasImage;
class Palette;

bool writeAtlasBmp(const QString& path, const AtlasImage& atlas, const Palette& palette);

}  // namespace atlasgen
