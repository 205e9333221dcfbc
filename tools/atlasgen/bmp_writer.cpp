/*
 * Builds indexed BMP files in memory and writes each one in a single write through QSaveFile, so
 * an earlier file at the path stays in place unless commit succeeds. writeAtlasBmp hands the
 * atlas's 8-bit indices and the palette table to writeIndexedBmp. writeIndexedBmp lays out the two
 * headers, the colour table and the padded rows, bottom row first.
 */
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

// Little-endian order, low byte first, as every BMP header field is stored.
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

bool writeIndexedBmp(const QString& path, int width, int height, int bitsPerPixel,
                     const std::vector<uint32_t>& colours, const std::vector<uint8_t>& indices)
{
    // Each row rounds up to whole 32-bit words: 10 pixels at 4 bits make 40 bits, (40 + 31) / 32 =
    // 2 words, so the row takes 8 bytes.
    const uint32_t rowBytes = (uint32_t(width) * bitsPerPixel + 31) / 32 * 4;
    const uint32_t pixelOffset = kFileHeaderSize + kInfoHeaderSize + uint32_t(colours.size()) * 4;
    const uint32_t pixelBytes = rowBytes * uint32_t(height);

    std::vector<uint8_t> out;
    out.reserve(pixelOffset + pixelBytes);
    out.push_back('B');
    out.push_back('M');
    put32(out, pixelOffset + pixelBytes);
    put32(out, 0);  // reserved
    put32(out, pixelOffset);

    put32(out, kInfoHeaderSize);
    put32(out, uint32_t(width));
    put32(out, uint32_t(height));  // positive: bottom-up rows
    put16(out, 1);                 // planes
    put16(out, uint32_t(bitsPerPixel));
    put32(out, 0);  // no compression
    put32(out, pixelBytes);
    put32(out, 2835);  // 72 dpi
    put32(out, 2835);
    put32(out, uint32_t(colours.size()));  // colours used
    put32(out, 0);                         // all colours important

    // Each table entry is stored as blue, green, red and then a zero byte, taken from the low
    // three bytes of the value.
    for (uint32_t rgb : colours) {
        out.push_back(uint8_t(rgb));
        out.push_back(uint8_t(rgb >> 8));
        out.push_back(uint8_t(rgb >> 16));
        out.push_back(0);
    }
    // Source rows are walked from the bottom, so the first row in the file is the picture's last,
    // as the positive height declares.
    for (int y = height - 1; y >= 0; --y) {
        std::vector<uint8_t> row(rowBytes, 0);
        for (int x = 0; x < width; ++x) {
            const uint8_t index = indices[size_t(y) * width + x];
            if (bitsPerPixel == 8)
                row[x] = index;
            else
                row[x / 2] |= uint8_t(x % 2 ? index : index << 4);
        }
        out.insert(out.end(), row.begin(), row.end());
    }

    QSaveFile file(path);
    // The function returns false when the file cannot be opened, and otherwise reports the result
    // of commit.
    if (!file.open(QIODevice::WriteOnly)) return false;
    file.write(reinterpret_cast<const char*>(out.data()), qint64(out.size()));
    return file.commit();
}

bool writeAtlasBmp(const QString& path, const AtlasImage& atlas, const Palette& palette)
{
    const std::vector<uint32_t> colours(palette.table().begin(), palette.table().end());
    return writeIndexedBmp(path, kAtlasWidth, kAtlasHeight, 8, colours, atlas.pixels());
}

}  // namespace atlasgen
