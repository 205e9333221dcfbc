/*
 * Builds a PNG byte by byte. The pixels become RGB scanlines, each led by a zero filter byte. The
 * scanlines are wrapped in a zlib stream of stored blocks closed by its Adler-32, then placed
 * after the signature in IHDR, IDAT and IEND chunks, each ending in a CRC-32.
 */
#include "round/png_writer.h"

#include <algorithm>
#include <string_view>

#include "platform/crc32.h"

namespace {

void putBigEndian(std::string& out, uint32_t v)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<char>((v >> shift) & 0xFF));
}

void putChunk(std::string& out, const char* type, const std::string& data)
{
    putBigEndian(out, static_cast<uint32_t>(data.size()));
    const size_t typeAt = out.size();
    out.append(type, 4);
    out += data;
    // The CRC covers the four type bytes and the data but not the length, hence the substring from
    // typeAt.
    putBigEndian(out, pq::crc32(std::string_view(out).substr(typeAt)));
}

// The zlib stream of `raw` in stored blocks of at most 65535 bytes.
std::string storedZlib(const std::string& raw)
{
    // Deflate with a 32 KiB window; 0x7801 is a multiple of 31, as the zlib header check requires.
    std::string z = {0x78, 0x01};
    size_t at = 0;
    // A do-while loop, so empty input still gets one final block of length 0.
    do {
        const size_t n = std::min<size_t>(65535, raw.size() - at);
        const bool last = at + n == raw.size();
        z.push_back(last ? 1 : 0);
        z.push_back(static_cast<char>(n & 0xFF));
        z.push_back(static_cast<char>(n >> 8));
        // LEN and its ones' complement NLEN, both little-endian, e.g. n 65535 gives FF FF 00 00.
        z.push_back(static_cast<char>(~n & 0xFF));
        z.push_back(static_cast<char>((~n >> 8) & 0xFF));
        z.append(raw, at, n);
        at += n;
    } while (at < raw.size());
    // Adler-32 over the uncompressed bytes, stored big-endian after the last block.
    uint32_t a = 1, b = 0;
    for (unsigned char c : raw) {
        a = (a + c) % 65521;
        b = (b + a) % 65521;
    }
    putBigEndian(z, (b << 16) | a);
    return z;
}

}  // namespace

std::string encodePng(const std::vector<uint32_t>& pixels, int width, int height)
{
    std::string raw;
    // Each row is one filter byte plus three per pixel, e.g. width 4 and height 2 reserve 2 x 13 =
    // 26 bytes.
    raw.reserve(static_cast<size_t>(height) * (static_cast<size_t>(width) * 3 + 1));
    for (int y = 0; y < height; ++y) {
        raw.push_back(0);  // filter: none
        for (int x = 0; x < width; ++x) {
            // `pixels` must hold at least width x height values; nothing here checks that.
            const uint32_t p = pixels[static_cast<size_t>(y) * static_cast<size_t>(width) +
                                      static_cast<size_t>(x)];
            // The top byte of each pixel is dropped.
            raw.push_back(static_cast<char>((p >> 16) & 0xFF));
            raw.push_back(static_cast<char>((p >> 8) & 0xFF));
            raw.push_back(static_cast<char>(p & 0xFF));
        }
    }
    std::string header;
    putBigEndian(header, static_cast<uint32_t>(width));
    putBigEndian(header, static_cast<uint32_t>(height));
    header += std::string{8, 2, 0, 0, 0};  // 8 bits, RGB, deflate, no filter, no interlace

    std::string png = "\x89PNG\r\n\x1a\n";
    putChunk(png, "IHDR", header);
    putChunk(png, "IDAT", storedZlib(raw));
    putChunk(png, "IEND", {});
    return png;
}
