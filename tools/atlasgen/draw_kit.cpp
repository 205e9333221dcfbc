#include "draw_kit.h"

#include <QPainterPathStroker>

#include <cmath>
#include <numbers>

namespace atlasgen {

QImage blankCanvas(int width, int height)
{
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

void outlined(QPainter& p, const QPainterPath& shape, const QBrush& fill, QColor ink, double inkWidth)
{
    p.setPen(QPen(ink, inkWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(fill);
    p.drawPath(shape);
}

void limb(QPainter& p, const std::vector<QPointF>& points, double width, QColor fill, QColor ink,
          double inkWidth)
{
    QPainterPath path(points.front());
    for (size_t i = 1; i < points.size(); ++i)
        path.lineTo(points[i]);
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
    const double r = degrees * std::numbers::pi / 180.0;
    const double c = std::cos(r), s = std::sin(r);
    return {v.x() * c - v.y() * s, v.x() * s + v.y() * c};
}

QPointF unit(double degrees)
{
    const double r = degrees * std::numbers::pi / 180.0;
    return {std::cos(r), -std::sin(r)};
}

QPainterPath ellipseAt(QPointF centre, double rx, double ry)
{
    QPainterPath path;
    path.addEllipse(centre, rx, ry);
    return path;
}

QPainterPath jaggedStar(QPointF centre, double rxOuter, double ryOuter, double innerRatio, int points,
                        double rotation, Rng* rng, double jitter)
{
    QPainterPath path;
    for (int i = 0; i < 2 * points; ++i) {
        const double angle = rotation + 180.0 * i / points;
        double scale = (i % 2 == 0) ? 1.0 : innerRatio;
        if (rng)
            scale *= 1.0 - jitter * rng->uniform();
        const QPointF u = unit(angle);
        const QPointF pt(centre.x() + u.x() * rxOuter * scale, centre.y() + u.y() * ryOuter * scale);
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
    state_ = state_ * 6364136223846793005ull + 1442695040888963407ull;
    return double(state_ >> 11) / double(1ull << 53);
}

}  // namespace atlasgen
