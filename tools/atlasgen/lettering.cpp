/*
 * Turns text into painter paths, positions or scales them, and paints them as layered cartoon
 * lettering. A path from textPath is moved by placed or by a fitting transform, then passed to
 * drawLetters. drawLetters paints the rims back to front and fills the glyphs last, on top.
 */
#include "lettering.h"

namespace atlasgen {

QPainterPath textPath(const QFont& font, const QString& text)
{
    QPainterPath path;
    path.addText(0, 0, font, text);
    // simplified merges overlapping glyph outlines into one outline, so the rims and fill show no
    // seams where letters touch.
    return path.simplified();
}

QPainterPath placed(const QPainterPath& path, double centreX, double bottom)
{
    const QRectF box = path.boundingRect();
    return path.translated(centreX - box.center().x(), bottom - box.bottom());
}

QPainterPath fitted(const QPainterPath& path, const QRectF& box)
{
    return fitting(path.boundingRect(), box).map(path);
}

QTransform fitting(const QRectF& bounds, const QRectF& box)
{
    // The smaller of the two ratios keeps the whole path inside the box; for example 200 x 50
    // bounds in a 100 x 40 box give s = 0.5.
    const double s = std::min(box.width() / bounds.width(), box.height() / bounds.height());
    QTransform t;
    t.translate(box.center().x(), box.center().y());
    t.scale(s, s);
    t.translate(-bounds.center().x(), -bounds.center().y());
    return t;
}

void drawLetters(QPainter& p, const QPainterPath& path, const LetterStyle& style)
{
    auto rim = [&](const QPainterPath& shape, QColor colour, double width) {
        // A pen of twice the width, with a brush of the same colour, leaves `width` of colour
        // outside the glyph edge; the final pen-less fill covers the inner half.
        p.setPen(QPen(colour, 2 * width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(colour);
        p.drawPath(shape);
    };
    if (style.outerRim.isValid()) rim(path, style.outerRim, style.inkWidth + style.outerWidth);
    if (style.shadow.isValid())
        rim(path.translated(style.shadowOffset), style.shadow, style.inkWidth);
    rim(path, style.ink, style.inkWidth);
    p.setPen(Qt::NoPen);
    p.setBrush(style.fill);
    p.drawPath(path);
}

}  // namespace atlasgen
