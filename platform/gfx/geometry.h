// Points and rectangles in pixels. A rectangle holds [left, right) x [top, bottom): its right
// and bottom edges are outside it, and it is empty when either side is not positive.
#pragma once

#include <algorithm>

namespace gfx {

struct Point {
    int x = 0;
    int y = 0;
};

struct Rect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    constexpr int Width() const { return right - left; }
    constexpr int Height() const { return bottom - top; }
};

constexpr bool IsEmpty(const Rect& r) { return r.right <= r.left || r.bottom <= r.top; }

// The common part of two rectangles; all zero when there is none.
constexpr Rect Intersect(const Rect& a, const Rect& b) {
    const Rect r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
                 std::min(a.bottom, b.bottom)};
    return IsEmpty(r) ? Rect{} : r;
}

// The smallest rectangle holding both; an empty one adds nothing.
constexpr Rect Unite(const Rect& a, const Rect& b) {
    if (IsEmpty(a)) return IsEmpty(b) ? Rect{} : b;
    if (IsEmpty(b)) return a;
    return Rect{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right), std::max(a.bottom, b.bottom)};
}

constexpr Rect Offset(const Rect& r, int dx, int dy) { return Rect{r.left + dx, r.top + dy, r.right + dx, r.bottom + dy}; }

// Whether `outer` holds every pixel of `inner` (an empty `inner` is held by anything).
constexpr bool Contains(const Rect& outer, const Rect& inner) {
    return IsEmpty(inner) || (outer.left <= inner.left && outer.top <= inner.top && inner.right <= outer.right &&
                              inner.bottom <= outer.bottom);
}

}  // namespace gfx
