/*
 * Helpers on half-open rectangles: intersection takes the inner edges and comes out inverted for
 * rectangles that lie apart, which isEmpty then reports as empty.
 */
#include "platform/rect.h"

#include <algorithm>

namespace pq {

bool isEmpty(const Rect& r) { return r.right <= r.left || r.bottom <= r.top; }

Rect intersection(const Rect& a, const Rect& b)
{
    return {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
            std::min(a.bottom, b.bottom)};
}

Rect unite(const Rect& a, const Rect& b)
{
    return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
            std::max(a.bottom, b.bottom)};
}

}  // namespace pq
