/*
 * Draws the soda bottle with its top-left corner at the origin. The glass path is filled with a
 * horizontal gradient and outlined. The soda, label, bubbles and highlight are then painted inside
 * a clip to the glass. The outline is drawn again on top, and the cap is drawn last over the neck.
 */
#include "soda_bottle.h"

#include "draw_kit.h"
#include "palette.h"

namespace uigen {

void drawSodaBottle(QPainter& p, const atlasgen::Palette& pal, double ink, bool detailed)
{
    const QColor inkColour = pal.c("ink", 0);
    QPainterPath glass;
    // The neck spans x 14–26, the shoulders curve out to x 2–38 by y 40, and the rounded base sits
    // at y 99.
    glass.moveTo(14, 12);
    glass.lineTo(26, 12);
    glass.lineTo(26, 22);
    glass.cubicTo(26, 28, 38, 30, 38, 40);
    glass.lineTo(38, 92);
    glass.quadTo(38, 99, 31, 99);
    glass.lineTo(9, 99);
    glass.quadTo(2, 99, 2, 92);
    glass.lineTo(2, 40);
    glass.cubicTo(2, 30, 14, 28, 14, 22);
    glass.closeSubpath();

    QLinearGradient clear(QPointF(2, 0), QPointF(38, 0));
    clear.setColorAt(0, pal.c("glass", -2));
    clear.setColorAt(0.5, pal.c("glass", -1));
    clear.setColorAt(1, pal.c("glass", 7));
    atlasgen::outlined(p, glass, clear, inkColour, ink);

    // the soda from the shoulder down
    p.save();
    // The clip trims the full-width rectangles below to the glass shape; save/restore keeps it
    // from reaching the cap.
    p.setClipPath(glass);
    const QLinearGradient soda = atlasgen::verticalGradient(
        36, 99, {{0, pal.c("drink", 13)}, {0.5, pal.c("drink", 10)}, {1, pal.c("drink", 6)}});
    p.setPen(Qt::NoPen);
    p.setBrush(soda);
    p.drawRect(QRectF(0, 36, 40, 64));
    p.setBrush(pal.c("yellow", -3));
    // A yellow band over the soda's top edge at y 35–37.5.
    p.drawRect(QRectF(0, 35, 40, 2.5));
    // red label
    p.setBrush(pal.c("red", 9));
    // Spans y 56–78, the same rows as the two rules drawn after restore.
    p.drawRect(QRectF(0, 56, 40, 22));
    if (detailed) {
        p.setBrush(pal.c("grey", -1));
        p.drawRect(QRectF(0, 60, 40, 3));
        p.drawRect(QRectF(0, 71, 40, 3));
        p.setBrush(QColor(255, 255, 255, 200));
        for (const QPointF& at :
             {QPointF(28, 45), QPointF(31, 51), QPointF(26, 86), QPointF(30, 92)})
            p.drawEllipse(at, 1.6, 1.6);
    }
    // a tall highlight down the left side
    p.setBrush(QColor(255, 255, 255, 170));
    p.drawRoundedRect(QRectF(6, 38, 5, 56), 2.5, 2.5);
    p.restore();
    p.setPen(QPen(inkColour, ink * 0.7));
    p.setBrush(Qt::NoBrush);
    p.drawLine(QPointF(2, 56), QPointF(38, 56));
    p.drawLine(QPointF(2, 78), QPointF(38, 78));
    // The clipped fills cover the inner half of the first outline, so it is stroked again.
    atlasgen::outlined(p, glass, Qt::NoBrush, inkColour, ink);

    // cap
    QPainterPath cap;
    // Overlaps the neck top at y 12–13, so the cap hides the glass edge.
    cap.addRoundedRect(QRectF(12, 2, 16, 11), 2.5, 2.5);
    const QLinearGradient capFill =
        atlasgen::verticalGradient(2, 13, {{0, pal.c("red", 13)}, {1, pal.c("red", 6)}});
    atlasgen::outlined(p, cap, capFill, inkColour, ink);
}

}  // namespace uigen
