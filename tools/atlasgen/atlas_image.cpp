#include "atlas_image.h"

#include "colour_ops.h"
#include "palette.h"

#include <cstdio>
#include <cstdlib>

namespace atlasgen {

std::vector<Region> atlasRegions()
{
    std::vector<Region> r = {
        {"standby", QRect(0, 0, 100, 160), false},
        {"finish", QRect(100, 0, 100, 160), false},
        {"burst yellow", QRect(200, 0, 75, 60), false},
        {"burst red", QRect(275, 0, 75, 60), false},
        {"face", QRect(200, 60, 40, 32), false},
        {"bottle full", QRect(300, 160, 50, 100), false},
        {"bottle empty", QRect(350, 160, 50, 100), false},
        {"pointer", QRect(300, 624, 16, 16), false},
        {"pointer pressed", QRect(316, 624, 16, 16), false},
        {"play background", QRect(0, 640, 400, 300), true},
        {"title", QRect(0, 940, 400, 300), true},
        {"point", QRect(260, 1277, 8, 29), false},
        {"sec", QRect(268, 1277, 56, 29), false},
        {"ready", QRect(0, 1320, 364, 56), false},
        {"go", QRect(0, 1376, 364, 56), false},
    };
    for (int pace = 0; pace < 3; ++pace)
        for (int column = 0; column < 3; ++column)
            r.push_back({QString("pose %1 %2").arg(pace).arg(column),
                         QRect(column * 100, 160 + pace * 160, 100, 160), false});
    for (int d = 0; d < 10; ++d) {
        r.push_back({QString("big %1").arg(d), QRect(33 * d, 1240, 33, 37), false});
        r.push_back({QString("small %1").arg(d), QRect(26 * d, 1277, 26, 29), false});
    }
    return r;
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
