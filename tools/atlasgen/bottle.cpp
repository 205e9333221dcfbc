// The big bottle beside the character that shows how much is left. The play
// screen draws the empty bottle over the full one from the top down to a line
// that falls from row 28 to row 93 as the drink goes, so both pictures must
// be the same pixel for pixel except for the drink itself, which fills
// exactly rows kLiquidTop..kLiquidBottom of the full one.

#include "art.h"
#include "draw_kit.h"
#include "palette.h"

namespace atlasgen {
namespace {

QPainterPath bottleOutline()
{
    QPainterPath b;
    b.moveTo(17, 8);
    b.lineTo(33, 8);
    b.lineTo(33, 17);
    b.cubicTo(33, 24, 46, 25, 46, 36);
    b.lineTo(46, 90);
    b.cubicTo(46, 96, 43, 98, 38, 98);
    b.lineTo(12, 98);
    b.cubicTo(7, 98, 4, 96, 4, 90);
    b.lineTo(4, 36);
    b.cubicTo(4, 25, 17, 24, 17, 17);
    b.closeSubpath();
    return b;
}

void drawCap(QPainter& p, const Palette& pal)
{
    const QColor ink = pal.c("ink", 0);
    QPainterPath cap;
    cap.moveTo(15, 9);
    for (int i = 0; i <= 10; ++i)  // crimped crown edge
        cap.lineTo(15 + 2 * i, i % 2 ? 10.5 : 9);
    cap.lineTo(35, 3.5);
    cap.quadTo(35, 1.5, 33, 1.5);
    cap.lineTo(17, 1.5);
    cap.quadTo(15, 1.5, 15, 3.5);
    cap.closeSubpath();
    QLinearGradient metal(QPointF(15, 0), QPointF(35, 0));
    metal.setColorAt(0, pal.c("red", 6));
    metal.setColorAt(0.35, pal.c("red", 11));
    metal.setColorAt(1, pal.c("red", 7));
    outlined(p, cap, metal, ink);
    line(p, QPointF(18, 4), QPointF(23, 4), 1.2, pal.c("red", -2));
}

void drawNeckLabel(QPainter& p, const Palette& pal)
{
    QPainterPath tag;
    tag.moveTo(17, 12);
    tag.lineTo(33, 12);
    tag.lineTo(33, 17);
    tag.cubicTo(33, 19, 36, 20.5, 38, 22);
    tag.lineTo(12, 22);
    tag.cubicTo(14, 20.5, 17, 19, 17, 17);
    tag.closeSubpath();
    outlined(p, tag, pal.c("red", 9), pal.c("red", 3), 1.0);
    line(p, QPointF(18, 17), QPointF(32, 17), 1.6, pal.c("yellow", 15));
}

// Measuring marks on the glass: drawn identically on both bottles.
void drawScale(QPainter& p, const Palette& pal)
{
    p.setPen(QPen(pal.c("grey", -1), 1.0));
    for (int i = 0; i <= 6; ++i) {
        const double y = kLiquidTop + 4.5 + i * 10;
        p.drawLine(QPointF(37, y), QPointF(i % 2 ? 40 : 42, y));
    }
}

}  // namespace

void drawBottle(QPainter& p, const Palette& pal, bool full)
{
    const QColor ink = pal.c("ink", 0);
    const QPainterPath body = bottleOutline();

    p.setPen(Qt::NoPen);
    QLinearGradient glass(QPointF(4, 0), QPointF(46, 0));
    glass.setColorAt(0, pal.c("glass", 9));
    glass.setColorAt(0.3, pal.c("glass", 13));
    glass.setColorAt(1, pal.c("glass", 10));
    p.setBrush(glass);
    p.drawPath(body);

    if (full) {
        // The drink keeps to whole rows so the level line is exact.
        p.save();
        p.setClipRect(QRect(0, kLiquidTop, 50, kLiquidBottom - kLiquidTop + 1));
        p.setClipPath(body, Qt::IntersectClip);
        QLinearGradient soda(QPointF(4, 0), QPointF(46, 0));
        soda.setColorAt(0, pal.c("drink", 6));
        soda.setColorAt(0.3, pal.c("drink", 10));
        soda.setColorAt(1, pal.c("drink", 7));
        p.fillRect(QRect(0, kLiquidTop, 50, 70), soda);
        p.fillRect(QRect(0, kLiquidTop, 50, 2), pal.c("drink", -1));  // foam at the surface
        Rng rng(7);
        for (int i = 0; i < 16; ++i) {
            const QPointF at(rng.range(9, 41), rng.range(kLiquidTop + 6, kLiquidBottom - 3));
            const double r = rng.range(0.9, 2.0);
            p.setPen(QPen(pal.c("drink", 13), 0.9));
            p.setBrush(Qt::NoBrush);
            p.drawEllipse(at, r, r);
        }
        p.restore();
    } else {
        // a last drop at the bottom; below the level range, so it never hides drink
        p.setPen(Qt::NoPen);
    }

    // highlights and marks are shared by both pictures
    p.setPen(Qt::NoPen);
    p.setBrush(pal.c("glass", -1));
    p.drawRoundedRect(QRectF(8, 36, 3.5, 50), 1.7, 1.7);
    p.drawRoundedRect(QRectF(19.5, 9, 2.5, 8), 1.2, 1.2);
    p.drawEllipse(QPointF(10, 30), 1.6, 2.6);
    drawScale(p, pal);
    drawNeckLabel(p, pal);

    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(ink, 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(body);
    drawCap(p, pal);
    // thick glass base
    QPainterPath base;
    base.moveTo(7, 94.5);
    base.quadTo(25, 97.5, 43, 94.5);
    p.setPen(QPen(pal.c("glass", 4), 1.4, Qt::SolidLine, Qt::RoundCap));
    p.drawPath(base);
}

}  // namespace atlasgen
