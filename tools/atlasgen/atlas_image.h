#pragma once
// The atlas as the game reads it: 400 x 1432 palette indices, top row first,
// with the table of named regions the game cuts its sprites from (the game's
// own layout header, so the two cannot drift apart).

#include "game/atlas_layout.h"

#include <QImage>
#include <QRect>
#include <QString>

#include <cstdint>
#include <vector>

namespace atlasgen {

class Palette;

constexpr int kAtlasWidth = klAtlas::kWidth;
constexpr int kAtlasHeight = klAtlas::kHeight;

inline QRect toQRect(const klAtlas::Rect& r) { return QRect(r.left, r.top, r.width(), r.height()); }

struct Region {
    QString name;
    QRect rect;
    bool opaque;  // backgrounds: every pixel visible, no transparent index
};

// Every region the game draws from, at the rectangles the scene set-up uses.
std::vector<Region> atlasRegions();
const Region& regionNamed(const QString& name);

class AtlasImage {
public:
    AtlasImage() : pixels_(size_t(kAtlasWidth) * kAtlasHeight, 0) {}

    // Puts drawn art (premultiplied ARGB, the region's size) into the region.
    // Sprites: pixels under half coverage become transparent, the rest take
    // their own colour un-blended with whatever lay beneath, so no edge
    // carries a halo of a background colour. Opaque regions use every pixel
    // and may smooth gradients with an ordered dither.
    void place(const Region& region, const QImage& art, Palette& palette, bool dither);

    uint8_t at(int x, int y) const { return pixels_[size_t(y) * kAtlasWidth + x]; }
    const std::vector<uint8_t>& pixels() const { return pixels_; }

    // The atlas in colour (index 0 fully transparent), for review pictures.
    QImage toImage(const Palette& palette) const;

private:
    std::vector<uint8_t> pixels_;
};

}  // namespace atlasgen
