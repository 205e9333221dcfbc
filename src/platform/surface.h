// A block of pixels in one of the display's formats: 8 bits (palette indices),
// 16 bits with channel masks (5-6-5 or 5-5-5), 24 bits (blue, green, red bytes)
// or 32 bits (0x00RRGGBB). Rows are `pitch` bytes apart (a multiple of 4, so a
// 32-bit read at the start of any row stays inside the block).
//
// The copy operations behave like the display services the game was written
// for: a rectangle that is empty, inverted or reaches outside either surface
// is refused with SurfaceResult::InvalidRect and draws nothing; a surface
// marked lost refuses everything with SurfaceResult::Lost.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/dirty_rects.h"
#include "platform/rect.h"

namespace pq {

class SystemPalette;
struct KeyFreeSpans;

struct PixelFormat {
    int bits = 32;         // 8, 16, 24 or 32
    uint32_t redMask = 0;  // 0 for 8 bits
    uint32_t greenMask = 0;
    uint32_t blueMask = 0;

    static PixelFormat indexed8();
    static PixelFormat rgb565();
    static PixelFormat rgb555();
    static PixelFormat rgb24();
    static PixelFormat rgb32();
};

enum class SurfaceResult { Ok, InvalidRect, Lost, FormatMismatch };

class Surface {
public:
    // Largest side accepted; bigger requests (like a broken picture header) get none.
    static constexpr int kMaxSide = 16384;

    // None when a side is outside 1..kMaxSide, the format is not one of the
    // four, or memory can't be had. The pixels start as 0.
    static std::unique_ptr<Surface> create(int width, int height, const PixelFormat& format);

    int width() const { return width_; }
    int height() const { return height_; }
    const PixelFormat& format() const { return format_; }
    int bitsPerPixel() const { return format_.bits; }
    int bytesPerPixel() const { return format_.bits / 8; }
    size_t pitch() const { return pitch_; }

    // Direct pixel access; lock() answers null while the surface is lost.
    // Every writable access counts as a change of all the pixels (see
    // version() and takeDamage()).
    uint8_t* lock()
    {
        touchAll();
        return lost_ ? nullptr : pixels_.data();
    }
    uint8_t* bits()
    {
        touchAll();
        return pixels_.data();
    }
    const uint8_t* bits() const { return pixels_.data(); }
    uint8_t* row(int y)
    {
        touchAll();
        return pixels_.data() + static_cast<size_t>(y) * pitch_;
    }
    // The pixels, for a write confined to `area` (inside the surface): only
    // that area counts as changed.
    uint8_t* pixelsFor(const Rect& area)
    {
        touch();
        damage_.add(area);
        return pixels_.data();
    }
    const uint8_t* row(int y) const { return pixels_.data() + static_cast<size_t>(y) * pitch_; }

    // Changes whenever the pixels, the key or the lost mark may have changed,
    // and is never shared by two surfaces of the process, so "same surface,
    // same version" means the same picture. Lets a presenter or a frame skip
    // work whose result would be what it already has.
    uint64_t version() const { return version_; }

    // What was written since the last call: copies and fills add their
    // rectangle, other writable accesses the whole surface. A presenter takes
    // it to convert and show only what changed.
    DirtyRects takeDamage();

    // Pixel value at (x, y), and writing one; coordinates must be inside.
    uint32_t pixel(int x, int y) const;
    void setPixel(int x, int y, uint32_t value);

    // Source colour key: pixels whose value lies in low..high are not copied.
    void setColorKey(uint32_t low, uint32_t high);
    void clearColorKey()
    {
        touch();
        hasKey_ = false;
    }
    bool hasColorKey() const { return hasKey_; }
    uint32_t colorKeyLow() const { return keyLow_; }
    uint32_t colorKeyHigh() const { return keyHigh_; }

    // A lost surface refuses every operation until it is made again.
    bool lost() const { return lost_; }
    void setLost(bool lost)
    {
        touchAll();
        lost_ = lost;
    }

    // Pixel value for a colour given as 0x00BBGGRR (red in the low byte); on 8
    // bits the nearest entry of the system palette.
    uint32_t colourToPixel(uint32_t colour, const SystemPalette& palette) const;

    // Fills the rectangle with the pixel value.
    SurfaceResult fill(const Rect& r, uint32_t value);

    // Per row, the long runs of pixels outside the colour key, which a keyed
    // copy can take as they are; remade on the first use after the pixels or
    // the key changed. Null without a key.
    const KeyFreeSpans* keyFreeSpans() const;

private:
    Surface(int width, int height, const PixelFormat& format, size_t pitch);
    void touch();
    void touchAll();

    int width_;
    int height_;
    PixelFormat format_;
    size_t pitch_;
    std::vector<uint8_t> pixels_;
    bool hasKey_ = false;
    uint32_t keyLow_ = 0;
    uint32_t keyHigh_ = 0;
    bool lost_ = false;
    uint64_t version_ = 0;
    DirtyRects damage_;
    mutable std::shared_ptr<KeyFreeSpans> spans_;  // a cache; see keyFreeSpans()
};

// Copies src's rectangle to (x, y) on dst, skipping source pixels inside src's
// colour key. Surfaces of different formats are refused. With a clip only the
// part inside it is written; what is refused does not depend on the clip.
SurfaceResult copyKeyed(Surface& dst, int x, int y, const Surface& src, const Rect& srcRect,
                        const Rect* clip = nullptr);

// Scales src's rectangle to fill dst's rectangle (nearest sample, taken at the
// centre of each destination pixel), skipping source pixels inside src's key.
// With a clip only the part of dstRect inside it is written, each pixel as the
// whole draw would write it.
SurfaceResult copyKeyedScaled(Surface& dst, const Rect& dstRect, const Surface& src,
                              const Rect& srcRect, const Rect* clip = nullptr);

// Converts the whole surface to 0xFFRRGGBB pixels for presenting, `outStride`
// pixels per output row; 8-bit pixels are looked up in the system palette.
void convertToRgb32(const Surface& s, const SystemPalette& palette, uint32_t* out,
                    size_t outStride);
// The same for the part `area` of the surface only, into the same place of
// `out` (which still holds the whole picture); an area reaching outside is cut.
void convertToRgb32(const Surface& s, const SystemPalette& palette, uint32_t* out, size_t outStride,
                    const Rect& area);

}  // namespace pq
