// The play screen: an open-air festival stage on a summer afternoon. The
// layout keeps calm, high-contrast spots where the game puts its sprites:
// the timer board at the top (digits at x 114..296, y 10..47), the breath
// badge round (82, 151) with its name tab above the burst's reach, the character standing at x
// 143..243 with his feet near y 240, and a crate whose top carries the bottle (x 291..341, base
// 220).

#include "art.h"
#include "character.h"
#include "draw_kit.h"
#include "lettering.h"
#include "palette.h"

#include <cmath>

namespace atlasgen {
namespace {

void drawSky(QPainter& p, const Palette& pal)
{
    QLinearGradient sky(QPointF(0, 0), QPointF(0, 185));
    sky.setColorAt(0, pal.c("sky", 7));
    sky.setColorAt(0.6, pal.c("sky", 16));
    sky.setColorAt(1, pal.c("sky", 21));
    p.fillRect(QRect(0, 0, 400, 190), sky);
}

void drawCloud(QPainter& p, const Palette& pal, QPointF at, double size)
{
    QPainterPath cloud;
    cloud.addEllipse(at, size * 1.4, size * 0.6);
    cloud =
        cloud.united(ellipseAt(at + QPointF(-size * 0.6, -size * 0.35), size * 0.6, size * 0.55))
            .united(ellipseAt(at + QPointF(size * 0.35, -size * 0.55), size * 0.75, size * 0.7));
    p.setPen(Qt::NoPen);
    p.setBrush(pal.c("sky", 19));
    p.drawPath(cloud.translated(0, 2));
    p.setBrush(pal.c("grey", -1));
    p.drawPath(cloud);
}

void drawHills(QPainter& p, const Palette& pal)
{
    QPainterPath far;
    far.moveTo(0, 190);
    far.lineTo(0, 160);
    far.cubicTo(60, 140, 110, 150, 160, 162);
    far.cubicTo(210, 150, 260, 138, 320, 150);
    far.cubicTo(350, 156, 380, 150, 400, 146);
    far.lineTo(400, 190);
    far.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(pal.c("green", 11));
    p.drawPath(far);
    // a line of round treetops in front of the hills
    Rng rng(3);
    p.setBrush(pal.c("green", 7));
    for (double x = -6; x < 410; x += rng.range(14, 22))
        p.drawEllipse(QPointF(x, 176 + rng.range(-3, 3)), rng.range(10, 15), rng.range(8, 12));
    p.setBrush(pal.c("green", 9));
    Rng light(4);
    for (double x = -2; x < 410; x += light.range(16, 24))
        p.drawEllipse(QPointF(x, 171 + light.range(-2, 2)), light.range(4, 7), light.range(3, 5));
}

void drawCurtain(QPainter& p, const Palette& pal)
{
    // red-and-white striped festival curtain behind the stage
    const int top = 182, bottom = 216, stripe = 16;
    for (int i = 0; i * stripe < 400; ++i) {
        const bool red = i % 2 == 0;
        QLinearGradient fold(QPointF(i * stripe, 0), QPointF((i + 1) * stripe, 0));
        fold.setColorAt(0, red ? pal.c("red", 8) : pal.c("grey", 15));
        fold.setColorAt(0.4, red ? pal.c("red", 10) : pal.c("grey", -1));
        fold.setColorAt(1, red ? pal.c("red", 7) : pal.c("grey", 14));
        p.fillRect(QRect(i * stripe, top, stripe, bottom - top), fold);
    }
    p.fillRect(QRect(0, top - 3, 400, 5), pal.c("night", 4));
    p.fillRect(QRect(0, top + 2, 400, 1), pal.c("night", 1));
    p.fillRect(QRect(0, bottom - 2, 400, 2), pal.c("wood", 2));
}

void drawStage(QPainter& p, const Palette& pal)
{
    QLinearGradient boards(QPointF(0, 216), QPointF(0, 300));
    boards.setColorAt(0, pal.c("wood", 9));
    boards.setColorAt(1, pal.c("wood", 12));
    p.fillRect(QRect(0, 216, 400, 84), boards);
    // plank seams, further apart towards the front
    double y = 216;
    for (int row = 0; y < 300; ++row) {
        const double gap = 7 + row * 3.2;
        y += gap;
        p.fillRect(QRectF(0, y, 400, 1.2), pal.c("wood", 6));
        p.fillRect(QRectF(0, y + 1.2, 400, 1), pal.c("wood", 13));
        for (double x = (row % 2) * 37 + 20; x < 400; x += 74)
            p.fillRect(QRectF(x, y - gap + 1.5, 1.2, gap - 1.5), pal.c("wood", 7));
    }
    // the character's shadow
    p.setPen(Qt::NoPen);
    p.setBrush(pal.c("wood", 6));
    p.drawEllipse(QPointF(187, 240), 31, 5.5);
}

void drawCrate(QPainter& p, const ArtSources& art)
{
    const Palette& pal = *art.palette;
    const QColor ink = pal.c("ink", 0);
    p.setPen(Qt::NoPen);
    p.setBrush(pal.c("wood", 6));
    p.drawEllipse(QPointF(318, 266), 44, 6);
    QPainterPath front;
    front.addRoundedRect(QRectF(280, 222, 76, 42), 3, 3);
    QLinearGradient red(QPointF(0, 222), QPointF(0, 264));
    red.setColorAt(0, pal.c("red", 11));
    red.setColorAt(1, pal.c("red", 8));
    outlined(p, front, red, ink, 1.6);
    QPainterPath topFace;
    topFace.moveTo(286, 214);
    topFace.lineTo(350, 214);
    topFace.lineTo(356, 222);
    topFace.lineTo(280, 222);
    topFace.closeSubpath();
    outlined(p, topFace, pal.c("red", 12), ink, 1.6);
    // hand holes and the crate's lettering strip
    for (double x : {288.0, 336.0})
        outlined(
            p,
            [&] {
                QPainterPath h;
                h.addRoundedRect(QRectF(x, 227, 12, 6), 3, 3);
                return h;
            }(),
            pal.c("red", 3), ink, 1.0);
    p.setPen(Qt::NoPen);
    p.setBrush(pal.c("grey", -1));
    p.drawRoundedRect(QRectF(292, 240, 52, 14), 2, 2);
    QFont font(art.latinFamily);
    font.setBold(true);
    font.setPixelSize(11);
    p.setBrush(pal.c("red", 7));
    const QPainterPath word = placed(textPath(font, "SODA"), 318, 251.5);
    p.drawPath(word);
    // shadow of the bottle on the crate
    p.setBrush(pal.c("red", 9));
    p.drawEllipse(QPointF(318, 218.5), 22, 2.5);
}

void drawBunting(QPainter& p, const Palette& pal)
{
    const char* ramps[] = {"red", "yellow", "sky", "shirt", "pink"};
    const int steps[] = {10, 13, 10, 9, 10};
    auto strand = [&](QPointF a, QPointF b, double sag, int seed) {
        QPainterPath rope;
        const QPointF mid = (a + b) / 2 + QPointF(0, sag);
        rope.moveTo(a);
        rope.quadTo(mid, b);
        p.setPen(QPen(pal.c("ink", 2), 1.2));
        p.setBrush(Qt::NoBrush);
        p.drawPath(rope);
        const int flags = int(std::abs(b.x() - a.x()) / 16);
        for (int i = 0; i < flags; ++i) {
            const double t0 = (i + 0.15) / flags, t1 = (i + 0.85) / flags;
            const QPointF f0 = rope.pointAtPercent(t0), f1 = rope.pointAtPercent(t1);
            QPainterPath flag;
            flag.moveTo(f0);
            flag.lineTo(f1);
            flag.lineTo((f0 + f1) / 2 + QPointF(0, 13));
            flag.closeSubpath();
            const int k = (i + seed) % 5;
            outlined(p, flag, pal.c(ramps[k], steps[k]), pal.c("ink", 1), 1.0);
        }
    };
    strand(QPointF(-4, 8), QPointF(102, 30), 24, 0);
    strand(QPointF(308, 30), QPointF(404, 8), 24, 2);
}

void drawLantern(QPainter& p, const Palette& pal, QPointF top)
{
    const QColor ink = pal.c("ink", 0);
    line(p, top + QPointF(0, -30), top, 1.2, pal.c("ink", 2));
    QPainterPath body = ellipseAt(top + QPointF(0, 14), 11, 13);
    QRadialGradient glow(top + QPointF(-3, 10), 14);
    glow.setColorAt(0, pal.c("red", 13));
    glow.setColorAt(1, pal.c("red", 8));
    p.fillRect(QRectF(top.x() - 6, top.y() - 1, 12, 4), pal.c("ink", 1));
    p.fillRect(QRectF(top.x() - 6, top.y() + 25, 12, 4), pal.c("ink", 1));
    outlined(p, body, glow, ink, 1.4);
    p.setPen(QPen(pal.c("red", 6), 0.9));
    for (double dy : {-7.0, 0.0, 7.0})
        p.drawLine(top + QPointF(-10, 14 + dy), top + QPointF(10, 14 + dy));
    p.setPen(Qt::NoPen);
    p.setBrush(pal.c("yellow", -1));
    p.drawEllipse(top + QPointF(0, 14), 5, 6);
}

void drawTimerBoard(QPainter& p, const Palette& pal)
{
    const QColor ink = pal.c("ink", 0);
    line(p, QPointF(118, 0), QPointF(118, 6), 2, pal.c("ink", 2));
    line(p, QPointF(292, 0), QPointF(292, 6), 2, pal.c("ink", 2));
    QPainterPath board;
    board.addRoundedRect(QRectF(102, 3, 206, 52), 8, 8);
    QLinearGradient fill(QPointF(0, 3), QPointF(0, 55));
    fill.setColorAt(0, pal.c("night", 5));
    fill.setColorAt(1, pal.c("night", 2));
    outlined(p, board, fill, ink, 1.6);
    p.setPen(QPen(pal.c("yellow", 9), 2));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(105.5, 6.5, 199, 45), 6, 6);
    p.setPen(Qt::NoPen);
    p.setBrush(pal.c("yellow", 12));
    for (QPointF at : {QPointF(110, 11), QPointF(300, 11), QPointF(110, 47), QPointF(300, 47)})
        p.drawEllipse(at, 1.6, 1.6);
}

// The breath badge at rest: the character's calm face breathing out a small
// puff in a light well. When the breath gets heavy the game puts the strained
// face (the same head at the same place and size) and the burst over it.
// Its name tab hangs from the bunting above the reach of the biggest burst
// (top at y 96), so the label stays readable while the burst swells.
void drawGaugeBadge(QPainter& p, const ArtSources& art)
{
    const Palette& pal = *art.palette;
    const QColor ink = pal.c("ink", 0);
    const QPointF centre(82, 151);
    outlined(p, ellipseAt(centre, 29, 29), pal.c("yellow", 11), ink, 1.6);
    QRadialGradient well(centre + QPointF(-4, -8), 30);
    well.setColorAt(0, pal.c("sky", -1));
    well.setColorAt(1, pal.c("sky", 15));
    outlined(p, ellipseAt(centre, 24, 24), well, pal.c("yellow", 5), 1.2);
    // a calm puff of breath drifting out of the mouth
    p.setPen(QPen(pal.c("sky", 8), 1.4, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(pal.c("grey", -1));
    p.drawEllipse(centre + QPointF(15.5, 3), 3.2, 2.6);
    p.drawEllipse(centre + QPointF(19.5, -2.5), 2.0, 1.7);
    Pose calm;
    calm.eyes = "closed";
    calm.brows = "relaxed";
    calm.mouth = "smile";
    p.save();
    p.translate(centre.x() + 0.5, centre.y() + 1.5);  // where the game puts the strained face
    p.scale(0.5, 0.5);
    drawHeadCloseUp(p, pal, calm);
    p.restore();
    // the name tab on two cords from the bunting rope
    p.setPen(QPen(pal.c("ink", 2), 1.2));
    p.drawLine(QPointF(68, 41), QPointF(68, 80));
    p.drawLine(QPointF(96, 44), QPointF(96, 80));
    QPainterPath tab;
    tab.addRoundedRect(QRectF(60, 78, 44, 17), 5, 5);
    outlined(p, tab, pal.c("red", 9), ink, 1.4);
    p.setPen(Qt::NoPen);
    p.setBrush(pal.c("yellow", 12));
    for (double x : {65.0, 99.0}) p.drawEllipse(QPointF(x, 82.5), 1.3, 1.3);
    QFont font(art.gothicFamily);
    font.setPixelSize(13);
    font.setBold(true);
    p.setBrush(pal.c("grey", -1));
    p.drawPath(placed(textPath(font, "いき"), 82, 91.5));
}

}  // namespace

void drawPlayBackground(QPainter& p, const ArtSources& art)
{
    const Palette& pal = *art.palette;
    drawSky(p, pal);
    drawCloud(p, pal, QPointF(44, 84), 16);
    drawCloud(p, pal, QPointF(366, 92), 18);
    drawCloud(p, pal, QPointF(250, 72), 10);
    drawHills(p, pal);
    drawCurtain(p, pal);
    drawStage(p, pal);
    drawBunting(p, pal);
    drawLantern(p, pal, QPointF(26, 44));
    drawLantern(p, pal, QPointF(374, 44));
    drawTimerBoard(p, pal);
    drawGaugeBadge(p, art);
    drawCrate(p, art);
}

}  // namespace atlasgen
