#include "atlas_image.h"

#include "palette.h"

#include <cstdio>
#include <cstdlib>

namespace atlasgen {
namespace {

// 4 x 4 ordered-dither thresholds; small amplitude so flat colours taken from
// the palette stay flat and only in-between shades are mixed.
constexpr int kBayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
constexpr double kDitherAmplitude = 10.0;

uint32_t unpremultiplied(QRgb p)
{
    const int a = qAlpha(p);
    if (a == 0)
        return 0;
    auto ch = [a](int v) { return uint32_t(std::min(255, (v * 255 + a / 2) / a)); };
    return (ch(qRed(p)) << 16) | (ch(qGreen(p)) << 8) | ch(qBlue(p));
}

uint32_t dithered(uint32_t rgb, int x, int y)
{
    const double offset = ((kBayer[y & 3][x & 3] + 0.5) / 16.0 - 0.5) * kDitherAmplitude;
    auto ch = [offset](uint32_t v) { return uint32_t(std::clamp(int(std::lround(v + offset)), 0, 255)); };
    return (ch((rgb >> 16) & 0xFF) << 16) | (ch((rgb >> 8) & 0xFF) << 8) | ch(rgb & 0xFF);
}

}  // namespace

std::vector<Region> atlasRegions()
{
    std::vector<Region> regions;
    for (const klAtlas::Region& r : klAtlas::kRegions)
        regions.push_back({QString::fromLatin1(r.name), toQRect(r.rect), r.opaque});
    return regions;
}

const Region& regionNamed(const QString& name)
{
    static const std::vector<Region> regions = atlasRegions();
    for (const Region& r : regions)
        if (r.name == name)
            return r;
    std::fprintf(stderr, "atlasgen: no region named %s\n", qPrintable(name));
    std::abort();
}

void AtlasImage::place(const Region& region, const QImage& art, Palette& palette, bool dither)
{
    const QImage src = art.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < region.rect.height(); ++y) {
        for (int x = 0; x < region.rect.width(); ++x) {
            const QRgb p = src.pixel(x, y);
            int index = kTransparentIndex;
            if (region.opaque || qAlpha(p) >= 128) {
                uint32_t rgb = unpremultiplied(p);
                if (dither)
                    rgb = dithered(rgb, x, y);
                index = palette.nearest(rgb);
            }
            pixels_[size_t(region.rect.y() + y) * kAtlasWidth + region.rect.x() + x] = uint8_t(index);
        }
    }
}

QImage AtlasImage::toImage(const Palette& palette) const
{
    QImage image(kAtlasWidth, kAtlasHeight, QImage::Format_ARGB32);
    for (int y = 0; y < kAtlasHeight; ++y)
        for (int x = 0; x < kAtlasWidth; ++x) {
            const int i = at(x, y);
            image.setPixel(x, y, i == kTransparentIndex ? 0u : (0xFF000000u | palette.table()[i]));
        }
    return image;
}

}  // namespace atlasgen
