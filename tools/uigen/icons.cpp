// The icons: the application's (drawn anew for each size so the small ones
// stay crisp), the ranking sender's (16 x 16) and the new record's crown
// (32 x 32). Alpha-blended PNG pictures, like the desktop's own icons.

#include "ui_pictures.h"

#include "draw_kit.h"
#include "palette.h"
#include "soda_bottle.h"

#include <QPainterPathStroker>

#include <algorithm>

namespace uigen {

using atlasgen::outlined;
using atlasgen::Palette;

void drawAppIcon(QPainter& p, const DrawContext& ctx, int size)
{
    const Palette& pal = ctx.pal;
    // Everything below is drawn in a 256-unit square, and k maps it to the requested size, e.g.
    // 0.125 for 32.
    const double k = size / 256.0;
    // Ink width in screen pixels is size / 44 clamped to 1..4.5. For example, 16 gives 1 (0.36
    // raised), 128 gives 2.9, and 256 gives 4.5 (5.8 lowered).
    const double inkPx = std::clamp(size / 44.0, 1.0, 4.5);
    // Icons of 32 px and less drop the bubbles and hill, keep the bottle upright, and get a
    // thinner margin.
    const bool small = size <= 32;
    p.save();
    p.scale(k, k);
    // the tile: a rounded square with the title's sunburst
    const double margin = small ? 0.5 / k : 10;
    const QRectF tile(margin, margin, 256 - 2 * margin, 256 - 2 * margin);
    QPainterPath tilePath;
    tilePath.addRoundedRect(tile, 52, 52);
    p.save();
    // The clip keeps burst, bubbles and hill inside the rounded corners. The inner save/restore
    // removes only the clip, before the border is stroked.
    p.setClipPath(tilePath);
    atlasgen::sunburst(p, QRect(0, 0, 256, 256), QPointF(128, 118), 150, 300, small ? 8 : 14, 6,
                       {pal.c("yellow", -2), pal.c("yellow", 12), pal.c("drink", 8),
                        pal.c("yellow", -1), pal.c("yellow", 15), pal.c("drink", 11)});
    if (!small) {
        atlasgen::bubbles(p, 7, 14, QRectF(20, 30, 216, 200), 5, 11, pal.c("grey", -1),
                          std::max(2.0, inkPx / k * 0.5));
        // grass along the bottom, as on the title
        QPainterPath hill;
        hill.moveTo(0, 256);
        hill.lineTo(0, 214);
        hill.cubicTo(80, 196, 176, 196, 256, 214);
        hill.lineTo(256, 256);
        hill.closeSubpath();
        const QLinearGradient grass =
            atlasgen::verticalGradient(200, 256, {{0, pal.c("green", 12)}, {1, pal.c("green", 7)}});
        outlined(p, hill, grass, pal.c("green", 3), inkPx / k * 0.8);
    }
    p.restore();
    // inkPx / k gives the tile's border exactly inkPx screen pixels after the k scale.
    outlined(p, tilePath, Qt::NoBrush, pal.c("drink", 2), inkPx / k);

    // the bottle, tilted as when the hero raises it
    p.save();
    // As in the banner, the last translate acts first: the bottle's point (20, 52) lands on (128,
    // 130), which is the pivot of the 14-degree tilt.
    p.translate(128, 130);
    p.rotate(small ? 0 : 14);
    const double scale = small ? 2.05 : 1.95;
    p.scale(scale, scale);
    p.translate(-20, -52);
    // Dividing by both k and the bottle's own scale gives inkPx screen pixels once both scales
    // apply.
    drawSodaBottle(p, pal, inkPx / k / scale, size >= 48);
    p.restore();
    p.restore();
}

void drawSendIcon(QPainter& p, const DrawContext& ctx)
{
    const Palette& pal = ctx.pal;
    const QColor ink = pal.c("ink", 0);
    // a globe...
    const QPointF c(6.5, 9.5);
    const QPainterPath globe = atlasgen::ellipseAt(c, 5.6, 5.6);
    QRadialGradient sea(c + QPointF(-2, -2.5), 7);
    sea.setColorAt(0, pal.c("sky", -4));
    sea.setColorAt(1, pal.c("sky", 3));
    outlined(p, globe, sea, ink, 1.0);
    p.save();
    // Clipped so the green patches cannot reach past the globe's edge.
    p.setClipPath(globe);
    p.setPen(Qt::NoPen);
    p.setBrush(pal.c("green", 10));
    p.drawEllipse(QPointF(4.2, 8.2), 2.0, 1.5);
    p.drawEllipse(QPointF(8.2, 12.8), 1.6, 1.4);
    p.restore();
    // ...and an arrow leaving it up and to the right
    QPainterPath shaft;
    shaft.moveTo(7.0, 9.0);
    shaft.lineTo(11.8, 4.2);
    QPainterPathStroker stroker;
    stroker.setWidth(3.0);
    // With flat caps, the 3-wide band ends exactly at the two points and does not poke past the
    // head.
    stroker.setCapStyle(Qt::FlatCap);
    QPainterPath arrow = stroker.createStroke(shaft);
    // The head's corner at (15.4, 0.6) lies on the shaft's line extended. Uniting and simplifying
    // gives a single path, so one outline goes around shaft and head.
    arrow = arrow.united(atlasgen::polygon({{15.4, 0.6}, {15.4, 8.2}, {7.8, 0.6}})).simplified();
    const QLinearGradient fill =
        atlasgen::verticalGradient(0.5, 9, {{0, pal.c("drink", 13)}, {1, pal.c("drink", 6)}});
    outlined(p, arrow, fill, ink, 1.0);
}

void drawRecordIcon(QPainter& p, const DrawContext& ctx)
{
    const Palette& pal = ctx.pal;
    const QColor ink = pal.c("ink", 0);
    // Three peaks at x 4.5, 16 and 27.5, with dips at y 17 between them and a flat base at y 25.
    const QPainterPath crown = atlasgen::polygon(
        {{4.5, 11}, {10.5, 17}, {16, 7}, {21.5, 17}, {27.5, 11}, {25.5, 25}, {6.5, 25}});
    const QLinearGradient gold = atlasgen::verticalGradient(
        7, 29, {{0, pal.c("yellow", -2)}, {0.6, pal.c("yellow", 12)}, {1, pal.c("yellow", 6)}});
    outlined(p, crown, gold, ink, 1.4);
    QPainterPath band;
    band.addRoundedRect(QRectF(6, 23.5, 20, 5), 1.5, 1.5);
    outlined(p, band, pal.c("yellow", 8), ink, 1.4);
    // The gloss is clipped by the crown's path, so it is drawn after the crown and before the
    // balls and gems, which cover it.
    atlasgen::gloss(p, crown, atlasgen::ellipseAt(QPointF(10, 14), 5, 6), 120);
    // balls on the points and gems on the band
    for (const QPointF& at : {QPointF(4.5, 10), QPointF(16, 5.5), QPointF(27.5, 10)})
        outlined(p, atlasgen::ellipseAt(at, 2.1, 2.1), pal.c("yellow", -3), ink, 1.1);
    // The three gems sit on the band, which spans y 23.5 to 28.5, and overlap its top edge and the
    // crown above it.
    outlined(p, atlasgen::ellipseAt(QPointF(16, 19.5), 2.4, 2.6), pal.c("red", 11), ink, 1.0);
    outlined(p, atlasgen::ellipseAt(QPointF(10.5, 21.0), 1.6, 1.6), pal.c("sky", 10), ink, 0.9);
    outlined(p, atlasgen::ellipseAt(QPointF(21.5, 21.0), 1.6, 1.6), pal.c("shirt", 8), ink, 0.9);
    // a sparkle
    outlined(p, atlasgen::jaggedStar(QPointF(27, 3.8), 3.4, 3.4, 0.3, 4, 90, nullptr, 0),
             pal.c("grey", -1), pal.c("yellow", 8), 0.8);
}

}  // namespace uigen
