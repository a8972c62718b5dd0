/*
 * Computes the overlap and the bounding box of two rectangles, working on local copies so that
 * either argument may be the rectangle being written.
 */
#include "platform/afx/types.h"

#include <algorithm>

bool CRect::IntersectRect(LPCRECT a, LPCRECT b) {
    // (0,0,10,10) and (5,5,20,20) give (5,5,10,10); rectangles that merely touch have no common
    // area and give false.
    const CRect r(std::max(a->left, b->left), std::max(a->top, b->top),
                  std::min(a->right, b->right), std::min(a->bottom, b->bottom));
    if (r.IsRectEmpty()) {
        SetRectEmpty();
        return false;
    }
    *this = r;
    return true;
}

bool CRect::UnionRect(LPCRECT a, LPCRECT b) {
    const CRect ra(*a);
    const CRect rb(*b);
    if (ra.IsRectEmpty() && rb.IsRectEmpty()) {
        SetRectEmpty();
        return false;
    }
    if (ra.IsRectEmpty()) {
        *this = rb;
    } else if (rb.IsRectEmpty()) {
        *this = ra;
    } else {
        SetRect(std::min(ra.left, rb.left), std::min(ra.top, rb.top), std::max(ra.right, rb.right),
                std::max(ra.bottom, rb.bottom));
    }
    return true;
}
