// The bar's button pictures (24 x 24): one glyph each, drawn like the game's
// sprites (flat fills in a dark ink line, a gloss on top) and toned for the
// states: bright when idle, darker under the pointer and while pushed, grey
// when disabled.

#include "ui_pictures.h"

#include "draw_kit.h"
#include "lettering.h"
#include "palette.h"

#include <QPainterPathStroker>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace uigen {
namespace {

using atlasgen::outlined;
using atlasgen::Palette;

constexpr double kInk = 1.3;

// Light at the top, dark at the bottom: the lighting of every glyph.
QLinearGradient twoTone(double top, double bottom, QColor light, QColor dark)
{
    return atlasgen::verticalGradient(top, bottom, {{0, light}, {1, dark}});
}

void drawStart(QPainter& p, const Palette& pal)
{
    const QPainterPath tri = atlasgen::polygon({{6.5, 3.5}, {21, 12}, {6.5, 20.5}});
    outlined(p, tri, twoTone(3, 21, pal.c("green", 12), pal.c("green", 6)), pal.c("ink", 0),
             kInk + 0.4);
    atlasgen::gloss(p, tri, atlasgen::ellipseAt(QPointF(8, 7), 3.5, 4), 110);
}

void drawStop(QPainter& p, const Palette& pal)
{
    for (double x : {5.5, 13.5}) {
        QPainterPath bar;
        bar.addRoundedRect(QRectF(x, 4, 5.5, 16), 1.6, 1.6);
        outlined(p, bar, twoTone(4, 20, pal.c("sky", 15), pal.c("sky", 2)), pal.c("ink", 0), kInk);
        atlasgen::gloss(p, bar, atlasgen::ellipseAt(QPointF(x + 1.25, 7.5), 1.75, 4.5), 120);
    }
}

// A ring arrow turning clockwise: the ring opens at the upper right and the
// head sits at the top, pointing into the opening.
void drawReset(QPainter& p, const Palette& pal)
{
    const QPointF c(11.5, 12.8);
    const double r = 6.6;
    const double start = 88;  // degrees, counter-clockwise from the right
    const QRectF circle(c.x() - r, c.y() - r, 2 * r, 2 * r);
    QPainterPath arc;
    arc.arcMoveTo(circle, start);
    arc.arcTo(circle, start, 282);
    QPainterPathStroker stroker;
    stroker.setWidth(3.4);
    stroker.setCapStyle(Qt::FlatCap);
    QPainterPath ring = stroker.createStroke(arc);
    const double a = start * std::numbers::pi / 180;
    const QPointF tip = c + QPointF(r * std::cos(a), -r * std::sin(a));
    const QPointF along(std::sin(a), std::cos(a));  // the clockwise direction
    const QPointF across(-along.y(), along.x());
    const QPainterPath head = atlasgen::polygon(
        {tip + along * 5.2, tip - along * 0.4 + across * 4.6, tip - along * 0.4 - across * 4.6});
    ring = ring.united(head).simplified();
    outlined(p, ring, twoTone(4, 21, pal.c("drink", 13), pal.c("drink", 5)), pal.c("ink", 0), kInk);
    atlasgen::gloss(p, ring, atlasgen::ellipseAt(QPointF(7, 8), 4, 3), 90);
}

void drawTrophy(QPainter& p, const Palette& pal)
{
    const QColor ink = pal.c("ink", 0);
    // handles behind the cup: two rings, open towards it
    QPainterPath handles;
    handles.addEllipse(QPointF(6.0, 8.5), 3.4, 3.6);
    handles.addEllipse(QPointF(18.0, 8.5), 3.4, 3.6);
    QPainterPathStroker stroker;
    stroker.setWidth(2.0);
    outlined(p, stroker.createStroke(handles).simplified(), pal.c("yellow", 10), ink, 1.0);
    QPainterPath cup;
    cup.moveTo(5.5, 3.5);
    cup.lineTo(18.5, 3.5);
    cup.cubicTo(18.5, 11.5, 16, 14.5, 12, 14.5);
    cup.cubicTo(8, 14.5, 5.5, 11.5, 5.5, 3.5);
    cup.closeSubpath();
    QPainterPath stem;
    stem.addRect(QRectF(10.5, 14, 3, 3.5));
    QPainterPath base;
    base.addRoundedRect(QRectF(6.5, 17.5, 11, 3.5), 1, 1);
    outlined(p, stem, pal.c("yellow", 7), ink, 1.0);
    outlined(p, base, twoTone(17, 21, pal.c("wood", 7), pal.c("wood", 3)), ink, kInk);
    outlined(p, cup, twoTone(3, 15, pal.c("yellow", 14), pal.c("yellow", 6)), ink, kInk);
    // a bright band down the cup's left side
    atlasgen::gloss(p, cup, atlasgen::rectPath(QRectF(7.6, 3, 2.2, 9), 1), 150);
}

// A round badge, lit from above: the ground of the help and version glyphs.
void badgeDisc(QPainter& p, const Palette& pal, const char* ramp)
{
    QPainterPath disc = atlasgen::ellipseAt(QPointF(12, 12), 9.3, 9.3);
    outlined(p, disc, twoTone(3, 21, pal.c(ramp, -8), pal.c(ramp, 1)), pal.c("ink", 0), kInk);
    atlasgen::gloss(p, disc, atlasgen::ellipseAt(QPointF(12, 7.1), 8, 4.5), 55);
}

// The question mark of help: white on the badge with a dark drop shadow.
void drawHelp(QPainter& p, const DrawContext& ctx)
{
    const Palette& pal = ctx.pal;
    badgeDisc(p, pal, "pink");
    QFont font(ctx.fonts.latin);
    font.setPixelSize(40);
    const QPainterPath glyph =
        atlasgen::fitted(atlasgen::textPath(font, "?"), QRectF(4, 5.95, 16, 12.5));
    p.setPen(Qt::NoPen);
    p.setBrush(pal.c("pink", 0));
    p.drawPath(glyph.translated(0.7, 0.9));
    // a thin rim of the face colour fattens the strokes to read at 24 px
    p.setPen(QPen(pal.c("grey", -1), 0.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(pal.c("grey", -1));
    p.drawPath(glyph);
}

// The "i" of information, built on whole pixels so its thin stem stays white.
void drawInfo(QPainter& p, const Palette& pal)
{
    badgeDisc(p, pal, "sky");
    QPainterPath glyph;
    glyph.addEllipse(QPointF(11.5, 6.8), 1.9, 1.9);
    glyph.addRect(QRectF(10, 10, 3, 8));
    glyph.addRect(QRectF(9, 10, 1, 1.5));
    p.setPen(Qt::NoPen);
    p.setBrush(pal.c("sky", 0));
    p.drawPath(glyph.translated(0.8, 0.8));
    p.setBrush(pal.c("grey", -1));
    p.drawPath(glyph);
}

// An open door with an arrow leaving through it.
void drawExit(QPainter& p, const Palette& pal)
{
    const QColor ink = pal.c("ink", 0);
    QPainterPath frame;
    frame.addRect(QRectF(4.5, 3.5, 11, 17));
    outlined(p, frame, pal.c("night", 2), ink, kInk);
    // the door swung open towards the viewer
    const QPainterPath leaf =
        atlasgen::polygon({{4.5, 3.5}, {10.5, 5.5}, {10.5, 22.5}, {4.5, 20.5}});
    outlined(p, leaf, twoTone(4, 22, pal.c("wood", 9), pal.c("wood", 4)), ink, kInk);
    p.setPen(Qt::NoPen);
    p.setBrush(pal.c("yellow", 12));
    p.drawEllipse(QPointF(9.0, 13.5), 0.9, 0.9);
    const QPainterPath arrow = atlasgen::polygon({{11.5, 10.5},
                                                  {16.5, 10.5},
                                                  {16.5, 7.0},
                                                  {22.3, 12.5},
                                                  {16.5, 18.0},
                                                  {16.5, 14.5},
                                                  {11.5, 14.5}});
    outlined(p, arrow, twoTone(7, 18, pal.c("red", 13), pal.c("red", 6)), ink, kInk);
}

// State tones, applied to the drawn glyph so every state keeps its shape.
void tone(QImage& image, ButtonTone t)
{
    if (t == ButtonTone::Bright) return;
    for (int y = 0; y < image.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const QRgb px = row[x];
            const int a = qAlpha(px);
            if (a == 0) continue;
            int r = qRed(px), g = qGreen(px), b = qBlue(px);  // premultiplied
            if (t == ButtonTone::Dark) {
                r = r * 200 / 256, g = g * 200 / 256, b = b * 200 / 256;
            } else {
                // unpremultiplied grey = 120 + luminance * 110 / 255: the shape
                // stays, the colour goes, the contrast drops
                const int lum = (r * 77 + g * 151 + b * 28) / 256;
                const int grey = (120 * a + lum * 110) / 255;
                r = g = b = grey;
            }
            row[x] = qRgba(r, g, b, a);
        }
    }
}

}  // namespace

void drawButton(QPainter& p, const DrawContext& ctx, ButtonGlyph glyph, ButtonTone t)
{
    QImage art = atlasgen::blankCanvas(24, 24);
    QPainter q(&art);
    atlasgen::setupPainter(q);
    switch (glyph) {
    case ButtonGlyph::Start: drawStart(q, ctx.pal); break;
    case ButtonGlyph::Stop: drawStop(q, ctx.pal); break;
    case ButtonGlyph::Reset: drawReset(q, ctx.pal); break;
    case ButtonGlyph::HighScores: drawTrophy(q, ctx.pal); break;
    case ButtonGlyph::Help: drawHelp(q, ctx); break;
    case ButtonGlyph::Version: drawInfo(q, ctx.pal); break;
    case ButtonGlyph::Exit: drawExit(q, ctx.pal); break;
    }
    q.end();
    tone(art, t);
    p.drawImage(0, 0, art);
}

}  // namespace uigen
