// The own reader for 8-bit BMP files. It converts the colour indices to the
// display's depth once at load, so drawing needs no conversion; index 0
// becomes pixel value 0 (the transparent key) and no other index does, so
// black parts of a picture stay visible.
#include <bit>
#include <cstring>
#include <new>
#include <vector>

#include "graphics/bmp_file.h"
#include "graphics/graphics_local.h"

namespace {

// One 16-bit channel: where it sits and how many low bits of 8 it drops.
struct Channel16 {
    int shift;
    int drop;

    explicit Channel16(uint32_t mask) : shift(mask ? std::countr_zero(mask) : 0)
    {
        drop = (mask >> shift) == 31 ? 3 : 2;
    }
    // Rounds to the nearer step; values from 247 up are only cut, so a
    // 5-bit channel never exceeds 31 nor a 6-bit one 63.
    uint32_t convert(uint8_t c) const
    {
        return (c < 247 ? (c + 8u) >> drop : uint32_t(c) >> drop) << shift;
    }
};

bool isBlack(const klBmpColour& c) { return c.red == 0 && c.green == 0 && c.blue == 0; }

// Pixel value of every colour index at the surface's depth (8 bits: the index).
void buildLookup(const klBmpHead& head, const pq::PixelFormat& format, uint32_t lut[256])
{
    const Channel16 r(format.redMask), g(format.greenMask), b(format.blueMask);
    lut[0] = 0;
    for (int i = 1; i < 256; ++i) {
        const klBmpColour& c = head.colours[i];
        const uint32_t rgb = (uint32_t(c.red) << 16) | (uint32_t(c.green) << 8) | c.blue;
        switch (format.bits) {
        case 8: lut[i] = static_cast<uint32_t>(i); break;
        case 16: lut[i] = r.convert(c.red) | g.convert(c.green) | b.convert(c.blue); break;
        case 24: lut[i] = isBlack(c) ? 0x010101u : rgb; break;
        case 32: lut[i] = isBlack(c) ? 0x01010101u : 0x01000000u | rgb; break;
        default: lut[i] = 0; break;
        }
    }
}

template<int Bytes>
void convertRow(uint8_t* out, const uint8_t* in, int width, const uint32_t lut[256])
{
    for (int x = 0; x < width; ++x, out += Bytes) {
        const uint32_t v = lut[in[x]];
        if constexpr (Bytes == 1) {
            *out = in[x];
        } else if constexpr (Bytes == 3) {
            out[0] = static_cast<uint8_t>(v);
            out[1] = static_cast<uint8_t>(v >> 8);
            out[2] = static_cast<uint8_t>(v >> 16);
        } else {
            std::memcpy(out, &v, Bytes);  // little-endian: low byte first
        }
    }
}

// The file's rows are bottom-up: surface row y takes file row height-1-y.
void convertPixels(pq::Surface& s, uint8_t* bits, const std::vector<uint8_t>& indices,
                   const uint32_t lut[256])
{
    const int w = s.width();
    const int h = s.height();
    for (int y = 0; y < h; ++y) {
        uint8_t* out = bits + static_cast<size_t>(y) * s.pitch();
        const uint8_t* in =
            indices.data() + static_cast<size_t>(h - 1 - y) * static_cast<size_t>(w);
        switch (s.bytesPerPixel()) {
        case 1: convertRow<1>(out, in, w, lut); break;
        case 2: convertRow<2>(out, in, w, lut); break;
        case 3: convertRow<3>(out, in, w, lut); break;
        case 4: convertRow<4>(out, in, w, lut); break;
        default: return;  // any other depth: nothing is copied
        }
    }
}

// Width and height of a usable head, or false. The height's sign only says
// which way the rows run; width x height is computed in 64 bits so a huge
// header can't wrap into a small allocation.
bool usableSize(const klBmpHead& head, int& width, int& height)
{
    const int64_t w = head.width;
    const int64_t h = head.height < 0 ? -int64_t{head.height} : int64_t{head.height};
    if (head.bitCount != 8 || w < 1 || h < 1 || w > pq::Surface::kMaxSide ||
        h > pq::Surface::kMaxSide)
        return false;
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

}  // namespace

std::unique_ptr<pq::Surface> klDrawBMPToDirectDrawSurface(const char* fileName)
{
    const int displayBits = pq::displayBitsPerPixel();
    klTrace("klDrawBMPToDirectDrawSurface start %dbpp %s\n", displayBits, fileName ? fileName : "");

    klReadOnlyFile file(fileName);
    klBmpHead head;
    int width = 0;
    int height = 0;
    if (!file.isOpen() || !klReadBmpHead(file, head) || !usableSize(head, width, height))
        return nullptr;

    // A short file is refused before anything is allocated for it.
    const size_t count = static_cast<size_t>(width) * static_cast<size_t>(height);
    if (file.size() < static_cast<int64_t>(klBmpHeadSize + count)) return nullptr;
    std::vector<uint8_t> indices;
    try {
        indices.resize(count);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
    if (!file.readExact(indices.data(), count)) return nullptr;

    pq::Display* device = klDrawDisplay.device.get();
    std::unique_ptr<pq::Surface> surface = device ? device->createSurface(width, height) : nullptr;
    if (!surface) return nullptr;
    uint8_t* bits = surface->lock();
    if (!bits) return nullptr;

    uint32_t lut[256];
    buildLookup(head, surface->format(), lut);
    convertPixels(*surface, bits, indices, lut);
    return surface;
}
