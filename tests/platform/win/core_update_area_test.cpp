// The update area of a window: invalidated rectangles add to it, validated ones take their
// part away, and what is left is painted later.
#include <algorithm>
#include <cstdint>

#include "platform/win/internal/rect_list.h"
#include "tests/platform/win/core_fixture.h"

using coretest::CoreTest;

namespace {

// The -1 fill is a box no test expects, so a call that wrote nothing would fail the comparison.
// The answer is the bounding box of the update area: a gap inside it does not show. FALSE asks for
// no background erase.
RECT UpdateBox(HWND hwnd) {
    RECT r{-1, -1, -1, -1};
    GetUpdateRect(hwnd, &r, FALSE);
    return r;
}

void ExpectRect(const RECT& r, const RECT& expected) {
    EXPECT_EQ(r.left, expected.left);
    EXPECT_EQ(r.top, expected.top);
    EXPECT_EQ(r.right, expected.right);
    EXPECT_EQ(r.bottom, expected.bottom);
}

class UpdateAreaTest : public CoreTest {
protected:
    // Creation logs messages and can leave a paint pending. Pumping first and clearing the log
    // after lets each test count only the WM_PAINT it caused itself.
    UpdateAreaTest() {
        top = MakeTop(200, 100);
        win::PumpPending();
        rec.log.clear();
    }
    HWND top = nullptr;
};

TEST_F(UpdateAreaTest, ValidatingTheWholeClientRectangleClearsIt) {
    InvalidateRect(top, nullptr, TRUE);
    const RECT whole{0, 0, 200, 100};
    ValidateRect(top, &whole);
    EXPECT_FALSE(GetUpdateRect(top, nullptr, FALSE));
    // WM_PAINT is made from a non-empty update area, so pumping must deliver none here.
    win::PumpPending();
    EXPECT_EQ(rec.Count(top, WM_PAINT), 0);
}

TEST_F(UpdateAreaTest, ValidatingAPartLeavesTheRestToBePainted) {
    InvalidateRect(top, nullptr, TRUE);
    const RECT left{0, 0, 120, 100};
    ValidateRect(top, &left);
    ASSERT_TRUE(GetUpdateRect(top, nullptr, FALSE));
    ExpectRect(UpdateBox(top), RECT{120, 0, 200, 100});
    RECT painted{0, 0, 0, 0};
    rec.handler = [&](HWND h, UINT m, WPARAM, LPARAM, LRESULT& r) {
        if (h != top || m != WM_PAINT) return false;
        PAINTSTRUCT ps;
        BeginPaint(h, &ps);
        // The rectangle is copied out because ps ends with this call. BeginPaint also validates
        // the area; without it the window would still need painting and WM_PAINT would come again.
        painted = ps.rcPaint;
        EndPaint(h, &ps);
        r = 0;
        return true;
    };
    win::PumpPending();
    EXPECT_EQ(rec.Count(top, WM_PAINT), 1);
    ExpectRect(painted, RECT{120, 0, 200, 100});
}

TEST_F(UpdateAreaTest, TwoSeparateRectanglesAreValidatedOneByOne) {
    const RECT a{10, 10, 40, 30};
    const RECT b{150, 60, 190, 90};
    InvalidateRect(top, &a, FALSE);
    InvalidateRect(top, &b, FALSE);
    // The box spans both rectangles, from the smaller left and top (10, 10) to the larger right
    // and bottom (190, 90), although the space between them was never invalidated. Validating a
    // must shrink it to exactly b.
    ExpectRect(UpdateBox(top), RECT{10, 10, 190, 90});
    ValidateRect(top, &a);
    ExpectRect(UpdateBox(top), b);
    ValidateRect(top, &b);
    EXPECT_FALSE(GetUpdateRect(top, nullptr, FALSE));
}

TEST_F(UpdateAreaTest, ValidatingAMiddleStripKeepsBothSidesUntilTheyAreValidatedToo) {
    InvalidateRect(top, nullptr, TRUE);
    const RECT middle{50, 0, 150, 100};
    ValidateRect(top, &middle);
    // The strips 0..50 and 150..200 still span the full width, so this box cannot show that the
    // middle has gone. The next step does: with the right strip validated, a surviving middle
    // would give a right edge of 150, not 50.
    ExpectRect(UpdateBox(top), RECT{0, 0, 200, 100});  // both sides are left
    const RECT right{150, 0, 200, 100};
    ValidateRect(top, &right);
    ExpectRect(UpdateBox(top), RECT{0, 0, 50, 100});
    // Validating what was validated already changes nothing.
    ValidateRect(top, &middle);
    ExpectRect(UpdateBox(top), RECT{0, 0, 50, 100});
    const RECT left{0, 0, 50, 100};
    ValidateRect(top, &left);
    EXPECT_FALSE(GetUpdateRect(top, nullptr, FALSE));
    win::PumpPending();
    EXPECT_EQ(rec.Count(top, WM_PAINT), 0);
}

TEST_F(UpdateAreaTest, AnInvalidationAfterAPartialValidationAddsToWhatIsLeft) {
    InvalidateRect(top, nullptr, TRUE);
    const RECT topHalf{0, 0, 200, 50};
    ValidateRect(top, &topHalf);
    const RECT corner{0, 0, 10, 10};
    InvalidateRect(top, &corner, FALSE);
    // The bottom half and the 10 by 10 corner together span the whole client area. Only taking the
    // bottom half away shows that the corner was added back by itself.
    ExpectRect(UpdateBox(top), RECT{0, 0, 200, 100});
    const RECT bottomHalf{0, 50, 200, 100};
    ValidateRect(top, &bottomHalf);
    ExpectRect(UpdateBox(top), corner);
}

}  // namespace

namespace {

TEST(RectListTest, CoveringEverythingLeavesOnePieceAndCutsLeaveNoOverlap) {
    win::internal::RectList area;
    area.Add(RECT{10, 10, 20, 20});
    area.Add(RECT{30, 30, 40, 40});
    area.Add(RECT{0, 0, 100, 100});
    ASSERT_EQ(area.Rects().size(), 1u);
    area.Subtract(RECT{40, 40, 60, 60});  // a hole in the middle: four pieces around it
    EXPECT_EQ(area.Rects().size(), 4u);
    int pixels = 0;
    for (const RECT& r : area.Rects()) pixels += (r.right - r.left) * (r.bottom - r.top);
    // Summing piece sizes also detects overlap, since a shared pixel would count twice: 10000 -
    // 400 = 9600. The second sum adds a 10 by 10 square lying wholly in the hole, giving 9700.
    EXPECT_EQ(pixels, 100 * 100 - 20 * 20);
    area.Add(RECT{45, 45, 55, 55});
    pixels = 0;
    for (const RECT& r : area.Rects()) pixels += (r.right - r.left) * (r.bottom - r.top);
    EXPECT_EQ(pixels, 100 * 100 - 20 * 20 + 10 * 10);
}

// Overlapping additions and cuts, against a picture of the area cell by cell: the pieces
// never overlap and cover exactly what was added and not cut, or, once there are too many of
// them, the bounding rectangle of it.
TEST(RectListTest, OverlappingAddsAndCutsCoverExactlyTheArea) {
    constexpr int N = 24;
    bool want[N][N] = {};
    win::internal::RectList area;
    // A fixed seed and wrapping unsigned arithmetic repeat the same 400 steps on every run, so a
    // reported step number can be reproduced.
    std::uint32_t seed = 12345;
    auto next = [&seed](int below) {
        seed = seed * 1103515245u + 12345u;
        return static_cast<int>((seed >> 16) % static_cast<std::uint32_t>(below));
    };
    for (int step = 0; step < 400; ++step) {
        const int left = next(N), top = next(N);
        // The rectangle is never empty and never leaves the grid: with left = 20, next(4) gives at
        // most 3, so right is at most 24. N - left is at least 1, which keeps the modulo from
        // dividing by zero.
        const RECT r{left, top, left + 1 + next(N - left), top + 1 + next(N - top)};
        const bool add = next(3) != 0;
        if (add) area.Add(r); else area.Subtract(r);
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x) want[y][x] = add;
        int covered[N][N] = {};
        for (const RECT& p : area.Rects()) {
            ASSERT_LT(p.left, p.right);
            ASSERT_LT(p.top, p.bottom);
            for (int y = p.top; y < p.bottom; ++y)
                for (int x = p.left; x < p.right; ++x) ++covered[y][x];
        }
        // The box starts inside out, so the first wanted cell sets all four sides: cell (5, 7)
        // gives {5, 7, 6, 8}.
        RECT wantBox{N, N, 0, 0};
        bool gained = false;
        for (int y = 0; y < N; ++y) {
            for (int x = 0; x < N; ++x) {
                ASSERT_LE(covered[y][x], 1) << "pieces overlap at " << x << "," << y << ", step " << step;
                if (want[y][x]) {
                    ASSERT_EQ(covered[y][x], 1) << "lost " << x << "," << y << ", step " << step;
                    wantBox = RECT{std::min<LONG>(wantBox.left, x), std::min<LONG>(wantBox.top, y),
                                   std::max<LONG>(wantBox.right, x + 1), std::max<LONG>(wantBox.bottom, y + 1)};
                }
                // An extra cell is not a failure yet, because the list may have fallen back to its
                // bounding rectangle. That is checked once the whole grid has been read.
                gained = gained || (!want[y][x] && covered[y][x] != 0);
            }
        }
        if (gained) {
            // Only the bounding rectangle, as one piece, holds more than the area; from here on
            // it is the area.
            ASSERT_EQ(area.Rects().size(), 1u) << "step " << step;
            ExpectRect(area.Rects().front(), wantBox);
            // The model must take over the widened area; otherwise a later step would find the
            // same extra cells again, perhaps in several pieces, and fail the one-piece check.
            for (int y = wantBox.top; y < wantBox.bottom; ++y)
                for (int x = wantBox.left; x < wantBox.right; ++x) want[y][x] = true;
        }
    }
}

}  // namespace
