// The update area of a window: invalidated rectangles add to it, validated ones take their
// part away, and what is left is painted later.
#include "platform/win/internal/rect_list.h"
#include "tests/platform/win/core_fixture.h"

using coretest::CoreTest;

namespace {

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
    EXPECT_EQ(pixels, 100 * 100 - 20 * 20);
    area.Add(RECT{45, 45, 55, 55});
    pixels = 0;
    for (const RECT& r : area.Rects()) pixels += (r.right - r.left) * (r.bottom - r.top);
    EXPECT_EQ(pixels, 100 * 100 - 20 * 20 + 10 * 10);
}

}  // namespace
