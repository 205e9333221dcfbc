// The sprite blitters' own clipping against the 400 x 300 game area, checked
// pixel by pixel against the whole back surface.
#include <sstream>

#include "graphics_fixture.h"

namespace {

// Source pixel (x, y) holds 0x01yyyxxx, so every drawn pixel says where it came from.
uint32_t sourcePixel(int x, int y) { return 0x01000000u | (uint32_t(y) << 12) | uint32_t(x); }

// Slot kIndex of klObjectTable holds a 500 x 400 source filled with sourcePixel values and key
// colour 0. expected mirrors the 400 x 300 back surface and starts black. Each check fills it
// through expectCopy or expectScaled before comparing with difference.
class BlitterTest : public GraphicsTest {
protected:
    static constexpr int kIndex = 1;

    void SetUp() override
    {
        GraphicsTest::SetUp();
        initDisplay();
        klObject& entry = klObjectTable[kIndex];
        entry.name = "source";
        entry.surface = pq::Surface::create(500, 400, pq::displayFormat());
        for (int y = 0; y < 400; ++y)
            for (int x = 0; x < 500; ++x) entry.surface->setPixel(x, y, sourcePixel(x, y));
        // Every sourcePixel has bit 24 set, so no source pixel equals the key until a test writes
        // a 0 itself.
        entry.surface->setColorKey(0, 0);
        expected.assign(klAreaWidth * klAreaHeight, 0);
    }

    // Expect source (sx, sy, w x h) unscaled at (dx, dy).
    void expectCopy(int dx, int dy, int sx, int sy, int w, int h)
    {
        // Callers must pass a rectangle inside the area, since nothing here clips the writes into
        // expected.
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                expected[(dy + y) * klAreaWidth + dx + x] = sourcePixel(sx + x, sy + y);
    }

    // Expect the source rectangle scaled into the destination rectangle,
    // sampled under each destination pixel's centre.
    void expectScaled(pq::Rect d, pq::Rect s)
    {
        const int dw = d.right - d.left, dh = d.bottom - d.top;
        const int sw = s.right - s.left, sh = s.bottom - s.top;
        // Destination pixel x samples source column s.left + (2x + 1) * sw / (2 dw); squeezing 364
        // columns into 99, x = 0 reads column 1 and x = 98 reads 197 * 364 / 198 = 362.
        for (int y = 0; y < dh; ++y)
            for (int x = 0; x < dw; ++x)
                expected[(d.top + y) * klAreaWidth + d.left + x] = sourcePixel(
                    s.left + (2 * x + 1) * sw / (2 * dw), s.top + (2 * y + 1) * sh / (2 * dh));
    }

    // "" when the back surface equals `expected`, else the first difference.
    std::string difference() const
    {
        // Scanning row by row makes the reported pixel the topmost, then leftmost, mismatch.
        const pq::Surface* back = klDrawBackSurface();
        for (int y = 0; y < klAreaHeight; ++y)
            for (int x = 0; x < klAreaWidth; ++x)
                if (back->pixel(x, y) != expected[y * klAreaWidth + x]) {
                    std::ostringstream out;
                    out << "at (" << x << ", " << y << ") got " << std::hex << back->pixel(x, y)
                        << " want " << expected[y * klAreaWidth + x];
                    return out.str();
                }
        return "";
    }

    std::vector<uint32_t> expected;
};

// One call of klDrawObject with its destination and source rectangle, and, when drawn, the w x h
// block of source (sx, sy) expected at (dx, dy).
struct CopyCase {
    const char* what;
    int x, y;
    pq::Rect src;
    bool drawn;
    int dx, dy, sx, sy, w, h;  // what lands where, when drawn
};

TEST_F(BlitterTest, ObjectIsClippedByHandToTheArea)
{
    // Clipping moves the source with the destination: at x -30 the first 30 source columns are cut
    // and 70 are drawn from x 0, and at (-10, -10) the source (100, 200) starts at (110, 210) with
    // 40 x 40 left. A rectangle starting at x 400 or y 300, or ending at or before the area's left
    // or top edge, draws nothing.
    const CopyCase cases[] = {
        {"inside", 10, 20, {0, 0, 100, 50}, true, 10, 20, 0, 0, 100, 50},
        {"left edge", -30, 10, {0, 0, 100, 50}, true, 0, 10, 30, 0, 70, 50},
        {"right edge", 350, 10, {0, 0, 100, 50}, true, 350, 10, 0, 0, 50, 50},
        {"top edge", 5, -20, {0, 0, 100, 50}, true, 5, 0, 0, 20, 100, 30},
        {"bottom edge", 5, 280, {0, 0, 100, 50}, true, 5, 280, 0, 0, 100, 20},
        {"both sides", -50, 0, {0, 0, 500, 50}, true, 0, 0, 50, 0, 400, 50},
        {"whole area", 0, 0, {0, 0, 400, 300}, true, 0, 0, 0, 0, 400, 300},
        {"offset source", -10, -10, {100, 200, 150, 250}, true, 0, 0, 110, 210, 40, 40},
        {"at x 400", 400, 0, {0, 0, 100, 50}, false, 0, 0, 0, 0, 0, 0},
        {"at y 300", 0, 300, {0, 0, 100, 50}, false, 0, 0, 0, 0, 0, 0},
        {"beyond right", 900, 0, {0, 0, 100, 50}, false, 0, 0, 0, 0, 0, 0},
        {"wholly left", -100, 0, {0, 0, 100, 50}, false, 0, 0, 0, 0, 0, 0},
        {"far left", -150, 0, {0, 0, 100, 50}, false, 0, 0, 0, 0, 0, 0},
        {"wholly above", 0, -50, {0, 0, 100, 50}, false, 0, 0, 0, 0, 0, 0},
        {"inverted source", 0, 0, {50, 0, 10, 50}, false, 0, 0, 0, 0, 0, 0},
        // The game's rules don't look at the source surface: the platform refuses these.
        {"source past its right", 0, 0, {450, 0, 550, 50}, false, 0, 0, 0, 0, 0, 0},
        {"negative source", 10, 0, {-10, 0, 50, 50}, false, 0, 0, 0, 0, 0, 0},
        {"extreme position", INT32_MIN, INT32_MIN, {0, 0, 100, 50}, false, 0, 0, 0, 0, 0, 0},
        {"extreme source", 0, 0, {INT32_MIN, 0, INT32_MAX, 50}, false, 0, 0, 0, 0, 0, 0},
    };
    for (const CopyCase& c : cases) {
        // Both the back surface and expected are cleared for each case, so one case's pixels
        // cannot satisfy the next.
        klDrawClear();
        expected.assign(expected.size(), 0);
        klDrawObject(c.x, c.y, kIndex, c.src.left, c.src.top, c.src.right, c.src.bottom);
        if (c.drawn) expectCopy(c.dx, c.dy, c.sx, c.sy, c.w, c.h);
        EXPECT_EQ(difference(), "") << c.what;
    }
}

// One call of klDrawObjectStretch and, when drawn, the destination rectangle it fills and the part
// of the source sampled into it.
struct StretchCase {
    const char* what;
    int x, y, width, height;
    pq::Rect src;
    bool drawn;
    pq::Rect dst;     // where it lands, when drawn
    pq::Rect sample;  // the source rectangle squeezed into it
};

TEST_F(BlitterTest, StretchIsSqueezedIntoTheAreaUpToColumn398AndRow298)
{
    // Left and top overhangs keep the whole source squeezed into what is visible: at x -10 a
    // 100-wide stretch fills columns 0 to 90 from all 100 source columns. At the bottom, rows end
    // at 299 and the source keeps rows by a whole-number scale. 49 rows at scale 2 keep 49 / 2 =
    // 24 source rows, and scale 1.5 counts as 1 and keeps 39. A shrink of 100 rows into 50 keeps
    // 29 * 2 = 58.
    const StretchCase cases[] = {
        {"double width",
         10,
         10,
         200,
         160,
         {0, 0, 100, 160},
         true,
         {10, 10, 210, 170},
         {0, 0, 100, 160}},
        {"shrink 364x56 to 99x15",
         160,
         142,
         99,
         15,
         {0, 0, 364, 56},
         true,
         {160, 142, 259, 157},
         {0, 0, 364, 56}},
        {"right edge at 400",
         300,
         0,
         100,
         50,
         {0, 0, 100, 50},
         true,
         {300, 0, 399, 50},
         {0, 0, 100, 50}},
        {"left of area", -10, 0, 100, 50, {0, 0, 100, 50}, true, {0, 0, 90, 50}, {0, 0, 100, 50}},
        {"above area", 0, -10, 100, 50, {0, 0, 100, 50}, true, {0, 0, 100, 40}, {0, 0, 100, 50}},
        // Bottom clamp: the source is trimmed by the whole scale factor.
        {"bottom edge at 300",
         0,
         250,
         100,
         50,
         {0, 0, 100, 50},
         true,
         {0, 250, 100, 299},
         {0, 0, 100, 49}},
        {"bottom, doubled",
         0,
         250,
         100,
         100,
         {0, 0, 100, 50},
         true,
         {0, 250, 100, 299},
         {0, 0, 100, 24}},
        {"bottom, scale 1.5 trims as 1",
         0,
         260,
         100,
         75,
         {0, 10, 100, 60},
         true,
         {0, 260, 100, 299},
         {0, 10, 100, 49}},
        // Shrinking past the bottom: the rows left keep their share of the source.
        {"bottom, shrinking",
         0,
         270,
         50,
         50,
         {0, 0, 100, 100},
         true,
         {0, 270, 50, 299},
         {0, 0, 100, 58}},
        {"bottom, empty source", 0, 270, 50, 50, {0, 5, 100, 5}, false, {}, {}},
        {"bottom, below area", 0, 320, 50, 50, {0, 0, 100, 50}, false, {}, {}},
        {"at x 399", 399, 0, 10, 10, {0, 0, 10, 10}, false, {}, {}},
        {"wholly left", -60, 0, 50, 50, {0, 0, 10, 10}, false, {}, {}},
        {"zero size", 10, 10, 0, 0, {0, 0, 10, 10}, false, {}, {}},
        {"source past its edge", 0, 0, 50, 50, {480, 0, 520, 10}, false, {}, {}},
        {"extreme size", 10, 10, INT32_MAX, INT32_MAX, {0, 0, 10, 10}, false, {}, {}},
    };
    for (const StretchCase& c : cases) {
        klDrawClear();
        expected.assign(expected.size(), 0);
        // Right edges end at column 399 even when the full width would fit, so a stretch that
        // starts at x 399 draws nothing.
        klDrawObjectStretch(c.x, c.y, kIndex, c.src.left, c.src.top, c.src.right, c.src.bottom,
                            c.width, c.height);
        if (c.drawn) expectScaled(c.dst, c.sample);
        EXPECT_EQ(difference(), "") << c.what;
    }
}

TEST_F(BlitterTest, StretchLeavesTheLastColumnAndRowUntouched)
{
    // A full-area stretch of the same size shows the limit: column 399 and row 299 stay black
    // while (398, 298) is drawn.
    klDrawObjectStretch(0, 0, kIndex, 0, 0, 400, 300, 400, 300);
    const pq::Surface* back = klDrawBackSurface();
    EXPECT_NE(back->pixel(398, 298), 0u);
    EXPECT_EQ(back->pixel(399, 10), 0u);
    EXPECT_EQ(back->pixel(10, 299), 0u);
}

TEST_F(BlitterTest, MissingPicturesAndSurfacesDrawNothing)
{
    // Indices without a loaded surface, negative ones and very large ones draw nothing with either
    // blitter.
    for (int index : {0, 2, -1, 256, INT32_MAX}) {
        klDrawObject(0, 0, index, 0, 0, 10, 10);
        klDrawObjectStretch(0, 0, index, 0, 0, 10, 10, 20, 20);
    }
    EXPECT_EQ(difference(), "");
    klDrawRelease();
    // The slot gets a fresh surface, so the failure can come only from the released display.
    klObjectTable[kIndex].surface = pq::Surface::create(10, 10, pq::displayFormat());
    EXPECT_EQ(klDrawObject(0, 0, kIndex, 0, 0, 10, 10), klResultFail);  // no back surface
}

TEST_F(BlitterTest, KeyColouredPixelsAreNotCopied)
{
    klObjectTable[kIndex].surface->setPixel(1, 0, 0);
    klDrawObject(0, 0, kIndex, 0, 0, 2, 1);
    // With centre sampling, stretched columns 11 and 12 read source columns (3 * 2) / 8 = 0 and (5
    // * 2) / 8 = 1, so column 12 lands on the key pixel and stays black.
    klDrawObjectStretch(10, 0, kIndex, 0, 0, 2, 1, 4, 1);
    const pq::Surface* back = klDrawBackSurface();
    EXPECT_EQ(back->pixel(0, 0), sourcePixel(0, 0));
    EXPECT_EQ(back->pixel(1, 0), 0u);
    EXPECT_EQ(back->pixel(11, 0), sourcePixel(0, 0));
    EXPECT_EQ(back->pixel(12, 0), 0u);
}

TEST_F(BlitterTest, ALostSourceMarksTheDisplayLost)
{
    klObjectTable[kIndex].surface->setLost(true);
    klDrawObject(0, 0, kIndex, 0, 0, 10, 10);
    EXPECT_EQ(klDisplayLost, 1);
    // The flag is reset after each call so that each blitter's own report is seen.
    klDisplayLost = 0;
    klDrawObjectStretch(0, 0, kIndex, 0, 0, 10, 10, 20, 20);
    EXPECT_EQ(klDisplayLost, 1);
    klDisplayLost = 0;
    // The source rectangle here runs from 20 back to 10, so this call fails for a reason other
    // than a lost surface.
    klDrawObject(0, 0, kIndex, 20, 0, 10, 10);  // any other error is ignored
    EXPECT_EQ(klDisplayLost, 0);
    // No call drew anything, so the back surface is still black.
    EXPECT_EQ(difference(), "");
}

}  // namespace
