// The committed atlas "all.bmp": the exact file layout the game's own reader
// takes, the fixed colour-table entries, where pixels may be visible, and the
// two bottles that make the drink level.

#include <gtest/gtest.h>

#include "game/atlas_layout.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

using klAtlas::kHeight;
using klAtlas::kWidth;
constexpr size_t kPixelOffset = 14 + 40 + 1024;
constexpr size_t kFileSize = kPixelOffset + size_t(kWidth) * kHeight;  // 573,878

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
        return bytes_[at] | bytes_[at + 1] << 8 | bytes_[at + 2] << 16 |
               uint32_t(bytes_[at + 3]) << 24;
    }
    static uint16_t u16(size_t at) { return uint16_t(bytes_[at] | bytes_[at + 1] << 8); }
    // Index at (x, y), y counted from the top; the file stores rows bottom-up.
    static int index(int x, int y)
    {
        return bytes_[kPixelOffset + size_t(kHeight - 1 - y) * kWidth + x];
    }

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
    for (const klAtlas::Region& region : klAtlas::kRegions) {
        const klAtlas::Rect& r = region.rect;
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
        EXPECT_EQ(outOfRange, 0) << region.name
                                 << ": indices 1-9 and 246-255 are the system's on 8-bit displays";
        EXPECT_GT(visible, 0) << region.name << " has no picture";
        if (region.opaque) {
            EXPECT_EQ(transparent, 0) << region.name << " must cover the whole game area";
        }
    }
}

TEST_F(AtlasFile, EverythingOutsideTheRegionsIsTransparent)
{
    ASSERT_EQ(bytes_.size(), kFileSize);
    std::vector<bool> inRegion(size_t(kWidth) * kHeight, false);
    for (const klAtlas::Region& region : klAtlas::kRegions) {
        const klAtlas::Rect& r = region.rect;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x) inRegion[size_t(y) * kWidth + x] = true;
    }
    int stray = 0, firstX = -1, firstY = -1;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            if (!inRegion[size_t(y) * kWidth + x] && index(x, y) != 0 && stray++ == 0) {
                firstX = x;
                firstY = y;
            }
    EXPECT_EQ(stray, 0) << "first stray pixel at (" << firstX << ", " << firstY << ")";
}

// A figure that touches its cell's edge is cut off there on screen (the back
// of a tilted head sliced flat, a spray ending in a straight line), so every
// picture of the character keeps a margin of clear pixels inside its cell.
TEST_F(AtlasFile, CharacterPicturesKeepClearOfTheirCellEdges)
{
    ASSERT_EQ(bytes_.size(), kFileSize);
    constexpr int kMargin = 2;
    std::vector<std::pair<std::string, klAtlas::Rect>> cells = {{"standby", klAtlas::kStandby},
                                                                {"finish", klAtlas::kFinish}};
    for (int pace = 0; pace < klAtlas::kPaces; ++pace)
        for (int column = 0; column < klAtlas::kPoseColumns; ++column)
            cells.push_back({"pose " + std::to_string(pace) + " " + std::to_string(column),
                             klAtlas::pose(pace, column)});
    for (const auto& [name, r] : cells) {
        int onTheRim = 0;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x) {
                const bool rim = x < r.left + kMargin || x >= r.right - kMargin ||
                                 y < r.top + kMargin || y >= r.bottom - kMargin;
                if (rim && index(x, y) != 0) ++onTheRim;
            }
        EXPECT_EQ(onTheRim, 0) << name << " reaches within " << kMargin
                               << " pixels of its cell's edge";
    }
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
    const klAtlas::Rect& fullBottle = klAtlas::kBottleFull;
    const klAtlas::Rect& emptyBottle = klAtlas::kBottleEmpty;
    ASSERT_EQ(fullBottle.top, emptyBottle.top);
    for (int row = 0; row < fullBottle.height(); ++row)
        for (int col = 0; col < fullBottle.width(); ++col) {
            const int full = index(fullBottle.left + col, fullBottle.top + row);
            const int empty = index(emptyBottle.left + col, emptyBottle.top + row);
            if ((full == 0) != (empty == 0)) ++silhouetteMismatches;
            if (full != empty) differingRows.insert(row);
        }
    EXPECT_EQ(silhouetteMismatches, 0) << "the empty bottle must cover the full one exactly";

    int lowest = 99, highest = 0;
    for (int p = 0; p <= 99; ++p) {
        const int line = 188 + int(0.66 * p) - 160;  // first row still showing the full bottle
        lowest = std::min(lowest, line);
        highest = std::max(highest, line);
    }
    ASSERT_EQ(lowest, klAtlas::kLiquidTop);
    ASSERT_EQ(highest, klAtlas::kLiquidBottom);
    std::set<int> sweptRows;
    for (int row = lowest; row <= highest; ++row) sweptRows.insert(row);
    EXPECT_EQ(differingRows, sweptRows);
}

}  // namespace
