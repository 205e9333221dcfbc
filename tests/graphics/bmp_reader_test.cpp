// The own 8-bit BMP reader: the exact conversion of each depth, and hostile
// files answered with "none".
#include <sys/stat.h>
#include <filesystem>

#include "graphics_fixture.h"

namespace {

class BmpReaderTest : public GraphicsTest {
protected:
    // Colours of indices 0..4: the key (stored as 254, 0, 255), black, a
    // bright grey, an ordinary colour, and one with channels at 246/247/255.
    static gfx::Bmp sample()
    {
        // Two rows of four indices cover all five colours; read top-down, pixel (0, 1) is index 4.
        gfx::Bmp bmp;
        bmp.width = 4;
        bmp.height = 2;
        bmp.colours[0] = {255, 0, 254, 0};
        bmp.colours[1] = {0, 0, 0, 0};
        bmp.colours[2] = {250, 250, 250, 0};
        bmp.colours[3] = {200, 20, 10, 0};
        bmp.colours[4] = {255, 247, 246, 0};
        bmp.rows = {0, 1, 2, 3,   // top row
                    4, 3, 2, 1};  // bottom row
        return bmp;
    }
};

struct DepthCase {
    int bits;
    uint32_t pixels[5];  // expected pixel value of indices 0..4
};

TEST_F(BmpReaderTest, ConvertsIndicesToEachDepth)
{
    // Only the key index gives pixel 0. Black becomes the smallest non-zero step of each channel:
    // 0x010101 at 24 bits, 1/2/1 at 5-6-5 and 1/1/1 at 5-5-5. 32-bit pixels carry 0x01 in the top
    // byte.
    const DepthCase cases[] = {
        {8, {0, 1, 2, 3, 4}},
        {16, {0, 0x0841, 0xFFDF, 0x10FA, 0xFFBF}},  // 5-6-5: 0 -> 1/2, 250 -> 31/62
        {15, {0, 0x0421, 0x7FFF, 0x087A, 0x7FDF}},  // 5-5-5
        {24, {0, 0x010101, 0xFAFAFA, 0x0A14C8, 0xF6F7FF}},
        {32, {0, 0x01010101, 0x01FAFAFA, 0x010A14C8, 0x01F6F7FF}},
    };
    const gfx::Bmp bmp = sample();
    const std::string file = writeBmp("sample.bmp", bmp);
    // The same file is read once per depth, with the display set up again each time.
    for (const DepthCase& c : cases) {
        useDepth(c.bits);
        initDisplay();
        const auto surface = klDrawBMPToDirectDrawSurface(file.c_str());
        ASSERT_NE(surface, nullptr) << c.bits;
        // A 15-bit display still reports 16 bits per pixel.
        EXPECT_EQ(surface->bitsPerPixel(), c.bits == 15 ? 16 : c.bits);
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 4; ++x)
                EXPECT_EQ(surface->pixel(x, y), c.pixels[bmp.rows[y * 4 + x]])
                    << c.bits << " bits at (" << x << ", " << y << ")";
    }
}

TEST_F(BmpReaderTest, NegativeHeightIsReadLikePositive)
{
    gfx::Bmp bmp = sample();
    // The negative height is the only change from the sample, and pixel (0, 1) keeps index 4's
    // colour, so the rows are not flipped.
    bmp.height = -2;
    initDisplay();
    const auto surface = klDrawBMPToDirectDrawSurface(writeBmp("flipped.bmp", bmp).c_str());
    ASSERT_NE(surface, nullptr);
    EXPECT_EQ(surface->height(), 2);
    EXPECT_EQ(surface->pixel(0, 1), 0x01F6F7FFu);  // still bottom-up
}

struct HostileCase {
    const char* what;
    int32_t width;
    int32_t height;
    uint16_t bitCount;
    size_t dataBytes;  // pixel bytes actually written
    size_t cutTo;
};

TEST_F(BmpReaderTest, HostileFilesGiveNone)
{
    // Each case breaks one thing in a valid file. Some give 15 pixel bytes where 4 x 4 needs 16,
    // or cut the file at 500 inside the colour table that runs from 54 to 1078. Others cut at 20
    // inside the headers, use sizes whose product overflows or outgrows the data, or set another
    // bit count.
    const HostileCase cases[] = {
        {"zero width", 0, 4, 8, 16, SIZE_MAX},
        {"zero height", 4, 0, 8, 16, SIZE_MAX},
        {"negative width", -4, 4, 8, 16, SIZE_MAX},
        {"most negative height", 4, INT32_MIN, 8, 16, SIZE_MAX},
        {"huge width", INT32_MAX, 1, 8, 16, SIZE_MAX},
        {"huge height", 4, INT32_MAX, 8, 16, SIZE_MAX},
        {"product past 32 bits", 65536, 65537, 8, 16, SIZE_MAX},
        {"large but short", 16000, 16000, 8, 16, SIZE_MAX},
        {"pixels one byte short", 4, 4, 8, 15, SIZE_MAX},
        {"cut inside the colour table", 4, 4, 8, 16, 500},
        {"cut inside the header", 4, 4, 8, 16, 20},
        {"empty file", 4, 4, 8, 16, 0},
        {"24-bit", 4, 4, 24, 16, SIZE_MAX},
        {"1-bit", 4, 4, 1, 16, SIZE_MAX},
    };
    initDisplay();
    for (const HostileCase& c : cases) {
        // plainBmp gives a valid 4 x 4 picture of index 7 as the base for each case.
        gfx::Bmp bmp = gfx::plainBmp(4, 4, 7);
        bmp.width = c.width;
        bmp.height = c.height;
        bmp.bitCount = c.bitCount;
        bmp.rows.resize(c.dataBytes);
        bmp.cutTo = c.cutTo;
        EXPECT_EQ(klDrawBMPToDirectDrawSurface(writeBmp("hostile.bmp", bmp).c_str()), nullptr)
            << c.what;
    }
    // A directory, a FIFO with no writer, a missing file and a null path all give null as well.
    std::filesystem::create_directory(path("folder.bmp"));
    EXPECT_EQ(klDrawBMPToDirectDrawSurface(path("folder.bmp").c_str()), nullptr);
    ASSERT_EQ(mkfifo(path("pipe.bmp").c_str(), 0600), 0);  // no writer: must not wait for one
    EXPECT_EQ(klDrawBMPToDirectDrawSurface(path("pipe.bmp").c_str()), nullptr);
    EXPECT_EQ(klDrawBMPToDirectDrawSurface(path("missing.bmp").c_str()), nullptr);
    EXPECT_EQ(klDrawBMPToDirectDrawSurface(nullptr), nullptr);
}

TEST_F(BmpReaderTest, NoSurfaceWithoutADisplayOrWhenSurfacesFail)
{
    const std::string file = writeBmp("sample.bmp", sample());
    // Reading before klDrawInit gives null, and so does a display whose surface creation is made
    // to fail.
    EXPECT_EQ(klDrawBMPToDirectDrawSurface(file.c_str()), nullptr);  // before klDrawInit
    initDisplay();
    pq::displayFaults().surface = true;
    EXPECT_EQ(klDrawBMPToDirectDrawSurface(file.c_str()), nullptr);
}

}  // namespace
