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

// A burst / star outline with `points` spikes, radii jittered by `rng`.
class Rng;
QPainterPath jaggedStar(QPointF centre, double rxOuter, double ryOuter, double innerRatio,
                        int points, double rotation, Rng* rng, double jitter);

// Deterministic pseudo-random numbers (a 64-bit LCG).
class Rng {
public:
    explicit Rng(uint64_t seed) : state_(seed * 6364136223846793005ull + 1442695040888963407ull) {}
    double uniform();                       // [0, 1)
    double range(double lo, double hi) { return lo + (hi - lo) * uniform(); }

private:
    uint64_t state_;
};

}  // namespace atlasgen
