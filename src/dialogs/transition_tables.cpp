/*
 * Computes the transition's figures in one pass: first the capture square and the target's offset
 * in it, then the turning quads and the growing rectangles from those values.
 */
#include "dialogs/transition_tables.h"

#include <cmath>

namespace {

// Truncation toward zero.
int toInt(double value) { return static_cast<int>(value); }

void buildSpinQuads(MgTransitionTables& t, int S, int W15, int H15)
{
    const int r = S / 2;
    const double a = -(W15 / 2);
    const double b = H15 / 2;
    // For a 200 x 100 target: a = -150 and b = 75, so A = 153 and the corners start at 153, 27,
    // -27 and -153 degrees. Each quad turns 11 degrees further back, and c climbs from -150 by
    // about 3.33 per quad toward the centre r.
    const int A = toInt(std::atan2(b, a) * 57.29577951308232);
    t.cornerAngles = {A, 180 - A, A - 180, -A};
    const double k = b / a;
    const double d = a * 0.022222222222222223;
    double c = a;
    for (int q = 0; q < MgTransitionTables::kQuadCount; ++q) {
        const double h = k * c;
        for (int corner = 0; corner < 4; ++corner) {
            const double theta = (t.cornerAngles[corner] - 11 * q) * 0.017453292519943295;
            t.spinQuads[q][corner] = {toInt(r - c * std::cos(theta)),
                                      toInt(r - h * std::sin(theta))};
        }
        c -= d;
    }
}

void buildGrowRects(MgTransitionTables& t, int W, int H)
{
    const int rx = t.targetInSquare.left;
    const int ry = t.targetInSquare.top;
    const double dx = W * 0.03125;
    const double dy = H * 0.03125;
    double u = dx;
    double v = dy;
    // For the same target, dx = 6.25 and dy = 3.125, so the first rectangle is 146, 148 to 152,
    // 151 in the square. The last one is set to the target itself.
    for (int g = 0; g < MgTransitionTables::kRectCount - 1; ++g) {
        const int left = toInt((W - u) * 0.5 + rx);
        const int top = toInt((H - v) * 0.5 + ry);
        t.growRects[g] = {left, top, toInt(left + u), toInt(top + v)};
        u += dx;
        v += dy;
    }
    t.growRects[MgTransitionTables::kRectCount - 1] = t.targetInSquare;
}

}  // namespace

MgTransitionTables mgTransitionTables(const MgEdges& target)
{
    MgTransitionTables t;
    const int W = target.width();
    const int H = target.height();
    const int W15 = toInt(W * 1.5);
    const int H15 = toInt(H * 1.5);
    // For 200 x 100, S = 300: the square starts 50 left of and 100 above the target, and
    // targetInSquare is 50, 100 to 250, 200.
    const int S = W15 > H15 ? W15 : H15;
    const int X0 = target.left - (S - W) / 2;
    const int Y0 = target.top - (S - H) / 2;
    t.capture = {X0, Y0, X0 + S, Y0 + S};
    const int rx = (S - W) / 2;
    const int ry = (S - H) / 2;
    t.targetInSquare = {rx, ry, rx + W, ry + H};
    buildSpinQuads(t, S, W15, H15);
    buildGrowRects(t, W, H);
    return t;
}

uint32_t mgTransitionFrameMs(int frame)
{
    if (frame < kMgSpinFrames) return 8;
    const int g = frame - kMgSpinFrames;
    // Grow frame g takes 22 ms at g 0, 21 at g 1 and 17 at g 7, then 5 ms from g 8 on.
    if (g > 7.4) return 5;
    return static_cast<uint32_t>(toInt((4.5 - g * 0.13513513513513511) * 5));
}
