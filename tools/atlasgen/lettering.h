#pragma once
// Outlined cartoon lettering made from font outlines: a thick ink rim, an
// optional drop shadow and a gradient fill, all inside the glyph's own rim.

#include <QBrush>
#include <QColor>
#include <QFont>
#include <QPainter>
#include <QPainterPath>
#include <QRectF>
#include <QString>
#include <QTransform>

namespace atlasgen {

QPainterPath textPath(const QFont& font, const QString& text);

// `path` moved so its bounding box is centred horizontally on `centreX` and
// its baseline-independent bottom sits at `bottom`.
QPainterPath placed(const QPainterPath& path, double centreX, double bottom);
// `path` scaled to fit `box` (keeping its proportions) and centred in it.
QPainterPath fitted(const QPainterPath& path, const QRectF& box);
// The transform that does that to anything whose bounding box is `bounds`.
QTransform fitting(const QRectF& bounds, const QRectF& box);

struct LetterStyle {
    QBrush fill;
    QColor ink;
    double inkWidth = 3;  // visible rim outside the glyph
    QColor shadow;        // invalid: none
    QPointF shadowOffset{0, 2};
    QColor outerRim;  // invalid: none; a second rim around the ink
    double outerWidth = 2;
};

void drawLetters(QPainter& p, const QPainterPath& path, const LetterStyle& style);

}  // namespace atlasgen
