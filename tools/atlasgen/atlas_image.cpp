/*
 * Builds the generator's list of atlas regions from the game's layout table and fills a buffer of
 * palette indices one region at a time. regionNamed searches a list built once, on its first call,
 * and aborts the program when the name is absent. place turns each drawn picture into indices at
 * its region's rectangle, and toImage turns the finished buffer back into colours.
 */
#include "atlas_image.h"

#include "colour_ops.h"
#include "palette.h"

#include <cstdio>
#include <cstdlib>

namespace atlasgen {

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
        if (r.name == name) return r;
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
            // A sprite pixel with alpha below 128 keeps kTransparentIndex, while an opaque region
            // quantises every pixel whatever its alpha.
            if (region.opaque || qAlpha(p) >= 128) {
                uint32_t rgb = unpremultiplied(p);
                if (dither) rgb = dithered(rgb, x, y);
                index = palette.nearest(rgb);
            }
            // The region's pixel is placed in the whole atlas, row by row: for a region at (10,
            // 20), pixel (3, 4) lands at 24 * kAtlasWidth + 13.
            pixels_[size_t(region.rect.y() + y) * kAtlasWidth + region.rect.x() + x] =
                uint8_t(index);
        }
    }
}

QImage AtlasImage::toImage(const Palette& palette) const
{
    QImage image(kAtlasWidth, kAtlasHeight, QImage::Format_ARGB32);
    for (int y = 0; y < kAtlasHeight; ++y)
        for (int x = 0; x < kAtlasWidth; ++x) {
            const int i = at(x, y);
            // The transparent index becomes fully clear, and every other index takes the table's
            // RGB with alpha forced to 0xFF.
            image.setPixel(x, y, i == kTransparentIndex ? 0u : (0xFF000000u | palette.table()[i]));
        }
    return image;
}

}  // namespace atlasgen
