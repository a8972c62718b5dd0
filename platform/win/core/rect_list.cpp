// Rectangle arithmetic for update areas.
#include "platform/win/internal/rect_list.h"

#include <algorithm>

#include "platform/win/metrics.h"

namespace win::internal {

namespace {

// Many small invalidations would otherwise make every later step slow; past this many
// pieces the area is kept as its bounding rectangle, which only paints a little more.
constexpr std::size_t MAX_PIECES = 64;

// What is left of `a` once `cut` is taken away, as up to four rectangles: a band above the
// cut, one below it, and the parts left and right of it in between.
void Remove(const RECT& a, const RECT& cut, std::vector<RECT>& out) {
    RECT overlap;
    if (IntersectRect(&overlap, &a, &cut) == FALSE) {
        out.push_back(a);
        return;
    }
    const RECT pieces[] = {
        {a.left, a.top, a.right, overlap.top},
        {a.left, overlap.bottom, a.right, a.bottom},
        {a.left, overlap.top, overlap.left, overlap.bottom},
        {overlap.right, overlap.top, a.right, overlap.bottom},
    };
    for (const RECT& p : pieces) {
        if (IsRectEmpty(&p) == FALSE) {
            out.push_back(p);
        }
    }
}

}  // namespace

void RectList::Add(const RECT& r) {
    if (IsRectEmpty(&r) != FALSE) {
        return;
    }
    // Pieces the new rectangle covers go (invalidating everything leaves one piece), and only
    // the parts not covered yet are added, so the pieces never overlap.
    std::erase_if(rects_, [&r](const RECT& have) {
        RECT inside;
        return IntersectRect(&inside, &have, &r) != FALSE && EqualRect(&inside, &have) != FALSE;
    });
    if (rects_.empty()) {
        rects_.push_back(r);  // the common case
        return;
    }
    // The parts of `r` not covered yet are worked out behind the pieces kept, in the list's
    // own storage, so that adding allocates only when the area grows.
    const std::size_t kept = rects_.size();
    rects_.push_back(r);
    for (std::size_t i = 0; i < kept && rects_.size() > kept; ++i) {
        const RECT have = rects_[i];
        const std::size_t end = rects_.size();
        for (std::size_t j = kept; j < end; ++j) {
            const RECT part = rects_[j];  // a copy: Remove appends to the list it is read from
            Remove(part, have, rects_);
        }
        rects_.erase(rects_.begin() + static_cast<std::ptrdiff_t>(kept), rects_.begin() + static_cast<std::ptrdiff_t>(end));
    }
    if (rects_.size() > MAX_PIECES) {
        rects_ = {Bounds()};
    }
}

void RectList::Subtract(const RECT& r) {
    if (IsRectEmpty(&r) != FALSE) {
        return;
    }
    // What is left of each piece goes behind the pieces, which then go.
    const std::size_t count = rects_.size();
    for (std::size_t i = 0; i < count; ++i) {
        const RECT piece = rects_[i];
        Remove(piece, r, rects_);
    }
    rects_.erase(rects_.begin(), rects_.begin() + static_cast<std::ptrdiff_t>(count));
    if (rects_.size() > MAX_PIECES) {
        rects_ = {Bounds()};
    }
}

RECT RectList::Bounds() const {
    RECT box{0, 0, 0, 0};
    for (const RECT& r : rects_) {
        if (IsRectEmpty(&box) != FALSE) {
            box = r;
        } else {
            UnionRect(&box, &box, &r);
        }
    }
    return box;
}

}  // namespace win::internal
