// A few rectangles that together cover what changed in a picture. The cover
// may grow but never shrinks below what was added: overlapping rectangles are
// merged, and once all slots are taken a new one is merged into the rectangle
// it grows least. Redrawing or copying the cover is then always enough.
#pragma once
#include <array>

#include "platform/rect.h"

namespace pq {

class DirtyRects {
public:
    static constexpr int kMax = 8;

    // Empty or inverted rectangles add nothing.
    void add(const Rect& r);
    void clear() { count_ = 0; }

    bool empty() const { return count_ == 0; }
    int size() const { return count_; }
    const Rect* begin() const { return rects_.data(); }
    const Rect* end() const { return rects_.data() + count_; }

private:
    void mergeInto(int i, const Rect& r);

    std::array<Rect, kMax> rects_{};
    int count_ = 0;
};

}  // namespace pq
