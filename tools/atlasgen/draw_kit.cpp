/*
 * Drawing primitives shared by the atlas pictures, built on QPainter and QPainterPath. The shape
 * helpers (ellipseAt, rectPath, polygon, jaggedStar) only build paths, while outlined, limb, line,
 * gloss, sunRays and sunburst paint straight onto the given painter and leave their pen and brush
 * set on it. sunburst relies on sunRays drawing with whatever brush is current, so it sets the ray
 * gradient first. bubbles and jaggedStar take their scatter from Rng, so the same seed always
 * gives the same shapes.
 */
#include "draw_kit.h"

#include <QPainterPathStroker>

#include <cmath>
#include <numbers>

namespace atlasgen {

QImage blankCanvas(int width, int height)
{
    // A new QImage's pixels are not initialised, so the fill is needed before anything is painted
    // or blended onto it.
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

void setupPainter(QPainter& p)
{
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    p.setRenderHint(QPainter::SmoothPixmapTransform, true);
}

void outlined(QPainter& p, const QPainterPath& shape, const QBrush& fill, QColor ink,
              double inkWidth)
{
    // The pen and brush stay set on the painter after the call; later drawing that wants no
    // outline has to reset them.
    p.setPen(QPen(ink, inkWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(fill);
    p.drawPath(shape);
}

void limb(QPainter& p, const std::vector<QPointF>& points, double width, QColor fill, QColor ink,
          double inkWidth)
{
    // The ink stroke is drawn first and is 2 * inkWidth wider than the fill stroke drawn over it,
    // so inkWidth of ink shows on each side; for example width 6 and ink 1.6 give a 9.2-wide ink
    // stroke under a 6-wide fill.
    QPainterPath path(points.front());
    for (size_t i = 1; i < points.size(); ++i) path.lineTo(points[i]);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(ink, width + 2 * inkWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(path);
    p.setPen(QPen(fill, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(path);
}

void line(QPainter& p, QPointF a, QPointF b, double width, QColor colour)
{
    p.setPen(QPen(colour, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawLine(a, b);
}

QPointF rotated(QPointF v, double degrees)
{
    // This is the standard rotation matrix; because screen y grows down, a positive angle turns
    // the vector clockwise on screen.
    const double r = degrees * std::numbers::pi / 180.0;
    const double c = std::cos(r), s = std::sin(r);
    return {v.x() * c - v.y() * s, v.x() * s + v.y() * c};
}

QPointF unit(double degrees)
{
    const double r = degrees * std::numbers::pi / 180.0;
    // The sine is negated so that 90 degrees points up on a y-down screen.
    return {std::cos(r), -std::sin(r)};
}

QPainterPath ellipseAt(QPointF centre, double rx, double ry)
{
    QPainterPath path;
    path.addEllipse(centre, rx, ry);
    return path;
}

QLinearGradient verticalGradient(double top, double bottom,
                                 std::initializer_list<std::pair<double, QColor>> stops)
{
    QLinearGradient gradient(QPointF(0, top), QPointF(0, bottom));
    for (const auto& [at, colour] : stops) gradient.setColorAt(at, colour);
    return gradient;
}

void gloss(QPainter& p, const QPainterPath& shape, const QPainterPath& highlight, int alpha)
{
    // save and restore keep the clip, pen and brush from leaking into later drawing.
    p.save();
    p.setClipPath(shape);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, alpha));
    p.drawPath(highlight);
    p.restore();
}

QPainterPath rectPath(const QRectF& rect, double radius)
{
    QPainterPath path;
    if (radius > 0)
        path.addRoundedRect(rect, radius, radius);
    else
        path.addRect(rect);
    return path;
}

QPainterPath polygon(std::initializer_list<QPointF> points)
{
    QPainterPath path;
    for (const QPointF& point : points) {
        if (path.elementCount() == 0)
            path.moveTo(point);
        else
            path.lineTo(point);
    }
    path.closeSubpath();
    return path;
}

void sunRays(QPainter& p, QPointF centre, double length, int count, double firstAngle)
{
    p.setPen(Qt::NoPen);
    for (int i = 0; i < count; ++i) {
        // Each ray is a triangle from the centre spanning half a period; for example with count 12
        // the rays start every 30 degrees and each is 15 degrees wide, with equal gaps between
        // them.
        const double a = 360.0 * i / count + firstAngle;
        QPainterPath ray;
        ray.moveTo(centre);
        ray.lineTo(centre + unit(a) * length);
        ray.lineTo(centre + unit(a + 360.0 / count / 2) * length);
        ray.closeSubpath();
        p.drawPath(ray);
    }
}

void sunburst(QPainter& p, const QRect& area, QPointF centre, double radius, double rayLength,
              int rays, double firstAngle, const BurstColours& colours)
{
    QRadialGradient base(centre, radius);
    base.setColorAt(0, colours.baseInner);
    base.setColorAt(0.5, colours.baseMiddle);
    base.setColorAt(1, colours.baseOuter);
    // Outside `radius` the gradient pads with its outer colour, so the whole of `area` gets
    // filled.
    p.fillRect(area, base);
    QRadialGradient light(centre, radius);
    light.setColorAt(0, colours.rayInner);
    light.setColorAt(0.5, colours.rayMiddle);
    light.setColorAt(1, colours.rayOuter);
    p.setBrush(light);
    sunRays(p, centre, rayLength, rays, firstAngle);
}

void bubbles(QPainter& p, uint64_t seed, int count, const QRectF& area, double rMin, double rMax,
             QColor colour, double width)
{
    Rng rng(seed);
    // Each bubble takes three draws, in the order x, y, radius, so changing `count` keeps the
    // earlier bubbles where they were.
    for (int i = 0; i < count; ++i) {
        const QPointF at(rng.range(area.left(), area.right()),
                         rng.range(area.top(), area.bottom()));
        const double r = rng.range(rMin, rMax);
        outlined(p, ellipseAt(at, r, r), Qt::NoBrush, colour, width);
    }
}

QPainterPath jaggedStar(QPointF centre, double rxOuter, double ryOuter, double innerRatio,
                        int points, double rotation, Rng* rng, double jitter)
{
    QPainterPath path;
    for (int i = 0; i < 2 * points; ++i) {
        // There are 2 * points corners, alternating outer tip and inner notch, each 180 / points
        // degrees apart; for example 13 points give 26 corners about 13.8 degrees apart.
        const double angle = rotation + 180.0 * i / points;
        double scale = (i % 2 == 0) ? 1.0 : innerRatio;
        // The jitter only shrinks a radius, by up to the `jitter` fraction, so no spike reaches
        // past rxOuter or ryOuter; a null rng gives a regular star.
        if (rng) scale *= 1.0 - jitter * rng->uniform();
        const QPointF u = unit(angle);
        const QPointF pt(centre.x() + u.x() * rxOuter * scale,
                         centre.y() + u.y() * ryOuter * scale);
        if (i == 0)
            path.moveTo(pt);
        else
            path.lineTo(pt);
    }
    path.closeSubpath();
    return path;
}

double Rng::uniform()
{
    // This steps the 64-bit LCG, and the top 53 bits of the state, divided by 2^53, give a double
    // in [0, 1).
    state_ = state_ * 6364136223846793005ull + 1442695040888963407ull;
    return double(state_ >> 11) / double(1ull << 53);
}

}  // namespace atlasgen
