// The wordmark, and the pictures that are little more than it: the bar's
// logo (125 x 27, on the key colour) and the opening's three lettering
// pictures (170 x 66, greys on black, stacked and shaken over the view).

#include "wordmark.h"

#include "draw_kit.h"
#include "lettering.h"
#include "palette.h"

#include <QFontMetricsF>

#include <cmath>

namespace uigen {
namespace {

using atlasgen::LetterStyle;
using atlasgen::Palette;

QPainterPath textAt(const QFont& font, const QString& text, double x)
{
    return atlasgen::textPath(font, text).translated(x, 0);
}

// Letters spread apart by `tracking` em, keeping each letter's own shape.
QPainterPath tracked(const QFont& font, const QString& text, double x, double tracking)
{
    QPainterPath path;
    const QFontMetricsF metrics(font);
    for (QChar ch : text) {
        path.addPath(textAt(font, QString(ch), x));
        // The advance plus tracking in em. At 100 px with tracking 0.02, each letter moves 2 px
        // further. Each letter is a separate path, so the font's kerning between letters is not
        // applied.
        x += metrics.horizontalAdvance(ch) + tracking * font.pixelSize();
    }
    return path;
}

// Equal channels, so the lettering storage's grey level equals value.
QColor level(int value) { return QColor(value, value, value); }

}  // namespace

QPainterPath Wordmark::all() const
{
    QPainterPath path = moru;
    path.addPath(dash);
    path.addPath(pikota);
    return path;
}

Wordmark wordmarkIn(const QString& family, const QRectF& box, double tracking, double stretch)
{
    QFont font(family);
    // Built at 100 px and scaled to the box afterwards, so the box alone sets the final size.
    font.setPixelSize(100);
    const QFontMetricsF metrics(font);
    const double gap = tracking * font.pixelSize();
    Wordmark w;
    double x = 0;
    w.moru = tracked(font, "MORU", x, tracking);
    // Four gaps before the dash and one after; at tracking 0.02 that is 8 px and 2 px before
    // fitting.
    x += metrics.horizontalAdvance("MORU") + 4 * gap;
    w.dash = textAt(font, "-", x);
    x += metrics.horizontalAdvance("-") + gap;
    w.pikota = tracked(font, "PIKOTA", x, tracking);

    // drawn taller than the font, as display lettering often is
    const QTransform tall = QTransform::fromScale(1, stretch);
    w.moru = tall.map(w.moru);
    w.dash = tall.map(w.dash);
    w.pikota = tall.map(w.pikota);
    // One transform for all three parts keeps their spacing.
    const QTransform t = atlasgen::fitting(w.all().boundingRect(), box);
    w.moru = t.map(w.moru);
    w.dash = t.map(w.dash);
    w.pikota = t.map(w.pikota);
    return w;
}

void drawLogo(QPainter& p, const DrawContext& ctx)
{
    const Palette& pal = ctx.pal;
    const QRectF box(3.5, 4, 118, 18.5);
    const Wordmark w = wordmarkIn(ctx.fonts.condensed, box, 0.02, 1.25);
    LetterStyle style;
    style.ink = pal.c("ink", 0);
    style.inkWidth = 1.15;
    style.shadow = pal.c("night", 3);
    style.shadowOffset = QPointF(0.8, 1.6);
    style.fill = atlasgen::verticalGradient(
        box.top(), box.bottom(),
        {{0, pal.c("yellow", 14)}, {0.5, pal.c("drink", 10)}, {1, pal.c("drink", 5)}});
    // Parts are drawn separately so each gets its own fill, while ink and shadow stay shared.
    atlasgen::drawLetters(p, w.moru, style);
    style.fill = atlasgen::verticalGradient(
        box.top(), box.bottom(),
        {{0, pal.c("sky", 16)}, {0.5, pal.c("sky", 9)}, {1, pal.c("sky", 2)}});
    atlasgen::drawLetters(p, w.pikota, style);
    style.fill = pal.c("red", 10);
    atlasgen::drawLetters(p, w.dash, style);
}

void drawLettering(QPainter& p, const DrawContext& ctx, int value)
{
    const QRectF box(5, 5, 160, 33);
    const Wordmark w = wordmarkIn(ctx.fonts.condensed, box, 0.03, 1.4);
    LetterStyle style;
    style.fill = atlasgen::verticalGradient(box.top(), box.bottom(),
                                            {{0, level(value)}, {1, level(value * 3 / 4)}});
    style.ink = level(value * 2 / 5);
    style.inkWidth = 1.2;
    atlasgen::drawLetters(p, w.all(), style);

    // PRESENTS, spaced out between two thin rules
    QFont font(ctx.fonts.latin);
    font.setPixelSize(11);
    // At 11 px, tracking 0.42 adds about 4.6 px after each letter.
    QPainterPath word = tracked(font, "PRESENTS", 0, 0.42);
    // x 85 is the middle of the 170-wide picture.
    word = atlasgen::placed(word, 85, 58);
    p.setPen(Qt::NoPen);
    p.setBrush(level(value));
    p.drawPath(word);
    const QRectF wb = word.boundingRect();
    p.setPen(QPen(level(value * 3 / 4), 1.0));
    const double rule = wb.center().y() + 0.5;
    // The rules run from x 12 and to x 158, each 8 px clear of the word, symmetric about x 85.
    p.drawLine(QPointF(12, rule), QPointF(wb.left() - 8, rule));
    p.drawLine(QPointF(wb.right() + 8, rule), QPointF(158, rule));
}

}  // namespace uigen
