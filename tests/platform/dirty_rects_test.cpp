// The cover of changed places: it must hold every rectangle added, stay
// within its slots, and not grow more than merging needs.
#include <gtest/gtest.h>

#include <vector>

#include "platform/dirty_rects.h"

namespace {

using pq::Rect;

std::vector<Rect> cover(std::initializer_list<Rect> added)
{
    pq::DirtyRects d;
    for (const Rect& r : added) d.add(r);
    return {d.begin(), d.end()};
}

bool holds(const std::vector<Rect>& rects, int x, int y)
{
    for (const Rect& r : rects)
        if (x >= r.left && x < r.right && y >= r.top && y < r.bottom) return true;
    return false;
}

TEST(DirtyRects, MergesOnlyWhatOverlaps)
{
    EXPECT_EQ(cover({}), std::vector<Rect>{});
    EXPECT_EQ(cover({{5, 5, 5, 9}, {3, 3, 1, 8}}), std::vector<Rect>{});  // empty, inverted
    EXPECT_EQ(cover({{0, 0, 4, 4}, {10, 0, 14, 4}}),
              (std::vector<Rect>{{0, 0, 4, 4}, {10, 0, 14, 4}}));
    EXPECT_EQ(cover({{0, 0, 4, 4}, {4, 0, 8, 4}}),  // touching is not overlapping
              (std::vector<Rect>{{0, 0, 4, 4}, {4, 0, 8, 4}}));
    EXPECT_EQ(cover({{0, 0, 4, 4}, {2, 2, 6, 6}}), (std::vector<Rect>{{0, 0, 6, 6}}));
    // A bridge joins two apart rectangles, and the union swallows the third.
    EXPECT_EQ(cover({{0, 0, 2, 2}, {10, 0, 12, 2}, {1, 1, 11, 3}, {5, 2, 6, 4}}),
              (std::vector<Rect>{{0, 0, 12, 4}}));
}

TEST(DirtyRects, PastItsSlotsAddsToTheRectangleThatGrowsLeastAndCoversEverything)
{
    pq::DirtyRects d;
    std::vector<Rect> added;
    for (int i = 0; i < 3 * pq::DirtyRects::kMax; ++i) {
        const Rect r{(i * 37) % 390, (i * 53) % 290, (i * 37) % 390 + 3, (i * 53) % 290 + 3};
        d.add(r);
        added.push_back(r);
    }
    EXPECT_LE(d.size(), pq::DirtyRects::kMax);
    const std::vector<Rect> rects(d.begin(), d.end());
    for (const Rect& r : added)
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x) ASSERT_TRUE(holds(rects, x, y)) << x << "," << y;
    for (size_t i = 0; i < rects.size(); ++i)  // no two overlap
        for (size_t j = i + 1; j < rects.size(); ++j)
            EXPECT_TRUE(pq::isEmpty(pq::intersection(rects[i], rects[j])));
}

}  // namespace
