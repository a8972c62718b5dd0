// CPoint, CSize and CRect arithmetic.
#include <gtest/gtest.h>

#include "platform/afx/types.h"

namespace {

// Checks the geometry classes with small literal coordinates, including empty, touching, negative
// and reversed rectangles. The tests are independent, but the moving test applies its steps to one
// rectangle, so each expected value follows from the one before.
TEST(AfxTypes, RectangleExcludesItsRightAndBottomEdges) {
    const CRect r(10, 20, 30, 25);
    EXPECT_EQ(r.Width(), 20);
    EXPECT_EQ(r.Height(), 5);
    EXPECT_TRUE(r.PtInRect(CPoint(10, 20)));
    EXPECT_TRUE(r.PtInRect(CPoint(29, 24)));
    EXPECT_FALSE(r.PtInRect(CPoint(30, 24)));
    EXPECT_FALSE(r.PtInRect(CPoint(29, 25)));
    EXPECT_TRUE(CRect(5, 5, 5, 9).IsRectEmpty());
    // A right edge left of the left edge counts as empty too, just like zero width.
    EXPECT_TRUE(CRect(5, 5, 4, 9).IsRectEmpty());
    EXPECT_FALSE(r.IsRectEmpty());
}

struct RectPair {
    CRect a, b;
    bool intersects;
    CRect intersection, bounds;
};

TEST(AfxTypes, IntersectionAndUnion) {
    const RectPair cases[] = {
        {{0, 0, 10, 10}, {5, 5, 20, 20}, true, {5, 5, 10, 10}, {0, 0, 20, 20}},
        {{0, 0, 10, 10}, {10, 0, 20, 10}, false, {0, 0, 0, 0}, {0, 0, 20, 10}},  // touching only
        {{0, 0, 10, 10}, {3, 3, 3, 3}, false, {0, 0, 0, 0}, {0, 0, 10, 10}},     // empty one ignored
    };
    for (const RectPair& c : cases) {
        // Starts with values no case expects, so a call that reports no intersection must also be
        // seen to reset the rectangle to zeros.
        CRect got(99, 99, 99, 99);
        EXPECT_EQ(got.IntersectRect(&c.a, &c.b), c.intersects);
        EXPECT_EQ(got, c.intersection);
        CRect all;
        EXPECT_TRUE(all.UnionRect(&c.a, &c.b));
        EXPECT_EQ(all, c.bounds);
    }
}

TEST(AfxTypes, MovingAndResizing) {
    CRect r(0, 0, 10, 4);
    r.OffsetRect(3, -1);
    EXPECT_EQ(r, CRect(3, -1, 13, 3));
    r.InflateRect(1, 2);
    // Each edge moves outward by the amount given, so the width grows by 2 (10 to 12) and the
    // height by 4 (4 to 8).
    EXPECT_EQ(r, CRect(2, -3, 14, 5));
    r.DeflateRect(2, 1);
    EXPECT_EQ(r, CRect(4, -2, 12, 4));
    CRect flipped(10, 10, 0, 0);
    flipped.NormalizeRect();
    EXPECT_EQ(flipped, CRect(0, 0, 10, 10));
    EXPECT_EQ(CPoint(1, 2) + CSize(3, 4), CPoint(4, 6));
    EXPECT_EQ(CPoint(5, 5) - CPoint(2, 1), CSize(3, 4));
    // The x coordinate travels in the low 16 bits and has to be sign-extended, or -3 would come
    // back as 65533.
    EXPECT_EQ(CPoint(MAKEPOINTLPARAM(-3, 700)), CPoint(-3, 700));
    // From (4, -2, 12, 4): (4 + 12) / 2 = 8 and (-2 + 4) / 2 = 1.
    EXPECT_EQ(r.CenterPoint(), CPoint(8, 1));
}

}  // namespace
