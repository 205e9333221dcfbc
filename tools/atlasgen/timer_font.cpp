// Timer digits, decimal point and the unit "sec". Big and small digits share
// one baseline offset from their cell's bottom, so "12.34sec" lines up when
// the big cells (y 10..47) and the small ones (y 18..47) meet at the bottom.

#include "art.h"
#include "lettering.h"
#include "palette.h"

namespace atlasgen {
namespace {

constexpr double kBaselineGap = 3.5;  // rows kept below the glyphs for the rim

LetterStyle timerStyle(const Palette& pal, double top, double bottom)
{
    QLinearGradient fill(QPointF(0, top), QPointF(0, bottom));
    fill.setColorAt(0, pal.c("grey", -1));
    fill.setColorAt(0.45, pal.c("yellow", 15));
    fill.setColorAt(1, pal.c("yellow", 10));
    LetterStyle s;
    s.fill = fill;
    s.ink = pal.c("night", 1);
    s.inkWidth = 1.9;
    s.shadow = pal.c("drink", 4);
    s.shadowOffset = QPointF(0.8, 1.4);
    return s;
}

QFont timerFont(const ArtSources& art, int pixelSize)
{
    QFont f(art.latinFamily);
    f.setBold(true);
    f.setPixelSize(pixelSize);
    return f;
}

}  // namespace

void drawDigit(QPainter& p, const ArtSources& art, int digit, bool big)
{
    const double width = big ? 33 : 26, height = big ? 37 : 29;
    const QFont font = timerFont(art, big ? 40 : 31);
    QPainterPath glyph = textPath(font, QString::number(digit));
    // every digit the height of "0", so the row does not jump
    const QRectF zero = textPath(font, "0").boundingRect();
    const double maxW = width - 6, maxH = height - kBaselineGap - 2.5;
    const double s = std::min(maxW / zero.width(), maxH / zero.height());
    QTransform t;
    t.scale(s * 0.98, s);
    glyph = t.map(glyph);
    glyph = placed(glyph, width / 2, height - kBaselineGap);
    const double top = height - kBaselineGap - zero.height() * s;
    drawLetters(p, glyph, timerStyle(*art.palette, top, height - kBaselineGap));
}

void drawDecimalPoint(QPainter& p, const ArtSources& art)
{
    QPainterPath dot;
    dot.addEllipse(QPointF(4, 29 - kBaselineGap - 2.6), 2.4, 2.4);
    drawLetters(p, dot, timerStyle(*art.palette, 20, 29 - kBaselineGap));
}

void drawSecUnit(QPainter& p, const ArtSources& art)
{
    QPainterPath word = textPath(timerFont(art, 20), "sec");
    word = placed(word, 28, 29 - kBaselineGap);
    const double top = word.boundingRect().top();
    drawLetters(p, word, timerStyle(*art.palette, top, 29 - kBaselineGap));
}

}  // namespace atlasgen
