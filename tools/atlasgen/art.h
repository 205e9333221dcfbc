#pragma once
// Everything the pictures are drawn from: the palette, the character's poses
// and the fonts, plus one drawing function per kind of atlas region.

#include "game/atlas_layout.h"
#include "pose.h"

#include <QFont>
#include <QPainter>
#include <QString>

#include <map>

namespace atlasgen {

class Palette;
struct Region;

struct ArtSources {
    Palette* palette = nullptr;
    std::map<QString, Pose> poses;
    QString gothicFamily;  // Japanese lettering
    QString latinFamily;   // digits and banners

    const Pose& pose(const QString& name) const;
};

// Draws the picture of one atlas region into `p`, whose device is the
// region's size with the origin at its top-left corner.
void drawRegion(QPainter& p, const ArtSources& art, const Region& region);

// Pictures by kind (each in its own file).
void drawBottle(QPainter& p, const Palette& pal, bool full);
void drawBurst(QPainter& p, const Palette& pal, bool red);
void drawGaugeFace(QPainter& p, const ArtSources& art);
void drawPointer(QPainter& p, const Palette& pal, bool pressed);
void drawDigit(QPainter& p, const ArtSources& art, int digit, bool big);
void drawDecimalPoint(QPainter& p, const ArtSources& art);
void drawSecUnit(QPainter& p, const ArtSources& art);
void drawBanner(QPainter& p, const ArtSources& art, bool go);
void drawPlayBackground(QPainter& p, const ArtSources& art);
void drawTitle(QPainter& p, const ArtSources& art);

// Bottle geometry the play screen's level display depends on: the drink's
// surface sits this many rows below the bottle's top when full, and its
// lowest row is kLiquidBottom.
constexpr int kLiquidTop = klAtlas::kLiquidTop;
constexpr int kLiquidBottom = klAtlas::kLiquidBottom;

}  // namespace atlasgen
