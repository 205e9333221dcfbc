// The high score table's background (350 x 232): the PLAYER and SCORE
// headings, ten rank badges down the left and a thin line under each row.
// The dialog writes each row's name from x 43, the score right-aligned
// against x 271 and the unit from x 279, with the text's top at
// 35 + 19 * row - 1, in white or yellow with a shadow one pixel lower right:
// so the rows keep a dark, quiet ground behind those places.

#include "ui_pictures.h"

#include "draw_kit.h"
#include "lettering.h"
#include "palette.h"

namespace uigen {
namespace {

using atlasgen::Palette;

constexpr int kWidth = 350;
constexpr int kHeight = 232;
constexpr int kFirstRowY = 35;
constexpr int kRowPitch = 19;
constexpr int kRows = 10;

// Flat colours from the palette: a gradient would dither into speckles
// behind the names.
void background(QPainter& p, const Palette& pal)
{
    p.fillRect(QRect(0, 0, kWidth, kHeight), pal.c("night", 2));
}

void heading(QPainter& p, const DrawContext& ctx, const QString& text, double centreX)
{
    const Palette& pal = ctx.pal;
    QFont font(ctx.fonts.latin);
    font.setPixelSize(15);
    const QPainterPath word = atlasgen::placed(atlasgen::textPath(font, text), centreX, 24);
    atlasgen::LetterStyle style;
    const QLinearGradient gold = atlasgen::verticalGradient(
        12, 24, {{0, pal.c("yellow", -1)}, {0.5, pal.c("yellow", 13)}, {1, pal.c("drink", 9)}});
    style.fill = gold;
    style.ink = pal.c("ink", 0);
    style.inkWidth = 1.6;
    style.shadow = pal.c("night", 0);
    style.shadowOffset = QPointF(1, 1.5);
    atlasgen::drawLetters(p, word, style);
}

void headings(QPainter& p, const DrawContext& ctx)
{
    const Palette& pal = ctx.pal;
    // a panel like the game's timer: dark blue in a gold line
    QPainterPath panel;
    panel.addRoundedRect(QRectF(4.5, 4.5, kWidth - 9, 25), 6, 6);
    const QLinearGradient fill =
        atlasgen::verticalGradient(4, 30, {{0, pal.c("night", 7)}, {1, pal.c("night", 3)}});
    atlasgen::outlined(p, panel, fill, pal.c("yellow", 9), 1.6);
    heading(p, ctx, "PLAYER", 105);
    heading(p, ctx, "SCORE", 260);
    for (double x : {18.0, 332.0})
        atlasgen::outlined(p,
                           atlasgen::jaggedStar(QPointF(x, 17), 5.5, 5.5, 0.45, 5, 90, nullptr, 0),
                           pal.c("yellow", 14), pal.c("drink", 3), 1.0);
}

// Every other row a shade lighter, and under each row an etched rule (a
// dark line over a light one) from the badges to the right edge.
void rowGrounds(QPainter& p, const Palette& pal)
{
    for (int row = 0; row < kRows; row += 2)
        p.fillRect(QRect(3, kFirstRowY + kRowPitch * row - 1, kWidth - 6, kRowPitch - 2),
                   pal.c("night", 3));
    for (int row = 0; row < kRows; ++row) {
        const int y = kFirstRowY + kRowPitch * row;
        p.fillRect(QRect(40, y + 16, kWidth - 46, 1), pal.c("night", 0));
        p.fillRect(QRect(40, y + 17, kWidth - 46, 1), pal.c("night", 6));
    }
}

struct BadgeLook {
    const char* ramp;
    int light, middle, dark;  // ramp steps, top to bottom
};

// Gold, silver and bronze medals for the first three, blue tokens after.
void badge(QPainter& p, const DrawContext& ctx, int row)
{
    const Palette& pal = ctx.pal;
    static constexpr BadgeLook kMedals[] = {
        {"yellow", 17, 12, 5}, {"grey", 27, 20, 11}, {"bronze", 9, 6, 3}};
    static constexpr BadgeLook kToken = {"sky", 12, 6, 0};
    const bool medal = row < 3;
    const BadgeLook look = medal ? kMedals[row] : kToken;
    const int y = kFirstRowY + kRowPitch * row;
    const QPointF c(21, y + 7.5);
    QPainterPath shape;
    if (medal)
        shape = atlasgen::ellipseAt(c, 8.2, 8.2);
    else
        shape.addRoundedRect(QRectF(c.x() - 10, c.y() - 7.5, 20, 15), 4, 4);
    const QLinearGradient fill = atlasgen::verticalGradient(c.y() - 8, c.y() + 8,
                                                            {{0, pal.c(look.ramp, look.light)},
                                                             {0.5, pal.c(look.ramp, look.middle)},
                                                             {1, pal.c(look.ramp, look.dark)}});
    atlasgen::outlined(p, shape, fill, pal.c("ink", 0), 1.2);

    QFont font(row < 9 ? ctx.fonts.latin : ctx.fonts.condensed);
    font.setPixelSize(11);
    const QPainterPath number = atlasgen::placed(atlasgen::textPath(font, QString::number(row + 1)),
                                                 c.x() + 0.3, c.y() + 4);
    // medals: the number struck in the metal; tokens: white on blue
    p.setPen(Qt::NoPen);
    if (medal) {
        p.setBrush(pal.c(look.ramp, look.light));
        p.drawPath(number.translated(0.5, 0.7));
        p.setBrush(pal.c(look.ramp, 0));
        p.drawPath(number);
    } else {
        p.setBrush(pal.c("night", 0));
        p.drawPath(number.translated(0.7, 0.7));
        p.setBrush(pal.c("grey", -1));
        p.drawPath(number);
    }
}

}  // namespace

void drawScoreTable(QPainter& p, const DrawContext& ctx)
{
    background(p, ctx.pal);
    headings(p, ctx);
    rowGrounds(p, ctx.pal);
    for (int row = 0; row < kRows; ++row) badge(p, ctx, row);
    QPainterPath frame;
    frame.addRoundedRect(QRectF(0.75, 0.75, kWidth - 1.5, kHeight - 1.5), 5, 5);
    atlasgen::outlined(p, frame, Qt::NoBrush, ctx.pal.c("yellow", 8), 1.5);
}

}  // namespace uigen
