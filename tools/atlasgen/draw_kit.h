#pragma once
// Small drawing helpers shared by every picture of the atlas: outlined
// shapes in the cartoon style (a flat fill inside a dark ink line), limbs as
// round-capped strokes, and a seeded random source so scattered details
// (droplets, sparkles, clouds) come out the same on every run.

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPointF>

#include <cstdint>
#include <initializer_list>
#include <utility>
#include <vector>

namespace atlasgen {

constexpr double kInkWidth = 1.6;

// A transparent premultiplied canvas of the given size and a painter on it
// with anti-aliasing on: edges blend only with the shape's own colours, the
// atlas placement then drops the weakly covered rim.
QImage blankCanvas(int width, int height);
void setupPainter(QPainter& p);

void outlined(QPainter& p, const QPainterPath& shape, const QBrush& fill, QColor ink,
              double inkWidth = kInkWidth);
void limb(QPainter& p, const std::vector<QPointF>& points, double width, QColor fill, QColor ink,
          double inkWidth = kInkWidth);
void line(QPainter& p, QPointF a, QPointF b, double width, QColor colour);

QPointF rotated(QPointF v, double degrees);
QPointF unit(double degrees);  // 0 = right, 90 = up (screen y grows down)
QPainterPath ellipseAt(QPointF centre, double rx, double ry);
// A top-to-bottom gradient from y `top` to y `bottom` with (position, colour)
// stops, position 0 at the top.
QLinearGradient verticalGradient(double top, double bottom,
                                 std::initializer_list<std::pair<double, QColor>> stops);
// `highlight` filled in white of the given opacity where it lies inside
// `shape`: the glossy spot of a round or shiny thing.
void gloss(QPainter& p, const QPainterPath& shape, const QPainterPath& highlight, int alpha);
QPainterPath rectPath(const QRectF& rect, double radius = 0);
// A closed outline through `points` in order.
QPainterPath polygon(std::initializer_list<QPointF> points);
// `count` rays of a sunburst from `centre`, each half a period wide and
// `length` long, the first starting at `firstAngle` degrees; drawn with the
// painter's brush and no pen.
void sunRays(QPainter& p, QPointF centre, double length, int count, double firstAngle);

// A sunburst: `area` filled with a radial gradient of the base colours round
// `centre` (inner, middle, outer at `radius`), then rays in the ray colours.
struct BurstColours {
    QColor baseInner, baseMiddle, baseOuter;
    QColor rayInner, rayMiddle, rayOuter;
};
void sunburst(QPainter& p, const QRect& area, QPointF centre, double radius, double rayLength,
              int rays, double firstAngle, const BurstColours& colours);

// `count` bubble rings of radius rMin..rMax scattered over `area` with the
// seeded source: the same rings on every run.
void bubbles(QPainter& p, uint64_t seed, int count, const QRectF& area, double rMin, double rMax,
             QColor colour, double width);

// A burst / star outline with `points` spikes, radii jittered by `rng`.
class Rng;
QPainterPath jaggedStar(QPointF centre, double rxOuter, double ryOuter, double innerRatio,
                        int points, double rotation, Rng* rng, double jitter);

// Deterministic pseudo-random numbers (a 64-bit LCG).
class Rng {
public:
    explicit Rng(uint64_t seed) : state_(seed * 6364136223846793005ull + 1442695040888963407ull) {}
    double uniform();  // [0, 1)
    double range(double lo, double hi) { return lo + (hi - lo) * uniform(); }

private:
    uint64_t state_;
};

}  // namespace atlasgen
