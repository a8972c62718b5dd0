// The window system's colours and rectangles in the graphics layer's terms.
#include <gtest/gtest.h>

#include "platform/win/gdi/device.h"

namespace {

TEST(GdiTranslate, ColourLayoutsConvert) {
    // A COLORREF keeps red in its lowest byte, so this one is 0x00563412, while a pixel keeps red
    // above green and blue. The conversion swaps the two outer bytes.
    EXPECT_EQ(win::gdi::ToPixel(RGB(0x12, 0x34, 0x56)), 0x00123456u);
    EXPECT_EQ(win::gdi::ToColorRef(0x00123456u), RGB(0x12, 0x34, 0x56));
    EXPECT_EQ(win::gdi::ToColorRef(win::gdi::ToPixel(RGB(1, 2, 3))), RGB(1, 2, 3));
}

TEST(GdiTranslate, RectanglesKeepTheirEdges) {
    const gfx::Rect r = win::gdi::ToGfx(RECT{-3, 4, 10, 20});
    EXPECT_EQ(r.left, -3);
    EXPECT_EQ(r.bottom, 20);
    // The rectangles touch at x = 5, but a right edge is exclusive, so they share no pixel.
    EXPECT_TRUE(win::gdi::IsEmpty(win::gdi::Intersect(RECT{0, 0, 5, 5}, RECT{5, 0, 9, 5})));
    const RECT common = win::gdi::Intersect(RECT{0, 0, 5, 5}, RECT{2, 3, 9, 9});
    EXPECT_EQ(common.left, 2);
    EXPECT_EQ(common.top, 3);
    EXPECT_EQ(common.right, 5);
    EXPECT_EQ(common.bottom, 5);
}

}  // namespace
