// Enlarging part of a picture by a whole factor: every pixel becomes a sharp
// square, the rows land where the caller's stride puts them, a band of rows
// starts at the right source row, and nothing outside the rows asked for is
// written.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/blow_up.h"

namespace {

constexpr int kWidth = 7;
constexpr int kHeight = 5;
constexpr uint32_t kUntouched = 0xDEADBEEF;

std::vector<uint32_t> picture(size_t stride)
{
    std::vector<uint32_t> p(stride * kHeight, kUntouched);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) p[size_t(y) * stride + size_t(x)] = uint32_t(y * 16 + x);
    return p;
}

struct Case {
    pq::Rect area;
    int factor;
    int firstRow;
    int rowCount;
};

TEST(BlowUp, EveryPixelBecomesASquareWhereverTheBandStarts)
{
    const size_t stride = 9;  // rows wider than the picture
    const std::vector<uint32_t> in = picture(stride);
    const Case cases[] = {
        {{0, 0, kWidth, kHeight}, 1, 0, kHeight},  // as it is
        {{2, 1, 5, 4}, 1, 1, 2},
        {{0, 0, kWidth, kHeight}, 2, 0, 2 * kHeight},
        {{1, 2, 4, 5}, 3, 0, 9},
        {{1, 2, 4, 5}, 3, 4, 3},  // a band from the middle of a square
        {{6, 4, 7, 5}, 3, 2, 1},  // the last pixel's last row
        {{0, 0, 2, 2}, 4, 0, 8},  // a factor with no unrolled copy of its own
    };
    for (const Case& c : cases) {
        const int outWidth = (c.area.right - c.area.left) * c.factor;
        const size_t outStride = size_t(outWidth) + 3;
        std::vector<uint32_t> out(outStride * size_t(c.rowCount + 1), kUntouched);
        pq::blowUp({in.data(), stride}, c.area, c.factor, c.firstRow, c.rowCount, out.data(),
                   outStride);
        for (int row = 0; row < c.rowCount + 1; ++row)
            for (size_t x = 0; x < outStride; ++x) {
                uint32_t expected = kUntouched;
                if (row < c.rowCount && x < size_t(outWidth))
                    expected = uint32_t((c.area.top + (c.firstRow + row) / c.factor) * 16 +
                                        c.area.left + int(x) / c.factor);
                ASSERT_EQ(expected, out[size_t(row) * outStride + x])
                    << "factor " << c.factor << ", area from " << c.area.left << "," << c.area.top
                    << ", band from " << c.firstRow << ": row " << row << ", column " << x;
            }
    }
}

}  // namespace
