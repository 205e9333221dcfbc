/*
 * Keeps the DirtyRects cover. add merges a new rectangle into the first one it overlaps, otherwise
 * takes a free slot, and with all kMax slots full merges it into the rectangle whose area grows
 * least. mergeInto then folds in every rectangle the merged result overlaps.
 */
#include "platform/dirty_rects.h"

#include <algorithm>
#include <cstdint>

namespace pq {

namespace {

// Widened to 64 bits so that the product of two int spans cannot overflow.
int64_t area(const Rect& r) { return int64_t{r.right - r.left} * int64_t{r.bottom - r.top}; }

bool overlap(const Rect& a, const Rect& b) { return !isEmpty(intersection(a, b)); }

}  // namespace

void DirtyRects::add(const Rect& r)
{
    if (isEmpty(r)) return;
    for (int i = 0; i < count_; ++i) {
        if (overlap(rects_[i], r)) {
            mergeInto(i, r);
            return;
        }
    }
    if (count_ < kMax) {
        rects_[count_++] = r;
        return;
    }
    int best = 0;
    int64_t bestGrowth = INT64_MAX;
    for (int i = 0; i < count_; ++i) {
        const int64_t growth = area(unite(rects_[i], r)) - area(rects_[i]);
        // A strictly smaller growth is needed, so ties keep the lowest index; e.g. for (0,0,10,10)
        // and a new (10,0,12,10) the growth is 120 - 100 = 20.
        if (growth < bestGrowth) {
            best = i;
            bestGrowth = growth;
        }
    }
    mergeInto(best, r);
}

// A grown rectangle may now overlap others: they are folded in until none do.
void DirtyRects::mergeInto(int i, const Rect& r)
{
    Rect grown = unite(rects_[i], r);
    // Removes slot i by moving the last rectangle into it, so the order of the rectangles is not
    // kept.
    rects_[i] = rects_[--count_];
    for (int j = 0; j < count_;) {
        if (overlap(rects_[j], grown)) {
            grown = unite(grown, rects_[j]);
            rects_[j] = rects_[--count_];
            // Restarts at 0, since the grown rectangle may now overlap ones already passed, and
            // slot j now holds the former last rectangle.
            j = 0;
        } else {
            ++j;
        }
    }
    rects_[count_++] = grown;
}

}  // namespace pq
