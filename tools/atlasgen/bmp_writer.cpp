#include "bmp_writer.h"

#include "atlas_image.h"
#include "palette.h"

#include <QSaveFile>

#include <cstdint>
#include <vector>

namespace atlasgen {
namespace {

constexpr uint32_t kFileHeaderSize = 14;
constexpr uint32_t kInfoHeaderSize = 40;
constexpr uint32_t kColourTableSize = 256 * 4;

void put16(std::vector<uint8_t>& out, uint32_t v)
{
    out.push_back(uint8_t(v));
    out.push_back(uint8_t(v >> 8));
}

void put32(std::vector<uint8_t>& out, uint32_t v)
{
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}

}  // namespace

bool writeAtlasBmp(const QString& path, const AtlasImage& atlas, const Palette& palette)
{
    static_assert(kAtlasWidth % 4 == 0, "rows are stored without padding");
    const uint32_t pixelOffset = kFileHeaderSize + kInfoHeaderSize + kColourTableSize;
    const uint32_t pixelBytes = uint32_t(kAtlasWidth) * kAtlasHeight;

    std::vector<uint8_t> out;
    out.reserve(pixelOffset + pixelBytes);
    out.push_back('B');
    out.push_back('M');
    put32(out, pixelOffset + pixelBytes);
    put32(out, 0);  // reserved
    put32(out, pixelOffset);

    put32(out, kInfoHeaderSize);
    put32(out, kAtlasWidth);
    put32(out, kAtlasHeight);  // positive: bottom-up rows
    put16(out, 1);             // planes
    put16(out, 8);             // bits per pixel
    put32(out, 0);             // no compression
    put32(out, pixelBytes);
    put32(out, 2835);  // 72 dpi
    put32(out, 2835);
    put32(out, 256);  // colours used
    put32(out, 0);    // all colours important

    for (uint32_t rgb : palette.table()) {
        out.push_back(uint8_t(rgb));
        out.push_back(uint8_t(rgb >> 8));
        out.push_back(uint8_t(rgb >> 16));
        out.push_back(0);
    }
    for (int y = kAtlasHeight - 1; y >= 0; --y)
        for (int x = 0; x < kAtlasWidth; ++x)
            out.push_back(atlas.at(x, y));

    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(reinterpret_cast<const char*>(out.data()), qint64(out.size()));
    return file.commit();
}

}  // namespace atlasgen
