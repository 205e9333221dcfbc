// The about box's banner (328 x 120): the wordmark in the title's lettering
// style over a blue sky burst, with the game's bottle on either side and the
// game's name on a ribbon below.

#include "wordmark.h"

#include "draw_kit.h"
#include "lettering.h"
#include "palette.h"
#include "soda_bottle.h"

namespace uigen {
namespace {

using atlasgen::Palette;

void skyBurst(QPainter& p, const Palette& pal)
{
    // Centred at x 164, half the 328 width, and a little above the middle of the 120 height.
    atlasgen::sunburst(p, QRect(0, 0, 328, 120), QPointF(164, 52), 210, 360, 20, 3,
                       {pal.c("sky", -3), pal.c("sky", 9), pal.c("sky", 1), pal.c("sky", -1),
                        pal.c("sky", 12), pal.c("sky", 4)});
    atlasgen::bubbles(p, 23, 22, QRectF(4, 6, 320, 108), 1.5, 4.5, pal.c("grey", -1), 1.1);
}

void bottleAt(QPainter& p, const Palette& pal, QPointF at, double angle)
{
    // save/restore keeps this translate, rotate and scale from reaching later drawing.
    p.save();
    p.translate(at);
    p.rotate(angle);
    p.scale(0.72, 0.72);
    // Qt applies the last transform first, so the bottle's own point (20, 50) lands on at, which
    // is also the pivot of the rotation.
    p.translate(-20, -50);
    // 1.6 / 0.72 is about 2.22 units, which the 0.72 scale brings back to 1.6 on the banner.
    drawSodaBottle(p, pal, 1.6 / 0.72, true);
    p.restore();
}

void ribbon(QPainter& p, const DrawContext& ctx)
{
    const Palette& pal = ctx.pal;
    QPainterPath pill;
    // The pill spans x 104 to 224, centred on 164 like the burst. Its radius of 11 is half its 22
    // height, so the ends are fully round.
    pill.addRoundedRect(QRectF(104, 88, 120, 22), 11, 11);
    const QLinearGradient fill =
        atlasgen::verticalGradient(88, 110, {{0, pal.c("red", 11)}, {1, pal.c("red", 6)}});
    atlasgen::outlined(p, pill, fill, pal.c("ink", 0), 1.6);
    p.setPen(QPen(pal.c("yellow", 13), 1.2, Qt::DashLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    // Inset 3.5 px on every side of the pill (104 + 3.5 = 107.5, 120 - 7 = 113), with radius 7.5,
    // half of 15, for the same round ends.
    p.drawRoundedRect(QRectF(107.5, 91.5, 113, 15), 7.5, 7.5);
    QFont font(ctx.fonts.gothic);
    font.setPixelSize(14);
    font.setBold(true);
    atlasgen::LetterStyle style;
    style.fill = pal.c("grey", -1);
    style.ink = pal.c("red", 2);
    style.inkWidth = 1.2;
    atlasgen::drawLetters(
        p, atlasgen::placed(atlasgen::textPath(font, QStringLiteral("ポロッタ")), 164, 104.5),
        style);
}

}  // namespace

void drawBanner(QPainter& p, const DrawContext& ctx)
{
    const Palette& pal = ctx.pal;
    skyBurst(p, pal);
    // The bottles mirror each other: each sits 30 px from its edge, tilted -14 and +14 degrees.
    bottleAt(p, pal, QPointF(30, 66), -14);
    bottleAt(p, pal, QPointF(298, 66), 14);

    const QRectF box(58, 22, 212, 52);
    const Wordmark w = wordmarkIn(ctx.fonts.condensed, box, 0.02, 1.25);
    atlasgen::LetterStyle style;
    style.ink = pal.c("ink", 0);
    style.inkWidth = 2.6;
    style.shadow = pal.c("night", 3);
    style.shadowOffset = QPointF(2, 3.5);
    style.outerRim = pal.c("grey", -1);
    style.outerWidth = 2.4;
    const QLinearGradient orange = atlasgen::verticalGradient(
        box.top(), box.bottom(),
        {{0, pal.c("grey", -1)}, {0.35, pal.c("drink", 12)}, {1, pal.c("drink", 6)}});
    const QLinearGradient blue = atlasgen::verticalGradient(
        box.top(), box.bottom(),
        {{0, pal.c("grey", -1)}, {0.35, pal.c("sky", 12)}, {1, pal.c("sky", 2)}});
    // the rims first for all three parts, so no part's rim covers another's face
    for (const QPainterPath* part : {&w.moru, &w.dash, &w.pikota}) {
        // A copy per part, so clearing its fill leaves style intact for the face passes below.
        atlasgen::LetterStyle rimOnly = style;
        rimOnly.fill = Qt::NoBrush;
        atlasgen::drawLetters(p, *part, rimOnly);
    }
    // Rim and shadow were already drawn for every part in the loop above, so they are cleared
    // before the face passes.
    style.outerRim = QColor();
    style.shadow = QColor();
    style.fill = orange;
    atlasgen::drawLetters(p, w.moru, style);
    style.fill = QBrush(pal.c("red", 10));
    atlasgen::drawLetters(p, w.dash, style);
    style.fill = blue;
    atlasgen::drawLetters(p, w.pikota, style);
    // glossy spots
    atlasgen::gloss(p, w.all(),
                    atlasgen::rectPath(QRectF(box.left() - 4, box.top() - 4, box.width() + 8,
                                              box.height() * 0.32)),
                    110);

    // Drawn after the wordmark and bottles, so the ribbon lies over anything that reaches below y
    // 88.
    ribbon(p, ctx);
    // a thin dark frame, so the picture sits in the dialog like a window
    p.setPen(QPen(pal.c("night", 1), 2));
    p.setBrush(Qt::NoBrush);
    // A 2 px pen centred one pixel in covers 0 to 2 on the left and top, and 326 to 328 on the
    // right and bottom, so the frame fills the image's border.
    p.drawRect(QRectF(1, 1, 326, 118));
}

}  // namespace uigen
