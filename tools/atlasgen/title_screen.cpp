// The title picture: the logo "ポロッタ" over a sunburst, the hero raising his
// bottle, and the invitation to click, which is how a round starts.

#include "art.h"
#include "character.h"
#include "draw_kit.h"
#include "lettering.h"
#include "palette.h"

#include <cmath>

namespace atlasgen {
namespace {

// The title has four characters, and drawLogo indexes its four-entry offset and tilt arrays by
// character, so the title can have no more than four.
const QString kTitle = QStringLiteral("ポロッタ");
const QString kSubtitle = QStringLiteral("ソーダ早飲みチャレンジ！");
const QString kInvitation = QStringLiteral("クリックでスタート");

void drawSunburst(QPainter& p, const Palette& pal)
{
    sunburst(p, QRect(0, 0, 400, 300), QPointF(200, 95), 260, 420, 18, 4,
             {pal.c("yellow", 16), pal.c("yellow", 13), pal.c("drink", 9), pal.c("yellow", -1),
              pal.c("yellow", 15), pal.c("drink", 11)});
}

void drawBubbles(QPainter& p, const Palette& pal)
{
    // The seed is a constant, and every bubble comes from the same loop over this one generator.
    Rng rng(11);
    // Each bubble is an outlined ring plus a small filled spot shifted up and left by 0.35 of its
    // radius; for r = 4 the spot's centre sits 1.4 px up and left of the ring's centre, with
    // radius 1.2.
    for (int i = 0; i < 26; ++i) {
        const QPointF at(rng.range(5, 395), rng.range(120, 250));
        const double r = rng.range(2, 6.5);
        outlined(p, ellipseAt(at, r, r), Qt::NoBrush, pal.c("grey", -1), 1.3);
        p.setPen(Qt::NoPen);
        p.setBrush(pal.c("grey", -1));
        p.drawEllipse(at + QPointF(-r * 0.35, -r * 0.35), r * 0.3, r * 0.3);
    }
}

void drawGround(QPainter& p, const Palette& pal)
{
    QPainterPath hill;
    hill.moveTo(0, 300);
    hill.lineTo(0, 262);
    // Both control points sit at y 244, so the crest at x 200 reaches (262 + 3·244 + 3·244 + 262)
    // / 8 = 248.5, inside the span of the grass gradient below.
    hill.cubicTo(120, 244, 280, 244, 400, 262);
    hill.lineTo(400, 300);
    hill.closeSubpath();
    QLinearGradient grass(QPointF(0, 244), QPointF(0, 300));
    grass.setColorAt(0, pal.c("green", 13));
    grass.setColorAt(1, pal.c("green", 9));
    outlined(p, hill, grass, pal.c("green", 3), 1.6);
}

void drawLogo(QPainter& p, const ArtSources& art)
{
    const Palette& pal = *art.palette;
    QFont font(art.gothicFamily);
    font.setPixelSize(64);
    font.setBold(true);
    // each letter bounces a little, alternately tilted
    const double offsets[] = {-4, 3, -2, 4};
    const double tilts[] = {-7, 5, -4, 7};
    // Letters are laid left to right: x starts at 62 and moves on by each letter's width plus a 12
    // px gap.
    double x = 62;
    for (int i = 0; i < kTitle.size(); ++i) {
        QPainterPath letter = textPath(font, kTitle.mid(i, 1));
        const QRectF box = letter.boundingRect();
        QTransform t;
        // The three steps act on points in reverse order. The letter's own box centre goes to the
        // origin, is rotated there, and is then placed with its centre at (x + width/2, 62 +
        // offset), so each letter tilts about its own middle.
        t.translate(x + box.width() / 2, 62 + offsets[i]);
        t.rotate(tilts[i]);
        t.translate(-box.center().x(), -box.center().y());
        letter = t.map(letter);
        // The advance uses the unrotated box, so the spacing does not depend on the tilt.
        x += box.width() + 12;
        // The gradient is in painter coordinates, not per letter, so all four letters share one
        // vertical blend from y 30 to y 95.
        QLinearGradient fill(QPointF(0, 30), QPointF(0, 95));
        fill.setColorAt(0, pal.c("grey", -1));
        fill.setColorAt(0.35, pal.c("drink", 12));
        fill.setColorAt(1, pal.c("drink", 7));
        LetterStyle style;
        style.fill = fill;
        style.ink = pal.c("drink", 1);
        style.inkWidth = 3.2;
        style.shadow = pal.c("red", 3);
        style.shadowOffset = QPointF(2.5, 4);
        style.outerRim = pal.c("grey", -1);
        style.outerWidth = 2.6;
        drawLetters(p, letter, style);
        // glossy spot on each letter
        p.save();
        p.setClipPath(letter);
        p.setPen(Qt::NoPen);
        p.setBrush(pal.c("grey", -1));
        // The spot goes near the top-left of the tilted letter's bounding box, and the clip trims
        // any part that falls outside the glyph.
        p.drawEllipse(letter.boundingRect().topLeft() + QPointF(10, 8), 5, 3);
        p.restore();
    }
}

void drawSubtitle(QPainter& p, const ArtSources& art)
{
    const Palette& pal = *art.palette;
    QPainterPath ribbon;
    // The ribbon runs from 108 to 292, centred on x 200 like the subtitle text. Its radius of 11
    // is half its height, so the ends are fully round.
    ribbon.addRoundedRect(QRectF(108, 103, 184, 22), 11, 11);
    outlined(p, ribbon, pal.c("red", 9), pal.c("ink", 0), 1.6);
    QFont font(art.gothicFamily);
    font.setPixelSize(14);
    font.setBold(true);
    p.setPen(Qt::NoPen);
    p.setBrush(pal.c("grey", -1));
    p.drawPath(placed(textPath(font, kSubtitle), 200, 119.5));
}

void drawInvitation(QPainter& p, const ArtSources& art)
{
    const Palette& pal = *art.palette;
    QPainterPath pill;
    // The pill is centred on x 200 with radius 15, half its height of 30. The inner rim below is
    // inset by 3.5 on every side (115.5, 169 = 176 − 7, 23 = 30 − 7, 11.5 = 15 − 3.5), so it stays
    // concentric.
    pill.addRoundedRect(QRectF(112, 258, 176, 30), 15, 15);
    QLinearGradient fill(QPointF(0, 258), QPointF(0, 288));
    fill.setColorAt(0, pal.c("night", 5));
    fill.setColorAt(1, pal.c("night", 2));
    outlined(p, pill, fill, pal.c("ink", 0), 1.6);
    p.setPen(QPen(pal.c("yellow", 12), 1.4));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(115.5, 261.5, 169, 23), 11.5, 11.5);
    QFont font(art.gothicFamily);
    font.setPixelSize(16);
    font.setBold(true);
    LetterStyle style;
    style.fill = pal.c("grey", -1);
    style.ink = pal.c("night", 0);
    style.inkWidth = 1.2;
    drawLetters(p, placed(textPath(font, kInvitation), 200, 279.5), style);
    // a little pointer clicking the button
    QTransform t;
    t.translate(276, 274);
    t.scale(1.3, 1.3);
    p.save();
    // Passing true combines t with the current transform instead of replacing it. The pointer
    // therefore lands at (276, 274), scaled by 1.3, in whatever space the caller set, and restore
    // undoes it.
    p.setTransform(t, true);
    drawPointer(p, pal, false);
    p.restore();
}

}  // namespace

void drawTitle(QPainter& p, const ArtSources& art)
{
    const Palette& pal = *art.palette;
    // Painting runs back to front: sky, bubbles, ground, bottle, hero, then the logo, subtitle and
    // button on top. Each later call covers the earlier ones.
    drawSunburst(p, pal);
    drawBubbles(p, pal);
    drawGround(p, pal);

    // The bottle and the hero each get their own save/restore, so the rotation and scale of one
    // never reach the other or the text drawn after.
    p.save();
    p.translate(300, 146);
    p.rotate(12);
    p.scale(0.95, 0.95);
    drawBottle(p, pal, true);
    p.restore();

    p.save();
    p.translate(14, 104);
    p.scale(1.25, 1.25);
    drawCharacter(p, pal, art.pose("finish"));
    p.restore();

    drawLogo(p, art);
    drawSubtitle(p, art);
    drawInvitation(p, art);
}

}  // namespace atlasgen
