// The platform's pixel blocks: copies refuse anything outside either surface,
// honour the colour key range, and presenting widens every format to RGB.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <vector>

#include "platform/surface.h"
#include "platform/system_palette.h"

namespace pq {
// Lets gtest print a SurfaceResult by name in failure messages; the array is indexed by the enum's
// integer value, so its order assumes Ok, InvalidRect, Lost, FormatMismatch are 0 to 3.
void PrintTo(SurfaceResult r, std::ostream* os)
{
    const char* names[] = {"Ok", "InvalidRect", "Lost", "FormatMismatch"};
    *os << names[static_cast<int>(r)];
}
}  // namespace pq

namespace {

using pq::PixelFormat;
using pq::Rect;
using pq::Surface;
using pq::SurfaceResult;

// Each pixel encodes its own position: x in the low bits, y shifted up by 12, and a set top byte
// so that no pixel is 0. For example (3, 2) holds 0x01002003.
std::unique_ptr<Surface> numbered(int w, int h, const PixelFormat& f = PixelFormat::rgb32())
{
    auto s = Surface::create(w, h, f);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            s->setPixel(x, y, 0x01000000u | (uint32_t(y) << 12) | uint32_t(x));
    return s;
}

// Counts the non-zero pixels. The tests expect a new surface to count 0, so a count of 0 after a
// refused operation shows that nothing was written.
int changedPixels(const Surface& s)
{
    int n = 0;
    for (int y = 0; y < s.height(); ++y)
        for (int x = 0; x < s.width(); ++x) n += s.pixel(x, y) != 0;
    return n;
}

TEST(SurfaceCreate, RefusesUnusableSizesAndFormats)
{
    EXPECT_EQ(Surface::create(0, 10, PixelFormat::rgb32()), nullptr);
    EXPECT_EQ(Surface::create(10, -1, PixelFormat::rgb32()), nullptr);
    EXPECT_EQ(Surface::create(Surface::kMaxSide + 1, 1, PixelFormat::rgb32()), nullptr);
    EXPECT_EQ(Surface::create(4, 4, PixelFormat{12, 0, 0, 0}), nullptr);
    auto s = Surface::create(1, 3, PixelFormat::indexed8());
    ASSERT_NE(s, nullptr);
    // A 1-pixel-wide indexed8 row still gets a pitch of 4, so a 4-byte read at any row start stays
    // within the row.
    EXPECT_EQ(s->pitch(), 4u);  // a 32-bit read of any row start stays inside
}

struct BadCopy {
    const char* what;
    int x, y;
    Rect src;
};

TEST(SurfaceCopy, RefusesRectanglesOutsideEitherSurface)
{
    // Each case uses a 6x6 source and a 10x10 destination. For example, dst x 7 with a 4-wide
    // source reaches column 11, past the edge at 10. For "huge", right - left does not fit in 32
    // bits.
    const BadCopy cases[] = {
        {"dst left of surface", -1, 0, {0, 0, 4, 4}},
        {"dst above surface", 0, -1, {0, 0, 4, 4}},
        {"dst past right edge", 7, 0, {0, 0, 4, 4}},
        {"dst past bottom edge", 0, 7, {0, 0, 4, 4}},
        {"src left of surface", 0, 0, {-1, 0, 3, 4}},
        {"src past right edge", 0, 0, {2, 0, 7, 4}},
        {"src past bottom edge", 0, 0, {0, 3, 4, 7}},
        {"inverted", 0, 0, {4, 0, 2, 4}},
        {"empty", 0, 0, {2, 2, 2, 4}},
        {"huge", 0, 0, {INT32_MIN, 0, INT32_MAX, 4}},
    };
    auto src = numbered(6, 6);
    for (const BadCopy& c : cases) {
        auto dst = Surface::create(10, 10, PixelFormat::rgb32());
        // A fresh destination for each case, so a stray write from one refused copy cannot be
        // masked by the next case.
        EXPECT_EQ(pq::copyKeyed(*dst, c.x, c.y, *src, c.src), SurfaceResult::InvalidRect) << c.what;
        EXPECT_EQ(changedPixels(*dst), 0) << c.what;
        // The scaled copy gets a 4x4 destination at the same spot, so the same cases must be
        // refused on both paths.
        EXPECT_EQ(pq::copyKeyedScaled(*dst, Rect{c.x, c.y, c.x + 4, c.y + 4}, *src, c.src),
                  SurfaceResult::InvalidRect)
            << c.what;
        EXPECT_EQ(changedPixels(*dst), 0) << c.what;
    }
}

TEST(SurfaceCopy, SkipsSourcePixelsInsideTheKeyRange)
{
    for (const PixelFormat& f : {PixelFormat::indexed8(), PixelFormat::rgb565(),
                                 PixelFormat::rgb24(), PixelFormat::rgb32()}) {
        auto src = Surface::create(5, 1, f);
        const uint32_t values[] = {1, 2, 3, 4, 5};
        for (int x = 0; x < 5; ++x) src->setPixel(x, 0, values[x]);
        // The key range 2..4 is inclusive: of the values 1..5 only 1 and 5 are copied, and the
        // fill of 9 shows through everywhere else.
        src->setColorKey(2, 4);
        auto dst = Surface::create(5, 1, f);
        dst->fill({0, 0, 5, 1}, 9);
        ASSERT_EQ(pq::copyKeyed(*dst, 0, 0, *src, {0, 0, 5, 1}), SurfaceResult::Ok);
        const uint32_t expected[] = {1, 9, 9, 9, 5};
        for (int x = 0; x < 5; ++x)
            EXPECT_EQ(dst->pixel(x, 0), expected[x]) << f.bits << " bits, x " << x;

        // The destination is refilled so that the 1:1 scaled copy is checked against the same
        // expectation independently.
        dst->fill({0, 0, 5, 1}, 9);
        ASSERT_EQ(pq::copyKeyedScaled(*dst, {0, 0, 5, 1}, *src, {0, 0, 5, 1}), SurfaceResult::Ok);
        for (int x = 0; x < 5; ++x)
            EXPECT_EQ(dst->pixel(x, 0), expected[x]) << f.bits << " bits, x " << x;
    }
}

// A format, an inclusive key range, and a near-key value that must be copied as opaque.
struct KeyedRowCase {
    PixelFormat format;
    uint32_t low, high;
    uint32_t nearKey;  // opaque, sharing all but one byte with the key
};

// Rows wide enough for whole 16-pixel blocks and a ragged end: one opaque
// row of near-key pixels, one row all key, one mixed in runs and singles.
TEST(SurfaceCopy, WideKeyedRowsMatchAPixelByPixelReference)
{
    // In the rgb24 cases the byte that differs from the key moves through the middle, high and low
    // positions. A check that compares only some bytes of a 3-byte pixel would therefore copy too
    // little in one of them. The 0x10..0x20 case places the near-key value just above the range.
    const KeyedRowCase cases[] = {
        {PixelFormat::rgb24(), 0, 0, 0x000100},
        {PixelFormat::rgb24(), 0xFF00FF, 0xFF00FF, 0xFF01FF},
        {PixelFormat::rgb24(), 0xFF00FF, 0xFF00FF, 0xFE00FF},
        {PixelFormat::rgb24(), 0xFF00FF, 0xFF00FF, 0xFF00FE},
        {PixelFormat::rgb24(), 0x10, 0x20, 0x000021},
        {PixelFormat::rgb32(), 0, 0, 0x00000100},
        {PixelFormat::rgb565(), 0xF81F, 0xF81F, 0xF83F},
        {PixelFormat::indexed8(), 0, 0, 1},
    };
    // 53 = 3 * 16 + 5, so each row ends in five pixels after its last whole block.
    constexpr int kWidth = 53;
    for (const KeyedRowCase& c : cases) {
        auto src = Surface::create(kWidth, 3, c.format);
        for (int x = 0; x < kWidth; ++x) {
            // The mask is written as a doubled shift so that it also holds at 32 bits, where 1u <<
            // 32 would be undefined. For 8 bits, (1u << 7) * 2 - 1 = 0xFF, which turns 0x123456
            // into 0x56.
            src->setPixel(x, 0,
                          x % 2 ? c.nearKey : 0x123456u & ((1u << (c.format.bits - 1)) * 2 - 1));
            src->setPixel(x, 1, c.low);
            // Column x is key when x / 7 is odd or x is a multiple of 5. Columns 7..13 give a run,
            // and columns 0, 5 and 20 give single key pixels.
            src->setPixel(x, 2, (x / 7) % 2 || x % 5 == 0 ? c.low : c.nearKey);
        }
        src->setColorKey(c.low, c.high);
        auto dst = Surface::create(kWidth, 3, c.format);
        dst->fill({0, 0, kWidth, 3}, 7);
        ASSERT_EQ(pq::copyKeyed(*dst, 0, 0, *src, {0, 0, kWidth, 3}), SurfaceResult::Ok);
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < kWidth; ++x) {
                const uint32_t v = src->pixel(x, y);
                // The reference rule: a source pixel inside the inclusive key range leaves the
                // destination's 7.
                const uint32_t want = v >= c.low && v <= c.high ? 7u : v;
                ASSERT_EQ(dst->pixel(x, y), want)
                    << c.format.bits << " bits, key " << std::hex << c.low << std::dec << " at ("
                    << x << ", " << y << ")";
            }
    }
}

// Long runs without a key pixel are copied whole; a copy may start or stop
// inside one, and a pixel keyed after a copy is honoured by the next.
TEST(SurfaceCopy, KeyFreeRunsMatchTheReferenceFromAnyColumnAndFollowChanges)
{
    constexpr int kWidth = 200;
    constexpr uint32_t kKey = 0, kOpaque = 5, kBehind = 7;
    // Paired by index, these give the column ranges 0..200, 4..196, 70..120 and 100..101. Their
    // ends fall at the row edges and inside the key-free runs of row 0.
    const int lefts[] = {0, 4, 70, 100};
    const int rights[] = {200, 196, 120, 101};
    for (const PixelFormat& f : {PixelFormat::indexed8(), PixelFormat::rgb565(),
                                 PixelFormat::rgb24(), PixelFormat::rgb32()}) {
        auto src = Surface::create(kWidth, 2, f);
        for (int x = 0; x < kWidth; ++x) {
            src->setPixel(x, 0, x == 90 || x < 3 ? kKey : kOpaque + x % 3);  // runs 3..89, 91..199
            // Row 1 has a key pixel every 20 columns, giving runs of 19.
            src->setPixel(x, 1, x % 20 == 0 ? kKey : kOpaque);
        }
        src->setColorKey(kKey, kKey);
        auto check = [&](int left, int right) {
            auto dst = Surface::create(kWidth, 2, f);
            dst->fill({0, 0, kWidth, 2}, kBehind);
            // Source column left lands at destination column 0, which is why the reference reads
            // left + x.
            ASSERT_EQ(pq::copyKeyed(*dst, 0, 0, *src, {left, 0, right, 2}), SurfaceResult::Ok);
            for (int y = 0; y < 2; ++y)
                for (int x = 0; x < right - left; ++x) {
                    const uint32_t v = src->pixel(left + x, y);
                    ASSERT_EQ(dst->pixel(x, y), v == kKey ? kBehind : v)
                        << f.bits << " bits, columns " << left << ".." << right << " at (" << x
                        << ", " << y << ")";
                }
        };
        for (int i = 0; i < 4; ++i) check(lefts[i], rights[i]);
        // This key pixel is written after the earlier copies and lies inside the run 91..199. The
        // full copy that follows must still leave kBehind at column 150.
        src->setPixel(150, 0, kKey);  // inside a run the last copy took whole
        check(0, kWidth);
    }
}

TEST(SurfaceCopy, LostOrMismatchedSurfacesAreRefused)
{
    // An rgb32 source into an rgb565 destination is refused as FormatMismatch. This is checked
    // while the source is not yet lost.
    auto src = numbered(4, 4);
    auto dst = Surface::create(4, 4, PixelFormat::rgb32());
    auto other = Surface::create(4, 4, PixelFormat::rgb565());
    EXPECT_EQ(pq::copyKeyed(*other, 0, 0, *src, {0, 0, 4, 4}), SurfaceResult::FormatMismatch);
    src->setLost(true);
    EXPECT_EQ(pq::copyKeyed(*dst, 0, 0, *src, {0, 0, 4, 4}), SurfaceResult::Lost);
    EXPECT_EQ(pq::copyKeyedScaled(*dst, {0, 0, 2, 2}, *src, {0, 0, 4, 4}), SurfaceResult::Lost);
    // A lost surface also refuses raw access: lock returns nullptr.
    EXPECT_EQ(src->lock(), nullptr);
    dst->setLost(true);
    // A fill on a lost destination is refused, and the destination's pixels stay zero.
    EXPECT_EQ(dst->fill({0, 0, 4, 4}, 1), SurfaceResult::Lost);
    EXPECT_EQ(changedPixels(*dst), 0);
}

TEST(SurfaceCopy, ScaledCopySamplesTheSourcePixelUnderEachCentre)
{
    auto src = numbered(4, 2);
    auto dst = Surface::create(8, 1, PixelFormat::rgb32());
    // Worked through: destination x 3 has its centre at 3.5, which is 3.5 * 4 / 8 = 1.75 in the
    // source, so column 1. The single row's centre 0.5 maps to 0.5 * 2 / 1 = 1.0, so source row 1.
    ASSERT_EQ(pq::copyKeyedScaled(*dst, {0, 0, 8, 1}, *src, {0, 0, 4, 2}), SurfaceResult::Ok);
    // Doubling: each source column twice; the single row samples source row 1.
    const int columns[] = {0, 0, 1, 1, 2, 2, 3, 3};
    for (int x = 0; x < 8; ++x)
        EXPECT_EQ(dst->pixel(x, 0), 0x01000000u | (1u << 12) | uint32_t(columns[x])) << x;
}

// A clipped copy writes, inside the clip, exactly what the whole copy writes
// there, and nothing outside; what it refuses does not depend on the clip.
TEST(SurfaceCopy, ClippedCopiesWriteWhatTheWholeCopyWritesInsideTheClip)
{
    auto src = numbered(13, 11);
    // Pixel (4, 4) becomes 0 and is keyed out, so the clipped and whole copies must also agree on
    // a skipped pixel.
    src->setPixel(4, 4, 0);
    src->setColorKey(0, 0);
    // The clips are the whole surface, an inner box, a band at the bottom, a single column, and
    // one reaching past the top-left corner, which is still accepted.
    const Rect clips[] = {
        {0, 0, 40, 30}, {5, 3, 17, 9}, {0, 20, 40, 30}, {30, 0, 31, 30}, {-5, -5, 3, 2}};
    using Copy = std::function<SurfaceResult(Surface&, const Rect*)>;
    const std::pair<const char*, Copy> copies[] = {
        {"copy",
         [&](Surface& d, const Rect* c) {
             // Source 1..13 x 1..11 is 12x10 pixels, which lands on destination columns 7..18 and
             // rows 2..11.
             return pq::copyKeyed(d, 7, 2, *src, {1, 1, 13, 11}, c);
         }},
        {"scaled",
         [&](Surface& d, const Rect* c) {
             // The 13x11 source is stretched to 33x27 at (3, 1), a scale that is not whole in
             // either direction.
             return pq::copyKeyedScaled(d, {3, 1, 36, 28}, *src, {0, 0, 13, 11}, c);
         }},
    };
    for (const auto& [name, copy] : copies) {
        auto whole = Surface::create(40, 30, PixelFormat::rgb32());
        // The unclipped result is the reference: inside each clip, part must equal it, and outside
        // the clip part must stay 0.
        ASSERT_EQ(copy(*whole, nullptr), SurfaceResult::Ok);
        for (const Rect& c : clips) {
            auto part = Surface::create(40, 30, PixelFormat::rgb32());
            ASSERT_EQ(copy(*part, &c), SurfaceResult::Ok) << name;
            for (int y = 0; y < 30; ++y)
                for (int x = 0; x < 40; ++x) {
                    const bool inside = x >= c.left && x < c.right && y >= c.top && y < c.bottom;
                    ASSERT_EQ(part->pixel(x, y), inside ? whole->pixel(x, y) : 0u)
                        << name << " clip " << c.left << "," << c.top << " at " << x << "," << y;
                }
        }
    }
    // A 13-wide copy to x 30 reaches column 43, past the 40-wide surface. A clip far from that
    // overrun does not make the copy acceptable.
    const Rect inside{0, 0, 4, 4};
    auto dst = Surface::create(40, 30, PixelFormat::rgb32());
    EXPECT_EQ(pq::copyKeyed(*dst, 30, 0, *src, {0, 0, 13, 11}, &inside),
              SurfaceResult::InvalidRect);
    EXPECT_EQ(changedPixels(*dst), 0);
}

// What a presenter is told changed: the rectangles copies and fills wrote,
// all of the surface for a new one or raw access, nothing once taken.
TEST(SurfaceDamage, CoversWhatWasWrittenSinceLastTaken)
{
    // Copies the damage list into a vector so that whole lists, in order, can be compared.
    auto rects = [](const pq::DirtyRects& d) { return std::vector<Rect>(d.begin(), d.end()); };
    auto src = numbered(4, 4);
    auto dst = Surface::create(40, 30, PixelFormat::rgb32());
    // A new surface reports all of itself once, and the next take finds nothing.
    EXPECT_EQ(rects(dst->takeDamage()), (std::vector<Rect>{{0, 0, 40, 30}}));
    EXPECT_EQ(rects(dst->takeDamage()), std::vector<Rect>{});
    // A 4x4 copy to (2, 3) is reported as {2, 3, 6, 7}.
    pq::copyKeyed(*dst, 2, 3, *src, {0, 0, 4, 4});
    const Rect clip{0, 0, 10, 10};
    // The destination 20..28 lies wholly to the right of the clip 0..10, so nothing is written and
    // nothing is reported.
    pq::copyKeyedScaled(*dst, {20, 5, 28, 13}, *src, {0, 0, 4, 4}, &clip);  // clipped away
    dst->fill({30, 20, 32, 21}, 1);
    EXPECT_EQ(rects(dst->takeDamage()), (std::vector<Rect>{{2, 3, 6, 7}, {30, 20, 32, 21}}));
    // Taking a raw row counts as raw access, and the next take reports the whole surface.
    dst->row(5);
    EXPECT_EQ(rects(dst->takeDamage()), (std::vector<Rect>{{0, 0, 40, 30}}));
}

TEST(SurfaceFill, FillsOnlyInsideAndRefusesOutside)
{
    // 0xABCDEF fits within rgb24's 24 bits and reads back unchanged.
    auto s = Surface::create(4, 4, PixelFormat::rgb24());
    EXPECT_EQ(s->fill({1, 1, 3, 3}, 0xABCDEF), SurfaceResult::Ok);
    EXPECT_EQ(changedPixels(*s), 4);
    EXPECT_EQ(s->pixel(1, 1), 0xABCDEFu);
    // A right edge of 5 on a 4-wide surface refuses the whole fill rather than clipping it, so the
    // count stays 4.
    EXPECT_EQ(s->fill({0, 0, 5, 4}, 1), SurfaceResult::InvalidRect);
    EXPECT_EQ(changedPixels(*s), 4);
}

struct PresentCase {
    PixelFormat format;
    uint32_t pixel;
    uint32_t shown;
};

TEST(SurfacePresent, WidensEveryFormatToRgb)
{
    // Output is 0xAARRGGBB with alpha FF. For example, rgb565 0x0841 holds red 1, green 2 and blue
    // 1, and each becomes 0x08, while full channels become 0xFF. The rgb32 case's top byte 0x01
    // does not reach the output.
    const PresentCase cases[] = {
        {PixelFormat::rgb565(), 0xFFFF, 0xFFFFFFFF},
        {PixelFormat::rgb565(), 0xF800, 0xFFFF0000},
        {PixelFormat::rgb565(), 0x07E0, 0xFF00FF00},
        {PixelFormat::rgb565(), 0x0841, 0xFF080808},
        {PixelFormat::rgb555(), 0x7C00, 0xFFFF0000},
        {PixelFormat::rgb555(), 0x0421, 0xFF080808},
        {PixelFormat::rgb24(), 0x0A14C8, 0xFF0A14C8},
        {PixelFormat::rgb32(), 0x010A14C8, 0xFF0A14C8},
        {PixelFormat::indexed8(), 249, 0xFFFF0000},
        {PixelFormat::indexed8(), 7, 0xFFC0C0C0},
    };
    pq::SystemPalette palette;
    for (const PresentCase& c : cases) {
        auto s = Surface::create(2, 1, c.format);
        s->setPixel(1, 0, c.pixel);
        uint32_t out[2] = {};
        pq::convertToRgb32(*s, palette, out, 2);
        EXPECT_EQ(out[1], c.shown) << c.format.bits << " bits, pixel " << std::hex << c.pixel;
    }
}

TEST(SurfacePresent, EightBitPixelsFollowTheRealisedPalette)
{
    pq::SystemPalette palette;
    pq::LogicalPalette game;
    // Index 100 carries kPaletteNoCollapse, so realize takes it over and pixel 100 shows 0x010203.
    game.entries[100] = {1, 2, 3, pq::kPaletteNoCollapse};
    game.entries[5] = {9, 9, 9, 0};  // static range: not taken over
    // Entry 5 is in the static range, so pixel 5 keeps the system palette's colour, not 9, 9, 9.
    palette.realize(game);
    auto s = Surface::create(2, 1, PixelFormat::indexed8());
    s->setPixel(0, 0, 100);
    s->setPixel(1, 0, 5);
    uint32_t out[2] = {};
    pq::convertToRgb32(*s, palette, out, 2);
    EXPECT_EQ(out[0], 0xFF010203u);
    EXPECT_EQ(out[1], 0xFF800080u);
}

TEST(SurfaceColour, ColoursMapToEachFormatsPixelValue)
{
    pq::SystemPalette palette;
    const uint32_t magenta = 0xFF00FF;
    // Magenta in 565 has red 31 and blue 31: 0xF800 | 0x1F = 0xF81F. In 555 the red moves down one
    // bit, giving 0x7C1F.
    EXPECT_EQ(Surface::create(1, 1, PixelFormat::rgb565())->colourToPixel(magenta, palette),
              0xF81Fu);
    EXPECT_EQ(Surface::create(1, 1, PixelFormat::rgb555())->colourToPixel(magenta, palette),
              0x7C1Fu);
    // The colour 0x0000FF becomes the rgb24 pixel 0xFF0000: the colour's low byte ends up as the
    // pixel's high byte.
    EXPECT_EQ(Surface::create(1, 1, PixelFormat::rgb24())->colourToPixel(0x0000FF, palette),
              0xFF0000u);
    EXPECT_EQ(Surface::create(1, 1, PixelFormat::indexed8())->colourToPixel(magenta, palette),
              253u);
}

}  // namespace
