// Pictures the own reader refuses: decoded by the platform's image loader,
// copied onto a surface of the display's format, keyed by a colour.
#include <cstring>

#include "graphics/graphics_local.h"

namespace {

// Image pixels are 0x00RRGGBB; colours handed around the game have red in
// the low byte.
uint32_t imageToColour(uint32_t rgb)
{
    return ((rgb >> 16) & 0xFF) | (rgb & 0xFF00) | ((rgb & 0xFF) << 16);
}

// The source pixel under the centre of destination pixel `i` of `dstLen`,
// when `srcLen` pixels from `srcStart` are stretched over them.
int64_t sampleAt(int64_t i, int64_t srcStart, int64_t srcLen, int64_t dstLen)
{
    return srcStart + ((2 * i + 1) * srcLen) / (2 * dstLen);
}

}  // namespace

std::unique_ptr<pq::Surface> klDrawLoadBitmap(pq::Display* display, const char* name, int width,
                                              int height)
{
    if (!display || !name) return nullptr;
    const std::unique_ptr<pq::Image> bitmap = pq::imageLoader().load(name, width, height);
    if (!bitmap || bitmap->width < 1 || bitmap->height < 1 ||
        bitmap->pixels.size() !=
            static_cast<size_t>(bitmap->width) * static_cast<size_t>(bitmap->height))
        return nullptr;
    std::unique_ptr<pq::Surface> surface = display->createSurface(bitmap->width, bitmap->height);
    if (!surface) return nullptr;
    klDrawCopyBitmap(surface.get(), bitmap.get(), 0, 0, 0, 0);
    return surface;
}

int32_t klDrawCopyBitmap(pq::Surface* surface, const pq::Image* bitmap, int x, int y, int width,
                         int height)
{
    if (!surface || !bitmap) return klResultFail;
    surface->setLost(false);  // a restored surface takes the picture again
    const int64_t srcWidth = width ? width : bitmap->width;
    const int64_t srcHeight = height ? height : bitmap->height;
    if (srcWidth <= 0 || srcHeight <= 0) return klResultOk;

    // Stretched over the whole surface; source pixels outside the bitmap are black.
    const pq::SystemPalette& palette = pq::systemPalette();
    uint32_t lastColour = 0;
    uint32_t lastPixel = surface->colourToPixel(0, palette);
    for (int dy = 0; dy < surface->height(); ++dy) {
        const int64_t sy = sampleAt(dy, y, srcHeight, surface->height());
        for (int dx = 0; dx < surface->width(); ++dx) {
            const int64_t sx = sampleAt(dx, x, srcWidth, surface->width());
            const bool inside = sx >= 0 && sy >= 0 && sx < bitmap->width && sy < bitmap->height;
            const uint32_t colour =
                inside ? imageToColour(bitmap->at(static_cast<int>(sx), static_cast<int>(sy))) : 0;
            if (colour != lastColour) {  // matching on 8 bits searches the palette
                lastColour = colour;
                lastPixel = surface->colourToPixel(colour, palette);
            }
            surface->setPixel(dx, dy, lastPixel);
        }
    }
    return klResultOk;
}

int32_t klDrawSetColorKey(pq::Surface* surface, uint32_t colour)
{
    if (!surface) return klResultFail;
    const uint32_t key = klDisplayBits == 32 ? klMagenta : klDrawColorMatch(surface, colour);
    surface->setColorKey(key, key);
    return klResultOk;
}

uint32_t klDrawColorMatch(pq::Surface* surface, uint32_t colour)
{
    // Lost surfaces can be neither drawn on nor locked.
    if (!surface || surface->lost()) return 0xFFFFFFFF;
    const bool writeColour = colour != klColorInvalid;
    const uint32_t saved = surface->pixel(0, 0);
    if (writeColour) surface->setPixel(0, 0, surface->colourToPixel(colour, pq::systemPalette()));

    // The first 32-bit word of the surface, cut to one pixel's bits. Every
    // row is at least 4 bytes long, so the read stays inside.
    const uint8_t* bits = surface->lock();
    uint32_t word = 0;
    std::memcpy(&word, bits, sizeof word);
    const uint64_t mask = (uint64_t{1} << surface->bitsPerPixel()) - 1;
    const uint32_t value = static_cast<uint32_t>(word & mask);

    if (writeColour) surface->setPixel(0, 0, saved);
    return value;
}
