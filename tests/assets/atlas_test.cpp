// The committed atlas "all.bmp": the exact file layout the game's own reader
// takes, the fixed colour-table entries, where pixels may be visible, and the
// two bottles that make the drink level.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

namespace {

constexpr int kWidth = 400;
constexpr int kHeight = 1432;
constexpr size_t kPixelOffset = 14 + 40 + 1024;
constexpr size_t kFileSize = kPixelOffset + size_t(kWidth) * kHeight;  // 573,878

struct Rect {
    std::string name;
    int left, top, right, bottom;  // right and bottom exclusive
    bool opaque;                   // backgrounds: no transparent pixel at all
};

// Every rectangle the scene set-up cuts a sprite from.
std::vector<Rect> atlasRegions()
{
    std::vector<Rect> r = {
        {"standby", 0, 0, 100, 160, false},          {"finish", 100, 0, 200, 160, false},
        {"burst yellow", 200, 0, 275, 60, false},    {"burst red", 275, 0, 350, 60, false},
        {"small face", 200, 60, 240, 92, false},     {"full bottle", 300, 160, 350, 260, false},
        {"empty bottle", 350, 160, 400, 260, false}, {"pointer", 300, 624, 316, 640, false},
        {"pressed pointer", 316, 624, 332, 640, false},
        {"play background", 0, 640, 400, 940, true}, {"title", 0, 940, 400, 1240, true},
        {"decimal point", 260, 1277, 268, 1306, false}, {"sec", 268, 1277, 324, 1306, false},
        {"READY", 0, 1320, 364, 1376, false},        {"GO!", 0, 1376, 364, 1432, false},
    };
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col)
            r.push_back({"pose " + std::to_string(row) + " " + std::to_string(col), col * 100, 160 + row * 160,
                         col * 100 + 100, 320 + row * 160, false});
    for (int d = 0; d < 10; ++d) {
        r.push_back({"big digit " + std::to_string(d), 33 * d, 1240, 33 * d + 33, 1277, false});
        r.push_back({"small digit " + std::to_string(d), 26 * d, 1277, 26 * d + 26, 1306, false});
    }
    return r;
}

class AtlasFile : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        const char* root = std::getenv("PQ_TEST_SOURCE_DIR");
        ASSERT_NE(root, nullptr) << "PQ_TEST_SOURCE_DIR is not set";
        std::ifstream in(std::string(root) + "/resources/pack/all.bmp", std::ios::binary);
        ASSERT_TRUE(in.good()) << "resources/pack/all.bmp is missing";
        bytes_ = std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
    }

    static uint32_t u32(size_t at)
    {
        return bytes_[at] | bytes_[at + 1] << 8 | bytes_[at + 2] << 16 | uint32_t(bytes_[at + 3]) << 24;
    }
    static uint16_t u16(size_t at) { return uint16_t(bytes_[at] | bytes_[at + 1] << 8); }
    // Index at (x, y), y counted from the top; the file stores rows bottom-up.
    static int index(int x, int y) { return bytes_[kPixelOffset + size_t(kHeight - 1 - y) * kWidth + x]; }

    static std::vector<uint8_t> bytes_;
};

std::vector<uint8_t> AtlasFile::bytes_;

TEST_F(AtlasFile, HasTheExactLayoutOfAnEightBitBmpWithoutRowPadding)
{
    ASSERT_EQ(bytes_.size(), kFileSize);
    EXPECT_EQ(bytes_[0], 'B');
    EXPECT_EQ(bytes_[1], 'M');
    EXPECT_EQ(u32(2), kFileSize);
    EXPECT_EQ(u32(10), kPixelOffset);
    EXPECT_EQ(u32(14), 40u);
    EXPECT_EQ(int32_t(u32(18)), kWidth);
    EXPECT_EQ(int32_t(u32(22)), kHeight);  // positive: bottom-up rows
    EXPECT_EQ(u16(26), 1);
    EXPECT_EQ(u16(28), 8);
    EXPECT_EQ(u32(30), 0u);  // uncompressed
}

TEST_F(AtlasFile, ColourTableEntryZeroIsTheTransparentMagentaAndEntryOneIsBlack)
{
    ASSERT_EQ(bytes_.size(), kFileSize);
    // entries are blue, green, red, reserved
    EXPECT_EQ(bytes_[54 + 0], 255);
    EXPECT_EQ(bytes_[54 + 1], 0);
    EXPECT_EQ(bytes_[54 + 2], 254);
    EXPECT_EQ(bytes_[58 + 0], 0);
    EXPECT_EQ(bytes_[58 + 1], 0);
    EXPECT_EQ(bytes_[58 + 2], 0);
}

TEST_F(AtlasFile, RegionsUseOnlyTransparencyOrTheGamesOwnPaletteRange)
{
    ASSERT_EQ(bytes_.size(), kFileSize);
    for (const Rect& r : atlasRegions()) {
        int visible = 0, outOfRange = 0, transparent = 0;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x) {
                const int i = index(x, y);
                if (i == 0)
                    ++transparent;
                else if (i >= 10 && i <= 245)
                    ++visible;
                else
                    ++outOfRange;
            }
        EXPECT_EQ(outOfRange, 0) << r.name << ": indices 1-9 and 246-255 are the system's on 8-bit displays";
        EXPECT_GT(visible, 0) << r.name << " has no picture";
        if (r.opaque) {
            EXPECT_EQ(transparent, 0) << r.name << " must cover the whole game area";
        }
    }
}

TEST_F(AtlasFile, EverythingOutsideTheRegionsIsTransparent)
{
    ASSERT_EQ(bytes_.size(), kFileSize);
    std::vector<bool> inRegion(size_t(kWidth) * kHeight, false);
    for (const Rect& r : atlasRegions())
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x)
                inRegion[size_t(y) * kWidth + x] = true;
    int stray = 0, firstX = -1, firstY = -1;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            if (!inRegion[size_t(y) * kWidth + x] && index(x, y) != 0 && stray++ == 0) {
                firstX = x;
                firstY = y;
            }
    EXPECT_EQ(stray, 0) << "first stray pixel at (" << firstX << ", " << firstY << ")";
}

// The play screen draws the empty bottle (350, 160) over the full one (300,
// 160) from the top down to row 188 + trunc(0.66 p) of the atlas, p = 0..99,
// and the whole empty bottle at the end. So the two may differ only in the
// drink, which must fill exactly the rows that line sweeps: 28 to 93 below
// the top. Above it the pictures must match, or the first level already
// changes the bottle; below it too, or the last one leaves a gap.
TEST_F(AtlasFile, FullAndEmptyBottlesDifferExactlyInTheRowsTheLevelLineSweeps)
{
    ASSERT_EQ(bytes_.size(), kFileSize);
    std::set<int> differingRows;
    int silhouetteMismatches = 0;
    for (int row = 0; row < 100; ++row)
        for (int col = 0; col < 50; ++col) {
            const int full = index(300 + col, 160 + row), empty = index(350 + col, 160 + row);
            if ((full == 0) != (empty == 0))
                ++silhouetteMismatches;
            if (full != empty)
                differingRows.insert(row);
        }
    EXPECT_EQ(silhouetteMismatches, 0) << "the empty bottle must cover the full one exactly";

    int lowest = 99, highest = 0;
    for (int p = 0; p <= 99; ++p) {
        const int line = 188 + int(0.66 * p) - 160;  // first row still showing the full bottle
        lowest = std::min(lowest, line);
        highest = std::max(highest, line);
    }
    ASSERT_EQ(lowest, 28);
    ASSERT_EQ(highest, 93);
    std::set<int> sweptRows;
    for (int row = lowest; row <= highest; ++row)
        sweptRows.insert(row);
    EXPECT_EQ(differingRows, sweptRows);
}

}  // namespace
