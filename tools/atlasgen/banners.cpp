// READY and GO! banners (364 x 56): a ribbon with folded tails and big
// outlined letters. READY zooms in from the centre, so it must read at any
// scale; GO! is hotter in colour to mark the start.

#include "art.h"
#include "draw_kit.h"
#include "lettering.h"
#include "palette.h"

namespace atlasgen {
namespace {

// Draws the ribbon from one colour ramp, where `light` and `dark` are steps in that ramp; the
// tails are shaded two steps and their folds five steps below `dark`. The tails are drawn first,
// so the band's outline covers their inner ends, which run from x 2 to 42 under a band that starts
// at x 30.
void drawRibbon(QPainter& p, const Palette& pal, const char* ramp, int light, int dark)
{
    const QColor ink = pal.c("ink", 0);
    // folded tails behind both ends
    for (int side = 0; side < 2; ++side) {
        // Side 1 mirrors side 0 by flipping dir, so its tail starts at x 362 and runs left.
        const double x0 = side ? 364 - 2 : 2, dir = side ? -1 : 1;
        QPainterPath tail;
        tail.moveTo(x0, 14);
        tail.lineTo(x0 + dir * 40, 14);
        tail.lineTo(x0 + dir * 40, 52);
        tail.lineTo(x0, 52);
        // The notch cuts the tail's outer end 11 pixels inwards at row 33, halfway between rows 14
        // and 52.
        tail.lineTo(x0 + dir * 11, 33);
        tail.closeSubpath();
        outlined(p, tail, pal.c(ramp, dark - 2), ink, 1.8);
        QPainterPath fold;
        fold.moveTo(x0 + dir * 28, 46);
        fold.lineTo(x0 + dir * 40, 52);
        fold.lineTo(x0 + dir * 40, 46);
        fold.closeSubpath();
        outlined(p, fold, pal.c(ramp, dark - 5), ink, 1.2);
    }
    QPainterPath band;
    band.addRoundedRect(QRectF(30, 4, 304, 42), 5, 5);
    QLinearGradient fill(QPointF(0, 4), QPointF(0, 46));
    fill.setColorAt(0, pal.c(ramp, light));
    fill.setColorAt(0.5, pal.c(ramp, dark + 2));
    fill.setColorAt(1, pal.c(ramp, dark));
    outlined(p, band, fill, ink, 1.8);
    // Dashed stitching inset about five pixels inside the band on every side.
    p.setPen(QPen(pal.c(ramp, light + 1), 1.6, Qt::DashLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(35, 8.5, 294, 33), 3, 3);
}

// One star near each end of the band, at x 58 and x 306, each 58 pixels from its edge of the
// 364-wide banner.
void drawStars(QPainter& p, const Palette& pal, double y)
{
    for (double x : {58.0, 306.0})
        outlined(p, jaggedStar(QPointF(x, y), 8, 8, 0.45, 5, 90, nullptr, 0), pal.c("yellow", 15),
                 pal.c("drink", 3), 1.3);
}

}  // namespace

void drawBanner(QPainter& p, const ArtSources& art, bool go)
{
    const Palette& pal = *art.palette;
    QFont font(art.latinFamily);
    font.setBold(true);
    font.setPixelSize(40);
    QPainterPath word = textPath(font, go ? "GO!" : "READY");
    // Scales the word into a box centred on the banner at x 182: GO! fills x 132 to 232, READY
    // fills x 92 to 272, and both fill rows 6 to 44.
    word = fitted(word, QRectF(go ? 132 : 92, 6, go ? 100 : 180, 38));
    LetterStyle style;
    style.ink = pal.c("ink", 0);
    style.inkWidth = 2.6;
    style.shadowOffset = QPointF(1.5, 2.5);
    if (go) {
        drawRibbon(p, pal, "red", 12, 7);
        QLinearGradient fill(QPointF(0, 6), QPointF(0, 44));
        fill.setColorAt(0, pal.c("yellow", -1));
        fill.setColorAt(0.5, pal.c("yellow", 14));
        fill.setColorAt(1, pal.c("drink", 9));
        style.fill = fill;
        style.shadow = pal.c("red", 2);
        // speed lines on both sides of the word
        for (int i = 0; i < 3; ++i) {
            const double y = 15 + 9 * i;
            line(p, QPointF(82 + 6 * (i % 2), y), QPointF(118, y), 2.2, pal.c("yellow", 15));
            line(p, QPointF(246, y), QPointF(282 - 6 * (i % 2), y), 2.2, pal.c("yellow", 15));
        }
    } else {
        drawRibbon(p, pal, "sky", 14, 4);
        QLinearGradient fill(QPointF(0, 6), QPointF(0, 44));
        fill.setColorAt(0, pal.c("grey", -1));
        fill.setColorAt(1, pal.c("sky", 19));
        style.fill = fill;
        style.shadow = pal.c("night", 3);
    }
    // The stars and letters come after the ribbon so they sit on top of it.
    drawStars(p, pal, 25);
    drawLetters(p, word, style);
}

}  // namespace atlasgen
