// The update area of a window: invalidated rectangles add to it, validated ones take their
// part away, and what is left is painted later.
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
