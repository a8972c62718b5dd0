// Scroll-bar geometry: arrows, track and thumb along a bar, and thumb offsets to positions.
#include <gtest/gtest.h>

#include "platform/host/headless/headless_host.h"
#include "platform/win/desktop.h"
#include "platform/win/metrics.h"
#include "platform/win/scrollbar/scroll_state.h"

namespace {

using win::scrollbar::Bar;
using win::scrollbar::ComputeLayout;
using win::scrollbar::Zone;

// Checks the scroll-bar arithmetic without creating a window: ComputeLayout turns a rectangle and
// a scroll state into a layout, which ZoneAt and PositionForThumb then read. The desktop is built
// on the host, so host must stay declared before it.
class ScrollGeometry : public ::testing::Test {
protected:
    Bar MakeBar(int minPos, int maxPos, UINT page, int pos) {
        Bar b;
        b.minPos = minPos;
        b.maxPos = maxPos;
        b.page = page;
        b.pos = pos;
        return b;
    }
    host::HeadlessHost host;
    win::Desktop desktop{host};
    const RECT bar{100, 0, 116, 216};  // 16 wide, 216 long: a 184-pixel track
};

TEST_F(ScrollGeometry, ThumbSizeFollowsThePageAndItsPlaceThePosition) {
    const int arrow = GetSystemMetrics(SM_CYVSCROLL);
    // The fixed numbers below rest on this: 216 - 2 * 16 leaves a track of 184.
    ASSERT_EQ(arrow, 16);
    const auto top = ComputeLayout(bar, true, MakeBar(0, 99, 25, 0), 0);
    EXPECT_EQ(top.trackStart, 16);
    EXPECT_EQ(top.trackLength, 184);
    // The range 0 to 99 holds 100 positions, so a page of 25 gets a quarter of the track, 46
    // pixels.
    EXPECT_EQ(top.thumbLength, 184 * 25 / 100);
    EXPECT_EQ(top.thumbStart, 16);
    // 75 is the last position, 99 - 25 + 1. The thumb then starts at 16 + (184 - 46) = 154 and
    // ends at 200, where the lower arrow begins.
    const auto end = ComputeLayout(bar, true, MakeBar(0, 99, 25, 75), 75);
    EXPECT_EQ(end.thumbStart + end.thumbLength, 16 + 184);  // the last page puts it at the end
    // In proportion this thumb would be 184 / 1000001, which is 0 pixels, so the minimum length
    // applies.
    const auto tiny = ComputeLayout(bar, true, MakeBar(0, 1000000, 1, 0), 0);
    EXPECT_EQ(tiny.thumbLength, 8);  // never thinner than can be grabbed
}

TEST_F(ScrollGeometry, NoThumbWhenThereIsNothingToScrollOrNoRoom) {
    // Positions 0 to 9 all fit on a page of 10.
    EXPECT_EQ(ComputeLayout(bar, true, MakeBar(0, 9, 10, 0), 0).thumbLength, 0);
    Bar disabled = MakeBar(0, 99, 10, 0);
    disabled.noScrollDisabled = true;
    EXPECT_EQ(ComputeLayout(bar, true, disabled, 0).thumbLength, 0);
    const RECT shortBar{0, 0, 16, 30};  // two arrows of 15, no track
    const auto l = ComputeLayout(shortBar, true, MakeBar(0, 99, 10, 0), 0);
    EXPECT_EQ(l.arrow, 15);
    EXPECT_EQ(l.thumbLength, 0);
    // The arrows meet at 15 with no pixel between them; that pixel already belongs to the lower
    // one.
    EXPECT_EQ(win::scrollbar::ZoneAt(l, POINT{5, 14}), Zone::LineUp);
    EXPECT_EQ(win::scrollbar::ZoneAt(l, POINT{5, 15}), Zone::LineDown);
}

TEST_F(ScrollGeometry, ZonesAlongTheBar) {
    const Bar b = MakeBar(0, 99, 25, 40);
    const auto l = ComputeLayout(bar, true, b, b.pos);
    struct Case {
        int y;
        Zone zone;
    } cases[] = {{0, Zone::LineUp}, {15, Zone::LineUp}, {16, Zone::PageUp},
                 {l.thumbStart - 1, Zone::PageUp}, {l.thumbStart, Zone::Thumb},
                 {l.thumbStart + l.thumbLength - 1, Zone::Thumb}, {l.thumbStart + l.thumbLength, Zone::PageDown},
                 {199, Zone::PageDown}, {200, Zone::LineDown}, {215, Zone::LineDown}, {216, Zone::None}};
    // Walks down the middle of the bar, testing both sides of each border. Starts are inclusive
    // and ends exclusive, so 215 is the last pixel and 216 lies outside. The thumb's borders come
    // from the layout because its start depends on rounding.
    for (const Case& c : cases) EXPECT_EQ(win::scrollbar::ZoneAt(l, POINT{108, c.y}), c.zone) << c.y;
    EXPECT_EQ(win::scrollbar::ZoneAt(l, POINT{99, 50}), Zone::None);
}

TEST_F(ScrollGeometry, ThumbOffsetsMapOntoTheWholeThirtyTwoBitRange) {
    const Bar b = MakeBar(-2000000000, 2000000000, 0, 0);
    const auto l = ComputeLayout(bar, true, b, b.pos);
    // The thumb's start can move only this far, so offsets 0 and span stand for the two ends of
    // the range.
    const int span = l.trackLength - l.thumbLength;
    EXPECT_EQ(win::scrollbar::PositionForThumb(l, b, 0), -2000000000);
    EXPECT_EQ(win::scrollbar::PositionForThumb(l, b, span), 2000000000);
    // Offsets beyond either end, as when the mouse is dragged past the bar, are held to the range.
    EXPECT_EQ(win::scrollbar::PositionForThumb(l, b, span + 50), 2000000000);
    EXPECT_EQ(win::scrollbar::PositionForThumb(l, b, -50), -2000000000);
    const int middle = win::scrollbar::PositionForThumb(l, b, span / 2);
    // The range is 4000000000 wide, more than a signed 32-bit int holds, and one pixel stands for
    // that width divided by span. Halving an odd span drops half a pixel, so the result may miss 0
    // by that much.
    EXPECT_NEAR(middle, 0, 4000000000LL / span);
    // And back: a position's thumb lies where that offset put it.
    const auto there = ComputeLayout(bar, true, b, middle);
    // Going from offset to position and back must not lose a pixel to rounding.
    EXPECT_EQ(there.thumbStart - there.trackStart, span / 2);
}

}  // namespace
