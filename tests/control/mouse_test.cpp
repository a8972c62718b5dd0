// Mouse selection, the drag threshold, drag autoscroll on the virtual clock and the
// double-click, through real button and move events on the headless host.
#include <gtest/gtest.h>

#include <string>

#include "tests/control/control_probe.h"

namespace controltest {
namespace {

constexpr std::uint32_t NO = CCorvaneBase::NO_ADDRESS;

class MouseTest : public ControlTest {
protected:
    // 0x200 bytes at 16 per row: 32 rows, more than fit, so the rows can scroll.
    void SetUp() override {
        CreateControl(MULTI_LINE, 420, 300);
        BindOwnAddresses(0x200);
        ASSERT_EQ(control->bytesPerRow, 16u);
        ASSERT_GT(control->maxTopRow, 5u);
        ASSERT_EQ(control->maxScrollX, 0u);
    }

    // A client point over the high (or low) digit of `address`, which must be visible.
    POINT PointOf(std::uint32_t address, bool high = true) const {
        const std::uint32_t offset = address - control->topRow * control->bytesPerRow;
        const int row = static_cast<int>(offset / control->bytesPerRow);
        const int column = static_cast<int>(offset % control->bytesPerRow);
        const int w = static_cast<int>(control->charWidth);
        const int x = control->textRect.left + control->hexColumnX - static_cast<int>(control->scrollX) +
                      3 * column * w + (high ? 1 : w + 1);
        const int y = control->textRect.top + row * static_cast<int>(control->lineHeight) + 3;
        return POINT{x, y};
    }

    void Press(std::uint32_t address, bool high = true) {
        const POINT p = PointOf(address, high);
        MouseDown(p.x, p.y);
    }
    void MoveTo(std::uint32_t address, bool high = true) {
        const POINT p = PointOf(address, high);
        MouseMove(p.x, p.y);
    }

    // One tick of the autoscroll timer on the virtual clock.
    void Tick() {
        const auto due = win::NextTimerDueMs();
        ASSERT_TRUE(due.has_value());
        if (*due > host.NowMs()) host.AdvanceTime(*due - host.NowMs());
        Pump();
    }

    // Ticks until topRow changes (at most `limit`); returns how many it took, 0 if none.
    int TicksUntilScroll(int limit = 40) {
        const std::uint32_t before = control->topRow;
        for (int i = 1; i <= limit; ++i) {
            Tick();
            if (control->topRow != before) return i;
        }
        return 0;
    }
};

TEST_F(MouseTest, PressAndReleaseWithoutMovingPlacesTheCaret) {
    control->SelectRange(3, 4, false, false);
    Press(0x23, false);
    const POINT p = PointOf(0x23, false);
    MouseUp(p.x, p.y);
    EXPECT_EQ(::GetFocus(), ControlHwnd());
    EXPECT_EQ(control->caretAddress, 0x23u);
    EXPECT_FALSE(control->caretOnHighNibble);
    EXPECT_FALSE(control->HasSelection());
    EXPECT_EQ(control->selectionAnchor, 0x23u);
    EXPECT_EQ(::GetCapture(), nullptr);
}

TEST_F(MouseTest, DragThresholdIsTheSystemDragSize) {
    Press(0x30);
    const POINT p = PointOf(0x30);
    const int cx = ::GetSystemMetrics(SM_CXDRAG);
    const int cy = ::GetSystemMetrics(SM_CYDRAG);
    EXPECT_EQ(control->dragStartRect.left, p.x - cx / 2);
    EXPECT_EQ(control->dragStartRect.top, p.y - cy / 2);
    EXPECT_EQ(control->dragStartRect.right - control->dragStartRect.left, cx);
    EXPECT_EQ(control->dragStartRect.bottom - control->dragStartRect.top, cy);
    EXPECT_EQ(::GetCapture(), ControlHwnd());
    // Moves inside the threshold never select.
    MouseMove(control->dragStartRect.right - 1, control->dragStartRect.bottom - 1);
    MouseMove(control->dragStartRect.left, control->dragStartRect.top);
    EXPECT_FALSE(control->HasSelection());
    // The first move outside selects from the anchor (here the anchor byte itself).
    MouseMove(control->dragStartRect.right, p.y);
    EXPECT_EQ(control->selectionBegin, 0x30u);
    EXPECT_EQ(control->selectionEnd, 0x30u);
    EXPECT_EQ(control->dragStartRect.left, -1);
    // Back inside the old threshold area a move still selects.
    MoveTo(0x32);
    MouseMove(p.x, p.y);
    EXPECT_EQ(control->selectionBegin, 0x30u);
    EXPECT_EQ(control->selectionEnd, 0x30u);
    MoveTo(0x32);
    EXPECT_EQ(control->selectionEnd, 0x32u);
}

TEST_F(MouseTest, DraggingUpwardsSelectsInOrder) {
    Press(0x40);
    MoveTo(0x20);
    EXPECT_EQ(control->selectionBegin, 0x20u);
    EXPECT_EQ(control->selectionEnd, 0x40u);
    EXPECT_EQ(control->caretAddress, 0x20u);
    const POINT p = PointOf(0x20);
    MouseUp(p.x, p.y);
    EXPECT_EQ(control->selectionBegin, 0x20u);
    EXPECT_EQ(control->selectionEnd, 0x40u);
    EXPECT_EQ(control->selectionAnchor, 0x40u);
}

TEST_F(MouseTest, PressBeyondTheLastByteTakesTheLastByte) {
    control->SetTopRow(control->maxTopRow, true);
    Pump();
    // Below the last row of data (the text area has a partial row under it).
    MouseDown(control->textRect.left + 100, control->textRect.bottom - 1);
    EXPECT_EQ(control->caretAddress, 0x1FFu);
    EXPECT_FALSE(control->caretOnHighNibble);
}

// Nothing bound, or an empty buffer bound: there is no byte to select, so a press, a drag or
// a double-click only takes the focus. A drag after Shift with a key (whose key-down fixes
// the anchor at the caret's address 0 even so) selects nothing either.
TEST_F(MouseTest, NoBytesOnlyTakeTheFocus) {
    std::uint8_t none = 0;
    for (std::uint8_t* bytes : {static_cast<std::uint8_t*>(nullptr), &none}) {
        SCOPED_TRACE(bytes == nullptr ? "nothing bound" : "an empty buffer");
        control->SetDataPointer(bytes, 0, true);
        Pump();
        ::SetFocus(parent);
        host.AdvanceTime(5000);  // no double-click with an earlier press
        MouseDown(50, 50);
        EXPECT_EQ(::GetFocus(), ControlHwnd());
        EXPECT_EQ(::GetCapture(), nullptr);
        EXPECT_EQ(control->selectionAnchor, NO);
        host::KeyModifiers shift;
        shift.shift = true;
        Key(VK_RIGHT, shift);
        MouseMove(200, 200);
        MouseUp(200, 200);
        EXPECT_EQ(control->selectionBegin, NO);
        EXPECT_EQ(control->selectionEnd, NO);
        ::SendMessageA(ControlHwnd(), WM_LBUTTONDBLCLK, 0, MAKELPARAM(60, 20));
        EXPECT_EQ(control->selectionBegin, NO);
        EXPECT_EQ(control->selectionEnd, NO);
    }
}

struct SpeedCase {
    int pixelsBeyond;   // distance from the edge of the text area
    bool above;
    int ticksPerRow;    // delay + 1
};

class AutoScrollSpeedTest : public MouseTest, public ::testing::WithParamInterface<SpeedCase> {};

TEST_P(AutoScrollSpeedTest, OneRowEveryDelayPlusOneTicks) {
    const SpeedCase& c = GetParam();
    control->SetTopRow(5, true);
    Pump();
    Press(0x80);
    const int x = PointOf(0x80).x;
    const int y = c.above ? control->textRect.top - c.pixelsBeyond
                          : control->textRect.bottom + c.pixelsBeyond;
    MouseMove(x, y);
    ASSERT_TRUE(control->autoScrollActive);
    EXPECT_EQ(control->autoScrollStep, c.above ? -1 : 1);
    EXPECT_EQ(control->autoScrollDelay, c.ticksPerRow - 1);
    EXPECT_EQ(TicksUntilScroll(), c.ticksPerRow);
    EXPECT_EQ(control->topRow, c.above ? 4u : 6u);
    EXPECT_EQ(TicksUntilScroll(), c.ticksPerRow);
    EXPECT_EQ(control->topRow, c.above ? 3u : 7u);
    // The selection follows the hit-tested point of the last move.
    EXPECT_EQ(control->selectionAnchor, 0x80u);
    if (c.above) {
        EXPECT_EQ(control->selectionEnd, 0x80u);
        EXPECT_LT(control->selectionBegin, 0x80u);
    } else {
        EXPECT_EQ(control->selectionBegin, 0x80u);
        EXPECT_GT(control->selectionEnd, 0x80u);
    }
}

INSTANTIATE_TEST_SUITE_P(Table, AutoScrollSpeedTest,
                         ::testing::Values(SpeedCase{2, true, 8}, SpeedCase{3, true, 8},
                                           SpeedCase{4, true, 7}, SpeedCase{9, true, 6},
                                           SpeedCase{14, false, 5}, SpeedCase{19, true, 4},
                                           SpeedCase{24, false, 3}, SpeedCase{28, true, 3},
                                           SpeedCase{29, true, 2}, SpeedCase{40, true, 2},
                                           SpeedCase{200, false, 2}),
                         [](const ::testing::TestParamInfo<SpeedCase>& info) {
                             return std::string(info.param.above ? "Above" : "Below") +
                                    std::to_string(info.param.pixelsBeyond) + "px";
                         });

TEST_F(MouseTest, SpeedChangeWaitsForTheCountdownInProgress) {
    control->SetTopRow(8, true);
    Pump();
    Press(0xA0);
    const int x = PointOf(0xA0).x;
    MouseMove(x, control->textRect.top - 2);  // delay 7: countdown 7
    Tick();
    Tick();
    EXPECT_EQ(control->autoScrollCountdown, 5);
    MouseMove(x, control->textRect.top - 40);  // delay 1, countdown untouched
    EXPECT_EQ(control->autoScrollDelay, 1);
    EXPECT_EQ(control->autoScrollCountdown, 5);
    EXPECT_EQ(TicksUntilScroll(), 6);  // 5 more skipped ticks, then the step
    EXPECT_EQ(TicksUntilScroll(), 2);
}

TEST_F(MouseTest, BackInsideStopsAndReleaseEndsTheDrag) {
    control->SetTopRow(5, true);
    Pump();
    Press(0x80);
    const POINT inside = PointOf(0x90);
    MouseMove(inside.x, control->textRect.bottom + 10);
    ASSERT_TRUE(control->autoScrollActive);
    MouseMove(inside.x, inside.y);
    EXPECT_FALSE(control->autoScrollActive);
    EXPECT_FALSE(win::NextTimerDueMs().has_value());

    MouseMove(inside.x, control->textRect.top - 10);
    ASSERT_TRUE(control->autoScrollActive);
    MouseUp(inside.x, control->textRect.top - 10);
    EXPECT_FALSE(control->autoScrollActive);
    EXPECT_FALSE(win::NextTimerDueMs().has_value());
    EXPECT_EQ(::GetCapture(), nullptr);
    EXPECT_TRUE(control->HasSelection());
    EXPECT_EQ(control->selectionEnd, 0x80u);
}

TEST_F(MouseTest, DraggingSidewaysStartsNoAutoscroll) {
    Press(0x80);
    const POINT p = PointOf(0x80);
    // Right of the hex column: the last byte of the row.
    MouseMove(control->textRect.right + 20, p.y);
    EXPECT_FALSE(control->autoScrollActive);
    EXPECT_EQ(control->lastMousePoint.x, control->textRect.right + 20);
    EXPECT_EQ(control->selectionBegin, 0x80u);
    EXPECT_EQ(control->selectionEnd, 0x8Fu);
    // Left of the text area: the first byte of the row.
    MouseMove(-20, p.y);
    EXPECT_FALSE(control->autoScrollActive);
    EXPECT_EQ(control->selectionBegin, 0x80u);
    EXPECT_EQ(control->selectionEnd, 0x80u);
}

TEST_F(MouseTest, ExactlyOnTheBottomEdgeStartsNoAutoscroll) {
    Press(0x80);
    MouseMove(PointOf(0x80).x, control->textRect.bottom);
    EXPECT_FALSE(control->autoScrollActive);
}

TEST_F(MouseTest, TimerTicksWithAnotherIdAreIgnored) {
    control->SetTopRow(5, true);
    Pump();
    Press(0x80);
    MouseMove(PointOf(0x80).x, control->textRect.top - 40);
    ASSERT_TRUE(control->autoScrollActive);
    for (int i = 0; i < 10; ++i) ::SendMessageA(ControlHwnd(), WM_TIMER, 7, 0);
    EXPECT_EQ(control->topRow, 5u);
    EXPECT_EQ(control->autoScrollCountdown, 1);
}

class SingleLineMouseTest : public ControlTest {};

TEST_F(SingleLineMouseTest, DraggingBeyondTheTextAreaNeverScrolls) {
    CreateControl(SINGLE_LINE, 300, 20);
    BindOwnAddresses(20);
    MouseDown(10, 5);
    MouseMove(10, 60);
    EXPECT_FALSE(control->autoScrollActive);
    EXPECT_FALSE(win::NextTimerDueMs().has_value());
    EXPECT_TRUE(control->HasSelection());
}

class DoubleClickTest : public MouseTest {
protected:
    void DoubleClickOn(std::uint32_t address) {
        const POINT p = PointOf(address);
        host.Click(p.x, p.y, host::MouseButton::Left, win::SurfaceOf(parent));
        host.Click(p.x, p.y, host::MouseButton::Left, win::SurfaceOf(parent));
        Pump();
    }
};

TEST_F(DoubleClickTest, SelectsTheHighlightItHits) {
    control->HighlightRange(0x10, 0x1F, false, true);
    DoubleClickOn(0x18);
    EXPECT_EQ(control->selectionBegin, 0x10u);
    EXPECT_EQ(control->selectionEnd, 0x1Fu);
    EXPECT_EQ(control->caretAddress, 0x18u);
}

TEST_F(DoubleClickTest, SelectsTheByteOutsideTheHighlight) {
    control->HighlightRange(0x10, 0x1F, false, true);
    DoubleClickOn(0x25);
    EXPECT_EQ(control->selectionBegin, 0x25u);
    EXPECT_EQ(control->selectionEnd, 0x25u);
}

TEST_F(DoubleClickTest, SelectsTheByteWithoutAHighlight) {
    DoubleClickOn(0x33);
    EXPECT_EQ(control->selectionBegin, 0x33u);
    EXPECT_EQ(control->selectionEnd, 0x33u);
    EXPECT_EQ(::GetCapture(), nullptr);  // the second press takes no capture; the release freed the first
}

}  // namespace
}  // namespace controltest
