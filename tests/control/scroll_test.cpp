// Scrolling: the absolute and relative setters, the scroll-bar and wheel messages, and
// scrolling a range into view, on the real layout of a 300 x 200 client area.
#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>

#include "tests/control/example_layout.h"

namespace {

using controltest::ControlTest;

// Shared helpers for the tests below. Example2 builds the control, StartAt puts it in a known
// scroll state, the test acts, and BarPos and Caret then read the result from Windows rather than
// from the control's own fields.
class ScrollTest : public controltest::ExampleLayoutTest {
protected:
    // `length` bytes in the shared example layout (bytesPerRow 16, fullRows 14, charWidth 8,
    // text area 5 to 295, hex column at 69, scrollX up to 288).
    void Example2(std::uint32_t length = 1000) {
        // At the default 1000 bytes there are 63 rows of 16, the last one partly filled, so the
        // largest top row is 63 - 14 = 49. Many expected values below rest on that number.
        CreateExampleLayout(length);
        ASSERT_EQ(control->maxScrollX, 288u);
    }

    // Call it after the control exists and with values inside the scroll ranges: the setters
    // clamp, so a larger value would fail the asserts here. Pump and ValidateRect come last so
    // that a repaint seen later stems from the call under test and not from this setup.
    void StartAt(std::uint32_t top, std::uint32_t x) {
        control->SetTopRow(top, false);
        control->SetScrollX(x, false);
        Pump();
        ASSERT_EQ(control->topRow, top);
        ASSERT_EQ(control->scrollX, x);
        ::ValidateRect(ControlHwnd(), nullptr);
    }

    int BarPos(int bar) const { return ::GetScrollPos(ControlHwnd(), bar); }

    POINT Caret() const {
        // No client position a test expects is negative, so the starting value cannot pass for a
        // real caret position.
        POINT p{-1, -1};
        ::GetCaretPos(&p);
        return p;
    }

    // Packs the code into the low word and the position into the high word, as the scroll messages
    // carry them. SendMessage returns only after the message is handled, so the caller can check
    // the control at once.
    LRESULT Send(UINT msg, WORD code, WORD pos) {
        return ::SendMessageA(ControlHwnd(), msg, MAKEWPARAM(code, pos), 0);
    }
};

// --- ScrollIntoView: the reference cases and the edges of the same layout.

struct IntoViewCase {
    const char* name;
    std::uint32_t top, x;
    std::uint32_t begin, end;
    std::uint32_t newTop, newX;
};

// A row below the view ends up as the last full row: byte 300 is in row 18, so the top row becomes
// 18 - 13 = 5. Sideways a byte takes 24 pixels, two digits and a gap of 8 each. Byte 300 is at
// column 12 and needs scrollX 88, so column 15 needs 88 + 3 * 24 = 160 and byte 350, at column 14,
// needs 136. A range that already covers the view in one direction leaves that direction alone.
const IntoViewCase INTO_VIEW_CASES[] = {
    {"first address below the full rows", 0, 0, 224, 224, 1, 0},
    {"below and right of the view", 0, 0, 300, 300, 5, 88},
    {"fits, starts above", 10, 0, 100, 150, 6, 0},
    {"taller than a page: its start to the top", 0, 0, 100, 1000, 6, 0},
    {"taller, starting above: its end to the last full row", 10, 0, 100, 350, 8, 136},
    {"covers every full row", 10, 0, 100, 400, 10, 0},
    {"right of the text area", 0, 0, 15, 15, 0, 160},
    {"left of the text area", 0, 160, 0, 0, 0, 69},
    {"on the partial last row: one row", 0, 0, 227, 227, 1, 0},
    {"on the last full row: nothing", 0, 0, 13 * 16 + 3, 13 * 16 + 3, 0, 0},
    {"the last byte: clamped to the largest top row", 0, 0, 999, 999, 49, 0},
    {"wider than the text area and covering it", 0, 70, 0, 15, 0, 70},
    {"ends given in reverse", 10, 0, 150, 100, 6, 0},
};

// GoogleTest finds this operator through the type's namespace and prints the case's text when a
// check fails, so it has to stay beside the struct.
std::ostream& operator<<(std::ostream& os, const IntoViewCase& c) { return os << c.name; }

class IntoViewTest : public ScrollTest, public ::testing::WithParamInterface<IntoViewCase> {};

TEST_P(IntoViewTest, Scrolls) {
    const IntoViewCase& c = GetParam();
    Example2();
    StartAt(c.top, c.x);
    control->ScrollIntoView(c.begin, c.end, false);
    EXPECT_EQ(control->topRow, c.newTop);
    EXPECT_EQ(control->scrollX, c.newX);
    // The bar's position has to follow the field even when no redraw was asked for.
    EXPECT_EQ(BarPos(SB_VERT), static_cast<int>(c.newTop));
    EXPECT_EQ(BarPos(SB_HORZ), static_cast<int>(c.newX));
    EXPECT_FALSE(TakeRepaint()) << "no repaint without redraw";
}

INSTANTIATE_TEST_SUITE_P(Cases, IntoViewTest, ::testing::ValuesIn(INTO_VIEW_CASES),
                         [](const ::testing::TestParamInfo<IntoViewCase>& info) {
                             // Test names may hold only letters, digits and underscores, so the
                             // descriptive texts cannot serve and the index is used.
                             return "Case" + std::to_string(info.index);
                         });

// With redraw set, ScrollIntoView repaints even if nothing moved, unlike SetTopRow and SetScrollX,
// which repaint only on a change.
TEST_F(ScrollTest, IntoViewRepaintsWithRedraw) {
    Example2();
    StartAt(0, 0);
    control->ScrollIntoView(5, 5, true);  // already in view: nothing scrolls
    EXPECT_EQ(control->topRow, 0u);
    EXPECT_TRUE(TakeRepaint());
}

// --- SetTopRow, SetScrollX ---

TEST_F(ScrollTest, TopRowIsClampedAndMovesTheBar) {
    Example2();
    StartAt(0, 0);
    control->SetTopRow(500, true);
    EXPECT_EQ(control->topRow, 49u);
    EXPECT_EQ(BarPos(SB_VERT), 49);
    EXPECT_TRUE(TakeRepaint());
}

// The largest top row is a top row; the one past it is not, from an absolute or a relative
// move.
TEST_F(ScrollTest, TopRowStopsExactlyAtTheLargestTopRow) {
    Example2();
    struct Case {
        std::uint32_t from;
        std::uint32_t asked;  // SetTopRow's argument
        std::uint32_t top;
    };
    // The last case guards the unsigned range: 0xFFFFFFFF has to clamp to 49, whereas read as a
    // signed number it would be -1 and end at row 0.
    for (const Case& c : {Case{0, 48, 48}, Case{0, 49, 49}, Case{0, 50, 49}, Case{0, 51, 49}, Case{49, 50, 49},
                          Case{10, 0xFFFFFFFFu, 49}}) {
        StartAt(c.from, 0);
        control->SetTopRow(c.asked, true);
        EXPECT_EQ(control->topRow, c.top) << "from " << c.from << " to " << c.asked;
        EXPECT_EQ(BarPos(SB_VERT), static_cast<int>(c.top)) << "from " << c.from << " to " << c.asked;
        // Going from 49 to 50 clamps back to 49, which counts as no change and so must not
        // repaint.
        EXPECT_EQ(TakeRepaint(), c.top != c.from) << "from " << c.from << " to " << c.asked;
    }
    // From 48, one row lands exactly on the limit and two rows would pass it; both have to end at
    // 49.
    for (const std::int32_t rows : {1, 2}) {
        StartAt(48, 0);
        control->ScrollRows(rows, true);
        EXPECT_EQ(control->topRow, 49u) << "48 moved by " << rows;
    }
}

TEST_F(ScrollTest, SameTopRowRepaintsNothingButPlacesTheCaret) {
    Example2();
    FocusControl();
    StartAt(2, 0);
    control->caretAddress = 2 * 16 + 1;  // recorded, not yet placed
    control->SetTopRow(2, true);
    EXPECT_FALSE(TakeRepaint());
    // Byte 33 is in row 2 at column 1, so it shows in the top row, 24 pixels right of the hex
    // column's start at 5 + 69.
    EXPECT_EQ(Caret().x, 5 + 69 + 8 * 3);
    EXPECT_EQ(Caret().y, 6);
}

TEST_F(ScrollTest, TopRowWithoutRedrawStillPlacesTheCaret) {
    Example2();
    FocusControl();
    StartAt(0, 0);
    control->SetTopRow(1, false);
    EXPECT_FALSE(TakeRepaint());
    POINT p{};
    EXPECT_FALSE(::GetCaretPos(&p)) << "byte 0 is scrolled out above";
}

TEST_F(ScrollTest, SingleLineNeverScrollsVertically) {
    CreateControl(ControlTest::SINGLE_LINE, 300, 10);  // lower than a row: a row to scroll
    BindOwnAddresses(16);
    FocusControl();
    // Makes sure the range itself would allow row 1, so that the unchanged top row below comes
    // from single-line mode and not from clamping.
    ASSERT_EQ(control->maxTopRow, 1u);
    const POINT before = Caret();
    // Moves the address without placing the caret; if SetTopRow placed it after all, its x would
    // change and the last check would fail.
    control->caretAddress = 3;
    ::ValidateRect(ControlHwnd(), nullptr);
    control->SetTopRow(1, true);
    EXPECT_EQ(control->topRow, 0u);
    EXPECT_EQ(BarPos(SB_VERT), 0);
    EXPECT_FALSE(TakeRepaint());
    EXPECT_EQ(Caret().x, before.x) << "the caret is not re-placed";
}

TEST_F(ScrollTest, ScrollXWithoutRedrawOnlyStores) {
    Example2();
    FocusControl();
    StartAt(0, 0);
    const POINT before = Caret();
    control->SetScrollX(40, false);
    EXPECT_EQ(control->scrollX, 40u);
    EXPECT_EQ(BarPos(SB_HORZ), 40);
    EXPECT_FALSE(TakeRepaint());
    // Here the caret keeps its old x, while SetTopRow places the caret even without redraw.
    EXPECT_EQ(Caret().x, before.x);
}

TEST_F(ScrollTest, ScrollXWithRedrawRepaintsAndMovesTheCaret) {
    Example2();
    FocusControl();
    StartAt(0, 0);
    control->SetScrollX(40, true);
    EXPECT_EQ(control->scrollX, 40u);
    EXPECT_EQ(BarPos(SB_HORZ), 40);
    EXPECT_TRUE(TakeRepaint());
    EXPECT_EQ(Caret().x, 5 + 69 - 40);
    control->caretAddress = 1;  // recorded, not yet placed
    control->SetScrollX(40, true);  // unchanged: only stored
    EXPECT_FALSE(TakeRepaint());
    // Placing the caret for byte 1 would have moved it 24 pixels to the right, so the same x shows
    // that the unchanged call did not touch it.
    EXPECT_EQ(Caret().x, 5 + 69 - 40);
    control->SetScrollX(4000, true);
    EXPECT_EQ(control->scrollX, 288u);
    EXPECT_EQ(BarPos(SB_HORZ), 288);
}

TEST_F(ScrollTest, ScrollXWorksInSingleLineMode) {
    CreateControl(ControlTest::SINGLE_LINE, 200, 20);
    BindOwnAddresses(40);  // 119 characters: 952 pixels
    // 40 bytes take 40 * 3 - 1 characters, as the last byte has no gap after it. The whole client
    // width of 200 counts as view here, without the margins of the example layout.
    ASSERT_EQ(control->maxScrollX, 952u - 200u);
    control->ScrollPixelsX(100, true);
    EXPECT_EQ(control->scrollX, 100u);
    control->ScrollIntoView(0, 0, false);
    EXPECT_EQ(control->scrollX, 0u);
}

// --- Relative scrolling ---

TEST_F(ScrollTest, RelativeScrollingStopsAtBothEnds) {
    Example2();
    StartAt(3, 50);
    // 3 - 5 has to stop at 0; wrapped around as an unsigned number it would be clamped to 49
    // instead.
    control->ScrollRows(-5, true);
    EXPECT_EQ(control->topRow, 0u);
    control->ScrollRows(49, true);
    EXPECT_EQ(control->topRow, 49u);
    control->ScrollRows(5, true);
    EXPECT_EQ(control->topRow, 49u);
    control->ScrollPixelsX(-100, true);
    EXPECT_EQ(control->scrollX, 0u);
    control->ScrollPixelsX(1000, true);
    EXPECT_EQ(control->scrollX, 288u);
    control->ScrollPixelsX(-8, true);
    EXPECT_EQ(control->scrollX, 280u);
}

// --- Messages ---

struct WheelCase {
    short delta;
    std::uint32_t top;
};

// From top row 10, a full 120 moves one row and the division drops the rest toward zero, so -119
// moves nothing and -360 gives 10 + 3 = 13.
const WheelCase WHEEL_CASES[] = {
    {240, 8},    // two notches away from the user: two rows up
    {120, 9},
    {60, 10},    // less than a notch: nothing
    {-60, 10},
    {-119, 10},
    {-120, 11},
    {-360, 13},
};

std::ostream& operator<<(std::ostream& os, const WheelCase& c) { return os << "delta " << c.delta; }

class WheelTest : public ScrollTest, public ::testing::WithParamInterface<WheelCase> {};

TEST_P(WheelTest, ScrollsWholeNotches) {
    const WheelCase& c = GetParam();
    Example2();
    StartAt(10, 0);
    const LRESULT result =
        ::SendMessageA(ControlHwnd(), WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(c.delta)),
                       MAKEPOINTLPARAM(50, 50));
    EXPECT_EQ(result, TRUE);
    EXPECT_EQ(control->topRow, c.top);
}

INSTANTIATE_TEST_SUITE_P(Deltas, WheelTest, ::testing::ValuesIn(WHEEL_CASES));

// The two halves add up to a full notch, yet the row stays, because each message is judged by
// itself.
TEST_F(ScrollTest, WheelTwiceBelowANotchKeepsNoRemainder) {
    Example2();
    StartAt(10, 0);
    ::SendMessageA(ControlHwnd(), WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-60)), 0);
    ::SendMessageA(ControlHwnd(), WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-60)), 0);
    EXPECT_EQ(control->topRow, 10u);
}

struct BarCase {
    UINT message;
    WORD code;
    WORD pos;
    std::uint32_t top, x;
};

// From topRow 10 and scrollX 100.
const BarCase BAR_CASES[] = {
    {WM_VSCROLL, SB_LINEUP, 0, 9, 100},
    {WM_VSCROLL, SB_LINEDOWN, 0, 11, 100},
    {WM_VSCROLL, SB_PAGEUP, 0, 0, 100},     // 10 - 14 stops at 0
    {WM_VSCROLL, SB_PAGEDOWN, 0, 24, 100},  // by the 14 full rows, not the 15 visible
    {WM_VSCROLL, SB_THUMBPOSITION, 30, 10, 100},
    {WM_VSCROLL, SB_TOP, 0, 10, 100},
    {WM_VSCROLL, SB_BOTTOM, 0, 10, 100},
    {WM_VSCROLL, SB_ENDSCROLL, 0, 10, 100},
    {WM_HSCROLL, SB_LINELEFT, 0, 10, 92},
    {WM_HSCROLL, SB_LINERIGHT, 0, 10, 108},
    {WM_HSCROLL, SB_PAGELEFT, 0, 10, 0},    // one text-area width, stopped at 0
    {WM_HSCROLL, SB_PAGERIGHT, 0, 10, 288},
    {WM_HSCROLL, SB_THUMBTRACK, 50, 10, 50},  // the position the message carries
    {WM_HSCROLL, SB_THUMBPOSITION, 50, 10, 100},
    {WM_HSCROLL, SB_ENDSCROLL, 0, 10, 100},
};

std::ostream& operator<<(std::ostream& os, const BarCase& c) {
    return os << (c.message == WM_VSCROLL ? "WM_VSCROLL" : "WM_HSCROLL") << " code " << c.code
              << " pos " << c.pos;
}

class BarMessageTest : public ScrollTest, public ::testing::WithParamInterface<BarCase> {};

TEST_P(BarMessageTest, Scrolls) {
    const BarCase& c = GetParam();
    Example2();
    StartAt(10, 100);
    Send(c.message, c.code, c.pos);
    EXPECT_EQ(control->topRow, c.top);
    EXPECT_EQ(control->scrollX, c.x);
    EXPECT_EQ(BarPos(SB_VERT), static_cast<int>(c.top));
    EXPECT_EQ(BarPos(SB_HORZ), static_cast<int>(c.x));
}

INSTANTIATE_TEST_SUITE_P(Codes, BarMessageTest, ::testing::ValuesIn(BAR_CASES));

TEST_F(ScrollTest, BarMessagesWithoutDataAreIgnoredButTheWheelIsNot) {
    Example2();
    StartAt(10, 100);
    // Unbound without a pass: the old ranges stay until the next paint.
    control->SetDataPointer(nullptr, 0, false);
    // With the old range still in force a line down could move the view, so an unchanged row shows
    // that the message was ignored and not clamped.
    ASSERT_EQ(control->maxTopRow, 49u);
    Send(WM_VSCROLL, SB_LINEDOWN, 0);
    Send(WM_HSCROLL, SB_LINERIGHT, 0);
    EXPECT_EQ(control->topRow, 10u);
    EXPECT_EQ(control->scrollX, 100u);
    ::SendMessageA(ControlHwnd(), WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-120)), 0);
    EXPECT_EQ(control->topRow, 11u);
}

TEST_F(ScrollTest, ThumbTrackReadsTheFull32BitPosition) {
    // 70014 rows of 16 bytes: the largest top row, 70000, does not fit the message's 16 bits.
    Example2(16 * 70014);
    ASSERT_EQ(control->maxTopRow, 70000u);
    StartAt(0, 0);

    // Drag the vertical bar's thumb from its top end far below the window.
    RECT window{};
    ::GetWindowRect(ControlHwnd(), &window);
    const int cx = ::GetSystemMetrics(SM_CXVSCROLL);
    const int barX = (window.right - window.left) - cx / 2;
    // At top row 0 the thumb sits right below the arrow button, so two pixels past the button's
    // height is on the thumb.
    const int thumbY = ::GetSystemMetrics(SM_CYVSCROLL) + 2;
    const host::SurfaceId surface = win::SurfaceOf(parent);
    host.ButtonDown(host::MouseButton::Left, barX, thumbY, surface);
    host.MouseMove(barX, thumbY + 100, surface);
    // Going well past the window's bottom edge pushes the thumb to its end, so the expected row
    // does not depend on the thumb's exact size.
    host.MouseMove(barX, window.bottom + 400, surface);
    host.ButtonUp(host::MouseButton::Left, barX, window.bottom + 400, surface);
    Pump();

    // The position comes from the tracking messages during the drag, as the table above expects
    // SB_THUMBPOSITION to change nothing.
    EXPECT_EQ(control->topRow, 70000u);
    EXPECT_EQ(BarPos(SB_VERT), 70000);
}

}  // namespace
