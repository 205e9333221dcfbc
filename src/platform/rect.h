// Rectangles of pixels: left, top, right, bottom; right and bottom exclusive.
#pragma once

namespace pq {

struct Rect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    bool operator==(const Rect&) const = default;
};

// Empty: no pixel inside (right <= left or bottom <= top).
bool isEmpty(const Rect& r);
// The part both cover; empty when they are apart.
Rect intersection(const Rect& a, const Rect& b);
// The smallest rectangle holding both.
Rect unite(const Rect& a, const Rect& b);

}  // namespace pq
