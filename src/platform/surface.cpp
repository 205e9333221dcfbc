#include "platform/surface.h"

#include <bit>
#include <cstring>
#include <new>

#include "platform/system_palette.h"

namespace pq {

// Runs of at least kMinPixels pixels outside the key, row by row: row y's
// runs are begins/ends [rowFirst[y], rowFirst[y + 1]). Shorter runs are left
// to the keyed copy: cutting a row into short pieces costs it more in ragged
// piece ends than a plain copy of the run saves.
struct KeyFreeSpans {
    static constexpr int kMinPixels = 64;
    uint64_t version = 0;  // of the surface they were made from
    std::vector<uint32_t> rowFirst;
    std::vector<uint32_t> begins;
    std::vector<uint32_t> ends;
};

// ---------------------------------------------------------------------------
// Formats
// ---------------------------------------------------------------------------

PixelFormat PixelFormat::indexed8() { return {8, 0, 0, 0}; }
PixelFormat PixelFormat::rgb565() { return {16, 0xF800, 0x07E0, 0x001F}; }
PixelFormat PixelFormat::rgb555() { return {16, 0x7C00, 0x03E0, 0x001F}; }
PixelFormat PixelFormat::rgb24() { return {24, 0xFF0000, 0x00FF00, 0x0000FF}; }
PixelFormat PixelFormat::rgb32() { return {32, 0xFF0000, 0x00FF00, 0x0000FF}; }

namespace {

bool sameFormat(const PixelFormat& a, const PixelFormat& b)
{
    return a.bits == b.bits && a.redMask == b.redMask && a.greenMask == b.greenMask &&
           a.blueMask == b.blueMask;
}

bool supported(const PixelFormat& f)
{
    if (f.bits == 8) return true;
    if (f.bits == 16)
        return sameFormat(f, PixelFormat::rgb565()) || sameFormat(f, PixelFormat::rgb555());
    if (f.bits == 24 || f.bits == 32)
        return sameFormat(f, f.bits == 24 ? PixelFormat::rgb24() : PixelFormat::rgb32());
    return false;
}

// Pixel load and store by size; memcpy of a fixed size compiles to one move
// and keeps the byte buffer free of type punning.
template<int Bytes> inline uint32_t load(const uint8_t* p)
{
    if constexpr (Bytes == 1) {
        return *p;
    } else if constexpr (Bytes == 2) {
        uint16_t v;
        std::memcpy(&v, p, 2);
        return v;
    } else if constexpr (Bytes == 3) {
        return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16);
    } else {
        uint32_t v;
        std::memcpy(&v, p, 4);
        return v;
    }
}

template<int Bytes> inline void store(uint8_t* p, uint32_t v)
{
    if constexpr (Bytes == 1) {
        *p = static_cast<uint8_t>(v);
    } else if constexpr (Bytes == 2) {
        const uint16_t w = static_cast<uint16_t>(v);
        std::memcpy(p, &w, 2);
    } else if constexpr (Bytes == 3) {
        p[0] = static_cast<uint8_t>(v);
        p[1] = static_cast<uint8_t>(v >> 8);
        p[2] = static_cast<uint8_t>(v >> 16);
    } else {
        std::memcpy(p, &v, 4);
    }
}

// True when the rectangle is non-empty and lies inside a width x height area.
bool fits(int64_t left, int64_t top, int64_t right, int64_t bottom, int width, int height)
{
    return left >= 0 && top >= 0 && left < right && top < bottom && right <= width &&
           bottom <= height;
}

bool fits(const Rect& r, const Surface& s)
{
    return fits(r.left, r.top, r.right, r.bottom, s.width(), s.height());
}

// Colour key as "value - low <= span" (unsigned), one compare per pixel; a
// surface without a key gets a range no pixel value falls into.
struct KeyRange {
    uint32_t low;
    uint32_t span;
    bool any;
};

KeyRange keyOf(const Surface& s)
{
    if (!s.hasColorKey() || s.colorKeyHigh() < s.colorKeyLow()) return {0, 0, false};
    return {s.colorKeyLow(), s.colorKeyHigh() - s.colorKeyLow(), true};
}

// Lane type of a pixel size that fits a vector lane (3-byte pixels don't),
// and the 16-byte vector of such lanes.
template<int Bytes> struct LaneOf;
template<> struct LaneOf<1> {
    using type = uint8_t;
};
template<> struct LaneOf<2> {
    using type = uint16_t;
};
template<> struct LaneOf<4> {
    using type = uint32_t;
};
template<typename Lane> struct VectorOf;
template<> struct VectorOf<uint8_t> {
    typedef uint8_t type __attribute__((vector_size(16)));
};
template<> struct VectorOf<uint16_t> {
    typedef uint16_t type __attribute__((vector_size(16)));
};
template<> struct VectorOf<uint32_t> {
    typedef uint32_t type __attribute__((vector_size(16)));
};

// One keyed row, 16 bytes at a time: a lane keeps the destination pixel where
// the source pixel lies in the key range and takes the source pixel elsewhere.
// The key is first fitted to the lane width so narrow lanes compare exactly.
template<typename Lane>
[[gnu::always_inline]] inline void keyedRowVector(uint8_t* dst, const uint8_t* src, size_t count,
                                                  KeyRange key)
{
    using Vec = typename VectorOf<Lane>::type;
    constexpr size_t kLanes = 16 / sizeof(Lane);
    constexpr uint32_t kLaneMax = static_cast<Lane>(~Lane{0});
    if (key.low > kLaneMax) {  // no pixel value can be keyed
        std::memcpy(dst, src, count * sizeof(Lane));
        return;
    }
    const uint32_t span = key.span > kLaneMax - key.low ? kLaneMax - key.low : key.span;
    const Vec low = Vec{} + static_cast<Lane>(key.low);
    const Vec spanV = Vec{} + static_cast<Lane>(span);
    size_t i = 0;
    for (; i + kLanes <= count; i += kLanes) {
        Vec v, old;
        std::memcpy(&v, src + i * sizeof(Lane), sizeof v);
        std::memcpy(&old, dst + i * sizeof(Lane), sizeof old);
        const Vec opaque = reinterpret_cast<Vec>((v - low) > spanV);
        const Vec out = (v & opaque) | (old & ~opaque);
        std::memcpy(dst + i * sizeof(Lane), &out, sizeof out);
    }
    for (; i < count; ++i) {
        Lane v;
        std::memcpy(&v, src + i * sizeof(Lane), sizeof v);
        if (static_cast<Lane>(v - static_cast<Lane>(key.low)) > span)
            std::memcpy(dst + i * sizeof(Lane), &v, sizeof v);
    }
}

// 3-byte pixels, four at a time as three 32-bit words: each pixel's key test
// becomes a byte mask over the bytes it occupies, and the words are blended.
inline void keyedQuad24(uint8_t* dst, const uint8_t* src, KeyRange key)
{
    auto opaque = [key](uint32_t v) { return (v - key.low) > key.span ? 0xFFFFFFFFu : 0u; };
    const uint32_t s0 = load<4>(src), s1 = load<4>(src + 4), s2 = load<4>(src + 8);
    const uint32_t k0 = opaque(s0 & 0xFFFFFF);
    const uint32_t k1 = opaque((s0 >> 24) | ((s1 & 0xFFFF) << 8));
    const uint32_t k2 = opaque((s1 >> 16) | ((s2 & 0xFF) << 16));
    const uint32_t k3 = opaque(s2 >> 8);
    const uint32_t m0 = (k0 & 0x00FFFFFF) | (k1 & 0xFF000000);
    const uint32_t m1 = (k1 & 0x0000FFFF) | (k2 & 0xFFFF0000);
    const uint32_t m2 = (k2 & 0x000000FF) | (k3 & 0xFFFFFF00);
    // Word by word, so no wider read ever has to wait for narrower writes.
    store<4>(dst, (s0 & m0) | (load<4>(dst) & ~m0));
    store<4>(dst + 4, (s1 & m1) | (load<4>(dst + 4) & ~m1));
    store<4>(dst + 8, (s2 & m2) | (load<4>(dst + 8) & ~m2));
}

using Bytes16 = uint8_t __attribute__((vector_size(16)));

// A single key value (every key the game sets is one) repeated with the
// 3-byte pixel period over 16 pixels, 48 bytes: a block that matches it
// nowhere holds no keyed pixel, one that matches it everywhere holds nothing
// else, and neither needs a test per pixel.
struct KeyBlock24 {
    static constexpr int kPixels = 16;
    Bytes16 part[3];

    explicit KeyBlock24(uint32_t key)
    {
        uint8_t bytes[3 * kPixels];
        for (int i = 0; i < 3 * kPixels; ++i) bytes[i] = static_cast<uint8_t>(key >> (8 * (i % 3)));
        std::memcpy(part, bytes, sizeof part);
    }
    static bool usable(KeyRange key) { return key.any && key.span == 0 && key.low <= 0xFFFFFF; }
};

bool allLanesSet(Bytes16 v, uint64_t want)
{
    uint64_t halves[2];
    std::memcpy(halves, &v, sizeof halves);
    return halves[0] == want && halves[1] == want;
}

// A mixed block of 16 three-byte pixels blended in vectors. `eq` marks the
// bytes equal to the key's byte at that place; a pixel is keyed when all
// three of its bytes are. The 48 bytes are handled as six little-endian
// 64-bit words, where moving every byte one place along the block is a shift
// with a carry from the neighbouring word.
using Words2 = uint64_t __attribute__((vector_size(16)));

// The block's bytes moved `bytes` places toward its start (byte i takes byte
// i + bytes); `next` is the following part (zero after the last).
inline Words2 fromLater(Words2 part, Words2 next, int bytes)
{
    const Words2 carry = __builtin_shufflevector(part, next, 1, 2);
    return (part >> (8 * bytes)) | (carry << (64 - 8 * bytes));
}

// Moved toward the block's end (byte i takes byte i - bytes); `previous` is
// the part before (zero before the first).
inline Words2 fromEarlier(Words2 part, Words2 previous, int bytes)
{
    const Words2 carry = __builtin_shufflevector(previous, part, 1, 2);
    return (part << (8 * bytes)) | (carry >> (64 - 8 * bytes));
}

inline void blendBlock24(uint8_t* dst, const Bytes16 s[3], const Bytes16 eqBytes[3])
{
    // 0xFF on the first byte of every pixel (bytes 0, 3, 6, ... of the block).
    constexpr uint64_t kA = 0x00FF0000FF0000FFull, kB = 0xFF0000FF0000FF00ull,
                       kC = 0x0000FF0000FF0000ull;
    static constexpr Words2 kFirstByte[3] = {{kA, kB}, {kC, kA}, {kB, kC}};
    const Words2 zero{};
    Words2 eq[3], first[3];
    std::memcpy(eq, eqBytes, sizeof eq);
    for (int i = 0; i < 3; ++i) {
        const Words2 next = i < 2 ? eq[i + 1] : zero;
        first[i] = eq[i] & fromLater(eq[i], next, 1) & fromLater(eq[i], next, 2) & kFirstByte[i];
    }
    Bytes16 d[3];
    std::memcpy(d, dst, sizeof d);
    for (int i = 0; i < 3; ++i) {
        const Words2 previous = i ? first[i - 1] : zero;
        const Words2 keyed =
            first[i] | fromEarlier(first[i], previous, 1) | fromEarlier(first[i], previous, 2);
        const Bytes16 mask = reinterpret_cast<Bytes16>(keyed);
        d[i] = (s[i] & ~mask) | (d[i] & mask);
    }
    std::memcpy(dst, d, sizeof d);
}

[[gnu::always_inline]] inline void keyedRow24(uint8_t* dst, const uint8_t* src, int width,
                                              KeyRange key, const KeyBlock24* block)
{
    int x = 0;
    if (block) {
        for (; x + KeyBlock24::kPixels <= width; x += KeyBlock24::kPixels, src += 48, dst += 48) {
            Bytes16 s[3];
            std::memcpy(s, src, sizeof s);
            const Bytes16 e0 = reinterpret_cast<Bytes16>(s[0] == block->part[0]);
            const Bytes16 e1 = reinterpret_cast<Bytes16>(s[1] == block->part[1]);
            const Bytes16 e2 = reinterpret_cast<Bytes16>(s[2] == block->part[2]);
            if (allLanesSet(e0 | e1 | e2, 0))
                std::memcpy(dst, s, sizeof s);
            else if (!allLanesSet(e0 & e1 & e2, ~uint64_t{0})) {
                const Bytes16 eq[3] = {e0, e1, e2};
                blendBlock24(dst, s, eq);
            }
        }
    }
    for (; x + 4 <= width; x += 4, src += 12, dst += 12) keyedQuad24(dst, src, key);
    for (; x < width; ++x, src += 3, dst += 3) {
        const uint32_t v = load<3>(src);
        if ((v - key.low) > key.span) store<3>(dst, v);
    }
}

// One keyed run of `count` pixels of any size; inlined into each row loop,
// which keeps the per-row set-up of the keyed copies out of the loops.
template<int Bytes>
[[gnu::always_inline]] inline void keyedRun(uint8_t* dst, const uint8_t* src, int count,
                                            KeyRange key, const KeyBlock24* block)
{
    if (count <= 0) return;
    if constexpr (Bytes == 3)
        keyedRow24(dst, src, count, key, block);
    else
        keyedRowVector<typename LaneOf<Bytes>::type>(dst, src, static_cast<size_t>(count), key);
}

// One row of a keyed copy of source columns [left, left + width): the
// row's key-free runs are copied as they are, the pixels between them keyed.
template<int Bytes>
void keyedRowBySpans(uint8_t* dst, const uint8_t* srcRow, int left, int width, KeyRange key,
                     const KeyBlock24* block, const KeyFreeSpans& spans, int row)
{
    const uint32_t right = static_cast<uint32_t>(left + width);
    uint32_t at = static_cast<uint32_t>(left);
    auto out = [&](uint32_t x) { return dst + static_cast<size_t>(x - left) * Bytes; };
    auto in = [&](uint32_t x) { return srcRow + static_cast<size_t>(x) * Bytes; };
    for (uint32_t i = spans.rowFirst[row]; i < spans.rowFirst[row + 1] && at < right; ++i) {
        const uint32_t begin = spans.begins[i] > at ? spans.begins[i] : at;
        const uint32_t end = spans.ends[i] < right ? spans.ends[i] : right;
        if (begin >= end) continue;
        keyedRun<Bytes>(out(at), in(at), static_cast<int>(begin - at), key, block);
        std::memcpy(out(begin), in(begin), static_cast<size_t>(end - begin) * Bytes);
        at = end;
    }
    if (at < right) keyedRun<Bytes>(out(at), in(at), static_cast<int>(right - at), key, block);
}

// `spans` (may be null) are the source surface's; srcLeft and srcTop place
// src within it.
template<int Bytes>
void copyRows(uint8_t* dst, size_t dstPitch, const uint8_t* src, size_t srcPitch, int width,
              int height, KeyRange key, const KeyFreeSpans* spans, int srcLeft, int srcTop)
{
    const size_t rowBytes = static_cast<size_t>(width) * Bytes;
    if (!key.any) {
        for (int y = 0; y < height; ++y, dst += dstPitch, src += srcPitch)
            std::memcpy(dst, src, rowBytes);
        return;
    }
    const KeyBlock24 pattern(key.low);
    const KeyBlock24* block = Bytes == 3 && KeyBlock24::usable(key) ? &pattern : nullptr;
    const uint8_t* srcRowStart = src - static_cast<size_t>(srcLeft) * Bytes;
    for (int y = 0; y < height; ++y, dst += dstPitch, src += srcPitch, srcRowStart += srcPitch) {
        const int row = srcTop + y;
        if (spans && spans->rowFirst[row + 1] > spans->rowFirst[row])
            keyedRowBySpans<Bytes>(dst, srcRowStart, srcLeft, width, key, block, *spans, row);
        else
            keyedRun<Bytes>(dst, src, width, key, block);
    }
}

template<int Bytes> void findKeyFreeSpans(const Surface& s, KeyRange key, KeyFreeSpans& spans)
{
    spans.rowFirst.assign(1, 0);
    spans.begins.clear();
    spans.ends.clear();
    for (int y = 0; y < s.height(); ++y) {
        const uint8_t* in = s.row(y);
        int run = 0;
        for (int x = 0; x <= s.width(); ++x) {
            if (x < s.width() &&
                (load<Bytes>(in + static_cast<size_t>(x) * Bytes) - key.low) > key.span) {
                ++run;
                continue;
            }
            if (run >= KeyFreeSpans::kMinPixels) {
                spans.begins.push_back(static_cast<uint32_t>(x - run));
                spans.ends.push_back(static_cast<uint32_t>(x));
            }
            run = 0;
        }
        spans.rowFirst.push_back(static_cast<uint32_t>(spans.begins.size()));
    }
}

// Nearest-sample positions along one axis: destination step i samples source
// offset floor((2i + 1) * srcLen / (2 * dstLen)), the source pixel under the
// centre of destination pixel i, stepped without a division per pixel.
struct Sampler {
    int64_t q, r, stepQ, stepR, den;

    Sampler(int64_t srcLen, int64_t dstLen)
        : q(srcLen / (2 * dstLen)),
          r(srcLen % (2 * dstLen)),
          stepQ((2 * srcLen) / (2 * dstLen)),
          stepR((2 * srcLen) % (2 * dstLen)),
          den(2 * dstLen)
    {}
    void next()
    {
        q += stepQ;
        r += stepR;
        if (r >= den) {
            r -= den;
            ++q;
        }
    }
};

// Only the part c of the destination d is written; every pixel there gets the
// source pixel it would get were all of d drawn.
template<int Bytes>
void scaleRows(Surface& dst, const Rect& d, const Rect& c, const Surface& src, const Rect& s,
               KeyRange key)
{
    const int dw = d.right - d.left;
    const int dh = d.bottom - d.top;
    // Byte offset of each destination column's source pixel, the same on every
    // row; a destination row is never wider than kMaxSide.
    uint32_t columns[Surface::kMaxSide];
    Sampler cols(s.right - s.left, dw);
    for (int x = 0; x < dw; ++x, cols.next()) columns[x] = static_cast<uint32_t>(cols.q) * Bytes;
    const int x0 = c.left - d.left;
    const int x1 = c.right - d.left;

    uint8_t* pixels = dst.pixelsFor(c);
    Sampler rows(s.bottom - s.top, dh);
    for (int y = 0; y < dh; ++y, rows.next()) {
        if (d.top + y < c.top || d.top + y >= c.bottom) continue;
        const uint8_t* in =
            src.row(static_cast<int>(s.top + rows.q)) + static_cast<size_t>(s.left) * Bytes;
        uint8_t* out = pixels + static_cast<size_t>(d.top + y) * dst.pitch() +
                       static_cast<size_t>(d.left) * Bytes;
        if (!key.any) {
            for (int x = x0; x < x1; ++x)
                store<Bytes>(out + x * Bytes, load<Bytes>(in + columns[x]));
            continue;
        }
        for (int x = x0; x < x1; ++x) {
            const uint32_t v = load<Bytes>(in + columns[x]);
            store<Bytes>(out + x * Bytes,
                         (v - key.low) > key.span ? v : load<Bytes>(out + x * Bytes));
        }
    }
}

template<int Bytes> void fillRows(Surface& s, const Rect& r, uint32_t value)
{
    uint8_t* pixels = s.pixelsFor(r);
    for (int y = r.top; y < r.bottom; ++y) {
        uint8_t* out =
            pixels + static_cast<size_t>(y) * s.pitch() + static_cast<size_t>(r.left) * Bytes;
        if constexpr (Bytes == 1) {
            std::memset(out, static_cast<int>(value & 0xFF), static_cast<size_t>(r.right - r.left));
        } else {
            for (int x = r.left; x < r.right; ++x, out += Bytes) store<Bytes>(out, value);
        }
    }
}

// Dispatches on the pixel size once per call, never per pixel.
template<template<int> class Op, typename... Args> void bySize(int bytes, Args&&... args)
{
    switch (bytes) {
    case 1: Op<1>::run(args...); break;
    case 2: Op<2>::run(args...); break;
    case 3: Op<3>::run(args...); break;
    case 4: Op<4>::run(args...); break;
    default: break;
    }
}

template<int B> struct CopyOp {
    static void run(uint8_t* d, size_t dp, const uint8_t* s, size_t sp, int w, int h, KeyRange k,
                    const KeyFreeSpans* spans, int left, int top)
    {
        copyRows<B>(d, dp, s, sp, w, h, k, spans, left, top);
    }
};
template<int B> struct SpansOp {
    static void run(const Surface& s, KeyRange k, KeyFreeSpans& spans)
    {
        findKeyFreeSpans<B>(s, k, spans);
    }
};
template<int B> struct ScaleOp {
    static void run(Surface& dst, const Rect& d, const Rect& c, const Surface& src, const Rect& s,
                    KeyRange k)
    {
        scaleRows<B>(dst, d, c, src, s, k);
    }
};
template<int B> struct FillOp {
    static void run(Surface& s, const Rect& r, uint32_t v) { fillRows<B>(s, r, v); }
};

// Channel of a 16-bit pixel (5 or 6 bits wide), widened to 8 bits by
// repeating its top bits so that full intensity stays 255.
struct Channel {
    int shift;
    int width;
    uint32_t max;

    explicit Channel(uint32_t mask)
        : shift(mask ? std::countr_zero(mask) : 0),
          width(std::popcount(mask)),
          max(mask ? mask >> shift : 0)
    {}
    uint32_t widen(uint32_t pixel) const
    {
        const uint32_t v = (pixel >> shift) & max;
        return (v << (8 - width)) | (v >> (2 * width - 8));
    }
    uint32_t narrow(uint8_t c) const
    {
        return width >= 8 ? uint32_t(c) << shift : (uint32_t(c) >> (8 - width)) << shift;
    }
};

// 16-bit pixels widened through two 256-entry tables, one per byte. Every
// bit of a widened channel copies exactly one bit of the pixel, so the widened
// pixel is the OR of what its low byte and its high byte give on their own.
struct Widening16 {
    uint32_t low[256];
    uint32_t high[256];

    explicit Widening16(const PixelFormat& f)
    {
        if (f.bits != 16) return;
        const Channel r(f.redMask), g(f.greenMask), b(f.blueMask);
        auto widen = [&](uint32_t p) {
            return (r.widen(p) << 16) | (g.widen(p) << 8) | b.widen(p);
        };
        for (uint32_t i = 0; i < 256; ++i) {
            low[i] = 0xFF000000u | widen(i);
            high[i] = widen(i << 8);
        }
    }
};

}  // namespace

// ---------------------------------------------------------------------------
// Surface
// ---------------------------------------------------------------------------

// Versions count up across every surface of the process (one thread draws).
static uint64_t g_lastSurfaceVersion = 0;

Surface::Surface(int width, int height, const PixelFormat& format, size_t pitch)
    : width_(width),
      height_(height),
      format_(format),
      pitch_(pitch),
      version_(++g_lastSurfaceVersion)
{
    damage_.add({0, 0, width, height});  // all of it is news to any presenter
}

void Surface::touch() { version_ = ++g_lastSurfaceVersion; }

void Surface::touchAll()
{
    touch();
    damage_.add({0, 0, width_, height_});
}

DirtyRects Surface::takeDamage()
{
    const DirtyRects taken = damage_;
    damage_.clear();
    return taken;
}

std::unique_ptr<Surface> Surface::create(int width, int height, const PixelFormat& format)
{
    if (width < 1 || height < 1 || width > kMaxSide || height > kMaxSide || !supported(format))
        return nullptr;
    const size_t rowBytes = static_cast<size_t>(width) * static_cast<size_t>(format.bits / 8);
    const size_t pitch = (rowBytes + 3) & ~size_t{3};
    try {
        std::unique_ptr<Surface> s(new Surface(width, height, format, pitch));
        s->pixels_.assign(pitch * static_cast<size_t>(height), 0);
        return s;
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

uint32_t Surface::pixel(int x, int y) const
{
    const uint8_t* p = row(y) + static_cast<size_t>(x) * bytesPerPixel();
    switch (bytesPerPixel()) {
    case 1: return load<1>(p);
    case 2: return load<2>(p);
    case 3: return load<3>(p);
    default: return load<4>(p);
    }
}

void Surface::setPixel(int x, int y, uint32_t value)
{
    uint8_t* p = pixelsFor({x, y, x + 1, y + 1}) + static_cast<size_t>(y) * pitch_ +
                 static_cast<size_t>(x) * bytesPerPixel();
    switch (bytesPerPixel()) {
    case 1: store<1>(p, value); break;
    case 2: store<2>(p, value); break;
    case 3: store<3>(p, value); break;
    default: store<4>(p, value); break;
    }
}

void Surface::setColorKey(uint32_t low, uint32_t high)
{
    touch();
    hasKey_ = true;
    keyLow_ = low;
    keyHigh_ = high;
}

uint32_t Surface::colourToPixel(uint32_t colour, const SystemPalette& palette) const
{
    const uint8_t red = colour & 0xFF;
    const uint8_t green = (colour >> 8) & 0xFF;
    const uint8_t blue = (colour >> 16) & 0xFF;
    if (format_.bits == 8) return static_cast<uint32_t>(palette.nearestIndex(red, green, blue));
    return Channel(format_.redMask).narrow(red) | Channel(format_.greenMask).narrow(green) |
           Channel(format_.blueMask).narrow(blue);
}

const KeyFreeSpans* Surface::keyFreeSpans() const
{
    const KeyRange key = keyOf(*this);
    if (!key.any) return nullptr;
    if (!spans_) spans_ = std::make_shared<KeyFreeSpans>();
    if (spans_->version != version_ || spans_->rowFirst.empty()) {
        bySize<SpansOp>(bytesPerPixel(), *this, key, *spans_);
        spans_->version = version_;
    }
    return spans_.get();
}

SurfaceResult Surface::fill(const Rect& r, uint32_t value)
{
    if (lost_) return SurfaceResult::Lost;
    if (!fits(r, *this)) return SurfaceResult::InvalidRect;
    bySize<FillOp>(bytesPerPixel(), *this, r, value);
    return SurfaceResult::Ok;
}

// ---------------------------------------------------------------------------
// Copies
// ---------------------------------------------------------------------------

SurfaceResult copyKeyed(Surface& dst, int x, int y, const Surface& src, const Rect& srcRect,
                        const Rect* clip)
{
    if (dst.lost() || src.lost()) return SurfaceResult::Lost;
    if (!sameFormat(dst.format(), src.format())) return SurfaceResult::FormatMismatch;
    if (!fits(srcRect, src)) return SurfaceResult::InvalidRect;
    const int64_t w = int64_t{srcRect.right} - srcRect.left;
    const int64_t h = int64_t{srcRect.bottom} - srcRect.top;
    if (!fits(x, y, x + w, y + h, dst.width(), dst.height())) return SurfaceResult::InvalidRect;

    const Rect whole{x, y, static_cast<int>(x + w), static_cast<int>(y + h)};
    const Rect d = clip ? intersection(whole, *clip) : whole;
    if (isEmpty(d)) return SurfaceResult::Ok;
    const int srcLeft = srcRect.left + (d.left - x);
    const int srcTop = srcRect.top + (d.top - y);
    const int bytes = dst.bytesPerPixel();
    uint8_t* pixels = dst.pixelsFor(d);
    bySize<CopyOp>(
        bytes,
        pixels + static_cast<size_t>(d.top) * dst.pitch() + static_cast<size_t>(d.left) * bytes,
        dst.pitch(), src.row(srcTop) + static_cast<size_t>(srcLeft) * bytes, src.pitch(),
        d.right - d.left, d.bottom - d.top, keyOf(src), src.keyFreeSpans(), srcLeft, srcTop);
    return SurfaceResult::Ok;
}

SurfaceResult copyKeyedScaled(Surface& dst, const Rect& dstRect, const Surface& src,
                              const Rect& srcRect, const Rect* clip)
{
    if (dst.lost() || src.lost()) return SurfaceResult::Lost;
    if (!sameFormat(dst.format(), src.format())) return SurfaceResult::FormatMismatch;
    if (!fits(srcRect, src) || !fits(dstRect, dst)) return SurfaceResult::InvalidRect;
    const Rect written = clip ? intersection(dstRect, *clip) : dstRect;
    if (isEmpty(written)) return SurfaceResult::Ok;
    bySize<ScaleOp>(dst.bytesPerPixel(), dst, dstRect, written, src, srcRect, keyOf(src));
    return SurfaceResult::Ok;
}

// ---------------------------------------------------------------------------
// Presenting
// ---------------------------------------------------------------------------

void convertToRgb32(const Surface& s, const SystemPalette& palette, uint32_t* out, size_t outStride)
{
    convertToRgb32(s, palette, out, outStride, {0, 0, s.width(), s.height()});
}

void convertToRgb32(const Surface& s, const SystemPalette& palette, uint32_t* out, size_t outStride,
                    const Rect& area)
{
    const Rect a = intersection(area, {0, 0, s.width(), s.height()});
    if (isEmpty(a)) return;
    const int w = a.right - a.left;
    const int bytes = s.bytesPerPixel();
    const Widening16 wide(s.format());
    out += static_cast<size_t>(a.top) * outStride + static_cast<size_t>(a.left);
    for (int y = a.top; y < a.bottom; ++y, out += outStride) {
        const uint8_t* in = s.row(y) + static_cast<size_t>(a.left) * bytes;
        switch (s.bitsPerPixel()) {
        case 8:
            for (int x = 0; x < w; ++x) out[x] = palette.rgb(in[x]);
            break;
        case 16:
            for (int x = 0; x < w; ++x) {
                const uint32_t p = load<2>(in + 2 * x);
                out[x] = wide.low[p & 0xFF] | wide.high[p >> 8];
            }
            break;
        case 24:
            for (int x = 0; x < w; ++x) out[x] = 0xFF000000u | load<3>(in + 3 * x);
            break;
        default:
            for (int x = 0; x < w; ++x) out[x] = 0xFF000000u | (load<4>(in + 4 * x) & 0xFFFFFFu);
            break;
        }
    }
}

}  // namespace pq
