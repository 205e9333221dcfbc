#include "colour_ops.h"

#include <algorithm>
#include <cmath>

namespace atlasgen {
namespace {

// 4 x 4 ordered-dither thresholds; small amplitude so flat colours taken from
// the palette stay flat and only in-between shades are mixed.
constexpr int kBayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
constexpr double kDitherAmplitude = 10.0;

}  // namespace

uint32_t unpremultiplied(QRgb p)
{
    const int a = qAlpha(p);
    if (a == 0) return 0;
    auto ch = [a](int v) { return uint32_t(std::min(255, (v * 255 + a / 2) / a)); };
    return (ch(qRed(p)) << 16) | (ch(qGreen(p)) << 8) | ch(qBlue(p));
}

uint32_t dithered(uint32_t rgb, int x, int y)
{
    const double offset = ((kBayer[y & 3][x & 3] + 0.5) / 16.0 - 0.5) * kDitherAmplitude;
    auto ch = [offset](uint32_t v) {
        return uint32_t(std::clamp(int(std::lround(v + offset)), 0, 255));
    };
    return (ch((rgb >> 16) & 0xFF) << 16) | (ch((rgb >> 8) & 0xFF) << 8) | ch(rgb & 0xFF);
}

}  // namespace atlasgen
