// The breath warning: the character's strained face in front of a jagged
// burst that flashes yellow and red and swells with the pressure.

#include "art.h"
#include "character.h"
#include "draw_kit.h"
#include "palette.h"

namespace atlasgen {

void drawBurst(QPainter& p, const Palette& pal, bool red)
{
    const QPointF centre(37.5, 30);
    // the red frame turns its spikes half a step so the flashing also jitters
    Rng rng(red ? 31 : 17);
    const QPainterPath outer = jaggedStar(centre, 35.5, 28, 0.62, 13, red ? 7 : 0, &rng, 0.16);
    const QPainterPath inner = jaggedStar(centre, 26, 20, 0.7, 13, red ? 14 : 7, &rng, 0.12);
    QRadialGradient fill(centre, 36);
    if (red) {
        fill.setColorAt(0, pal.c("yellow", 14));
        fill.setColorAt(0.45, pal.c("red", 11));
        fill.setColorAt(1, pal.c("red", 8));
        outlined(p, outer, fill, pal.c("red", 1), 1.8);
        outlined(p, inner, pal.c("drink", 12), pal.c("red", 7), 1.0);
    } else {
        fill.setColorAt(0, pal.c("yellow", -1));
        fill.setColorAt(0.5, pal.c("yellow", 14));
        fill.setColorAt(1, pal.c("yellow", 10));
        outlined(p, outer, fill, pal.c("drink", 3), 1.8);
        outlined(p, inner, pal.c("yellow", 16), pal.c("drink", 8), 1.0);
    }
}

void drawGaugeFace(QPainter& p, const ArtSources& art)
{
    Pose strained;
    strained.eyes = "squeeze";
    strained.brows = "worried";
    strained.mouth = "puff";
    strained.flush = 1;
    strained.sweat = 1;
    p.translate(20.5, 17.5);
    p.scale(0.5, 0.5);
    drawHeadCloseUp(p, *art.palette, strained);
}

void drawPointer(QPainter& p, const Palette& pal, bool pressed)
{
    // The hot spot is the top-left pixel: the game puts the sprite's corner at
    // the mouse position.
    QPainterPath arrow;
    arrow.moveTo(1, 1);
    arrow.lineTo(1, 13);
    arrow.lineTo(4.2, 10.2);
    arrow.lineTo(6.8, 15);
    arrow.lineTo(9.2, 13.8);
    arrow.lineTo(6.8, 9.2);
    arrow.lineTo(11, 9);
    arrow.closeSubpath();
    if (pressed) {
        QTransform squash;
        squash.translate(1, 1);
        squash.scale(0.86, 0.86);
        squash.translate(-0.4, -0.4);
        arrow = squash.map(arrow);
        outlined(p, arrow, pal.c("yellow", 13), pal.c("ink", 0), 1.4);
        p.setPen(QPen(pal.c("drink", 8), 1.2, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(11, 3), QPointF(13.5, 1.5));
        p.drawLine(QPointF(12, 6), QPointF(14.8, 6));
        p.drawLine(QPointF(4.5, 1), QPointF(5.5, -1));
    } else {
        outlined(p, arrow, pal.c("grey", -1), pal.c("ink", 0), 1.4);
    }
}

}  // namespace atlasgen
