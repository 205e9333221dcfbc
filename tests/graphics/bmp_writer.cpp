/*
 * Builds an 8-bit BMP in memory as little-endian bytes: a 14-byte file header, a 40-byte info
 * header, the colour table in blue, green, red, reserved order, then the pixel rows bottom-up. The
 * result is cut to cutTo bytes when shorter and written to the given path. Width, height and bit
 * count are written as given, so invalid headers come out unchanged. plainBmp fills a grey ramp
 * colour table and one index everywhere.
 */
#include "bmp_writer.h"

#include <fstream>

namespace gfx {

namespace {

void put16(std::string& out, uint16_t v)
{
    out.push_back(static_cast<char>(v & 0xFF));
    out.push_back(static_cast<char>(v >> 8));
}

void put32(std::string& out, uint32_t v)
{
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

}  // namespace

std::string writeBmp(const std::string& path, const Bmp& bmp)
{
    std::string out = "BM";
    // 1078 = 14 + 40 + 256 * 4, which assumes the full 256-entry colour table.
    put32(out, static_cast<uint32_t>(1078 + bmp.rows.size()));
    put32(out, 0);
    put32(out, 1078);
    put32(out, 40);
    put32(out, static_cast<uint32_t>(bmp.width));
    put32(out, static_cast<uint32_t>(bmp.height));
    put16(out, 1);
    put16(out, bmp.bitCount);
    for (int i = 0; i < 6; ++i) put32(out, 0);
    for (const klBmpColour& c : bmp.colours) {
        out.push_back(static_cast<char>(c.blue));
        out.push_back(static_cast<char>(c.green));
        out.push_back(static_cast<char>(c.red));
        out.push_back(static_cast<char>(c.reserved));
    }
    const size_t w = bmp.width > 0 ? static_cast<size_t>(bmp.width) : 0;
    // The row count comes from the data, not the height: 15 bytes at width 4 give 3 whole rows,
    // and the spare byte is dropped.
    const size_t h = w ? bmp.rows.size() / w : 0;
    for (size_t fileRow = 0; fileRow < h; ++fileRow) {
        const uint8_t* row = bmp.rows.data() + (h - 1 - fileRow) * w;
        out.append(reinterpret_cast<const char*>(row), w);
    }
    if (bmp.cutTo < out.size()) out.resize(bmp.cutTo);
    std::ofstream(path, std::ios::binary) << out;
    return path;
}

Bmp plainBmp(int w, int h, uint8_t index)
{
    Bmp bmp;
    bmp.width = w;
    bmp.height = h;
    for (int i = 0; i < 256; ++i) bmp.colours[i] = {uint8_t(i), uint8_t(i), uint8_t(i), 0};
    bmp.rows.assign(static_cast<size_t>(w) * static_cast<size_t>(h), index);
    return bmp;
}

}  // namespace gfx
