// The caret over one hex digit as the window system shows it (position, size, shown or gone)
// and the hit test from a client point to an address and nibble.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <ostream>

#include "tests/control/example_layout.h"

namespace {

using controltest::ControlTest;
constexpr std::uint32_t NO = CCorvaneBase::NO_ADDRESS;

class CaretTest : public controltest::ExampleLayoutTest {
protected:
    // 1000 bytes in the shared example layout, focused unless asked otherwise.
    void Example2(bool focus = true) {
        CreateExampleLayout(1000);
        if (focus) {
            FocusControl();
        }
    }

    // The caret as the user sees it: the pixels the window system inverts in the picture it
    // presents, compared with the control's own pixels. Nothing when no caret is drawn.
    std::optional<RECT> ShownCaret() {
        Pump();
        RECT client{};
        ::GetClientRect(ControlHwnd(), &client);
        const host::SurfaceId surface = win::SurfaceOf(parent);
        HDC dc = ::GetDC(ControlHwnd());
        RECT box{client.right, client.bottom, -1, -1};
        for (int y = 0; y < client.bottom; ++y) {
            for (int x = 0; x < client.right; ++x) {
                const COLORREF own = ::GetPixel(dc, x, y);
                const std::uint32_t shown = host.PixelAt(surface, x, y);
                const std::uint32_t ownRgb = (GetRValue(own) << 16) | (GetGValue(own) << 8) | GetBValue(own);
                if (shown != ownRgb) {
                    box.left = std::min<LONG>(box.left, x);
                    box.top = std::min<LONG>(box.top, y);
                    box.right = std::max<LONG>(box.right, x + 1);
                    box.bottom = std::max<LONG>(box.bottom, y + 1);
                }
            }
        }
        ::ReleaseDC(ControlHwnd(), dc);
        if (box.right < 0) {
            return std::nullopt;
        }
        return box;
    }

    void ExpectCaret(int x, int y, int width, int height) {
        POINT p{};
        ASSERT_TRUE(::GetCaretPos(&p)) << "no system caret";
        EXPECT_EQ(p.x, x);
        EXPECT_EQ(p.y, y);
        EXPECT_TRUE(control->caretCreated);
        EXPECT_EQ(control->caretWidth, width);
        EXPECT_EQ(control->caretHeight, height);
        const std::optional<RECT> shown = ShownCaret();
        ASSERT_TRUE(shown.has_value()) << "caret not drawn";
        EXPECT_EQ(shown->left, x);
        EXPECT_EQ(shown->top, y);
        EXPECT_EQ(shown->right, x + width);
        EXPECT_EQ(shown->bottom, y + height);
    }

    void ExpectNoCaret() {
        POINT p{};
        EXPECT_FALSE(::GetCaretPos(&p));
        EXPECT_FALSE(control->caretCreated);
        EXPECT_FALSE(ShownCaret().has_value());
    }

};

// --- Placement ---

struct PlaceCase {
    std::uint32_t address;
    bool high;
    std::uint32_t scrollX;
    bool shown;
    int x, y, width, height;
};

const PlaceCase PLACE_CASES[] = {
    {2, false, 0, true, 130, 6, 8, 12},      // 5 + 69 + 8 * 7
    {0, true, 0, true, 74, 6, 8, 12},
    {17, true, 0, true, 98, 19, 8, 12},      // second row
    {13 * 16, false, 0, true, 82, 175, 8, 12},  // last full row
    {14 * 16, true, 0, true, 74, 188, 8, 7},  // the partial row: its visible height - 1
    {14 * 16 + 2, false, 0, true, 130, 188, 8, 7},
    {15 * 16, true, 0, false, 0, 0, 0, 0},   // below the partial row
    // Scrolled left: the digit starts at 74 - scrollX, the caret is cut at x = 3.
    {0, true, 71, true, 3, 6, 8, 12},
    {0, true, 72, true, 3, 6, 7, 12},  // starts 3 pixels left of the text area: 1 narrower
    {0, true, 78, true, 3, 6, 1, 12},
    {0, true, 79, false, 0, 0, 0, 0},  // its right edge reaches only the left limit
    // Byte 10's high digit at 314 - scrollX; the caret is cut at x = 297.
    {10, true, 26, true, 288, 6, 8, 12},
    {10, true, 20, true, 294, 6, 3, 12},
    {10, true, 19, true, 295, 6, 2, 12},  // starts at the text area's right edge: 2 wide
    {10, true, 18, false, 0, 0, 0, 0},    // starts one pixel beyond it: hidden
};

std::ostream& operator<<(std::ostream& os, const PlaceCase& c) {
    return os << "address " << c.address << (c.high ? " high" : " low") << ", scrollX " << c.scrollX;
}

class CaretPlaceTest : public CaretTest, public ::testing::WithParamInterface<PlaceCase> {};

TEST_P(CaretPlaceTest, ShowsTheBlockOverTheDigit) {
    const PlaceCase& c = GetParam();
    Example2();
    control->SetScrollX(c.scrollX, false);
    ASSERT_EQ(control->scrollX, c.scrollX);
    control->PlaceCaret(c.address, c.high);
    EXPECT_EQ(control->caretAddress, c.address);
    EXPECT_EQ(control->caretOnHighNibble, c.high);
    if (c.shown) {
        ExpectCaret(c.x, c.y, c.width, c.height);
    } else {
        ExpectNoCaret();
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, CaretPlaceTest, ::testing::ValuesIn(PLACE_CASES));

TEST_F(CaretTest, SameHeightMoveKeepsTheSystemCaret) {
    Example2();
    control->PlaceCaret(5, true);
    ExpectCaret(5 + 69 + 8 * 15, 6, 8, 12);
    // Hidden twice by someone else: a kept caret stays hidden after the control's one
    // ShowCaret, a newly created one would be shown.
    ::HideCaret(ControlHwnd());
    ::HideCaret(ControlHwnd());
    control->PlaceCaret(40, false);
    POINT p{};
    ASSERT_TRUE(::GetCaretPos(&p));
    EXPECT_EQ(p.x, 5 + 69 + 8 * 25);
    EXPECT_EQ(p.y, 5 + 2 * 13 + 1);
    EXPECT_FALSE(ShownCaret().has_value()) << "the caret was created again";

    // Onto the partial row: a caret of another height is created, and shown.
    control->PlaceCaret(14 * 16 + 1, true);
    ExpectCaret(5 + 69 + 8 * 3, 188, 8, 7);
}

TEST_F(CaretTest, OnePixelPartialRowGivesAZeroHeightCaret) {
    // Hex column only, three full rows and one pixel of a fourth.
    CreateControl(ControlTest::MULTI_LINE, 300 + ::GetSystemMetrics(SM_CXVSCROLL),
                  50 + ::GetSystemMetrics(SM_CYHSCROLL));
    BindOwnAddresses(16 * 20);
    FocusControl();
    ASSERT_EQ(control->visibleRows, 4u);
    ASSERT_EQ(control->lastRowHeight, 1u);
    control->PlaceCaret(3 * 16, true);
    EXPECT_TRUE(control->caretCreated);
    EXPECT_EQ(control->caretHeight, 0);  // handed to the window system as it is
    POINT p{};
    ASSERT_TRUE(::GetCaretPos(&p));
    EXPECT_EQ(p.y, 5 + 3 * 13 + 1);
}

TEST_F(CaretTest, ScrollingFollowsTheRows) {
    Example2();
    control->PlaceCaret(16 * 3, true);
    ExpectCaret(74, 5 + 3 * 13 + 1, 8, 12);
    control->SetTopRow(3, true);
    ExpectCaret(74, 6, 8, 12);
    control->SetTopRow(4, true);  // the caret's row is scrolled out above
    ExpectNoCaret();
    EXPECT_EQ(control->caretAddress, 48u);
}

TEST_F(CaretTest, WithoutTheFocusOnlyRecords) {
    Example2();
    control->PlaceCaret(3, true);
    ExpectCaret(5 + 69 + 8 * 9, 6, 8, 12);
    ::SetFocus(parent);
    Pump();
    ExpectNoCaret();
    control->PlaceCaret(20, false);
    EXPECT_EQ(control->caretAddress, 20u);
    EXPECT_FALSE(control->caretOnHighNibble);
    ExpectNoCaret();
}

TEST_F(CaretTest, AnUnfocusedControlLeavesAnotherWindowsCaretAlone) {
    Example2(false);
    CCorvaneBaseProbe other;
    const RECT rect = {400, 0, 600, 100};
    ASSERT_TRUE(other.CreateChildWindow(nullptr, ControlTest::MULTI_LINE, rect,
                                        CWnd::FromHandle(parent), 99));
    std::uint8_t bytes[32] = {};
    other.SetDataPointer(bytes, sizeof bytes, true);
    host.FocusSurface(win::SurfaceOf(parent), true);
    ::SetFocus(other.GetSafeHwnd());
    Pump();
    POINT before{};
    ASSERT_TRUE(::GetCaretPos(&before));

    control->PlaceCaret(7, true);  // the unfocused control
    control->SetTopRow(2, true);
    POINT after{};
    EXPECT_TRUE(::GetCaretPos(&after));
    EXPECT_EQ(after.x, before.x);
    EXPECT_EQ(after.y, before.y);
    EXPECT_TRUE(other.caretCreated);
}

TEST_F(CaretTest, NothingBoundOnlyRecords) {
    CreateControl(ControlTest::MULTI_LINE, 300, 200);
    FocusControl();
    control->PlaceCaret(12, false);
    EXPECT_EQ(control->caretAddress, 12u);
    EXPECT_FALSE(control->caretOnHighNibble);
    ExpectNoCaret();
}

// --- Focus ---

TEST_F(CaretTest, FocusWithoutDataNeitherPlacesNorRepaints) {
    CreateControl(ControlTest::MULTI_LINE, 300, 200);
    host.FocusSurface(win::SurfaceOf(parent), true);
    Pump();
    ::ValidateRect(ControlHwnd(), nullptr);
    ::SetFocus(ControlHwnd());
    EXPECT_EQ(::GetFocus(), ControlHwnd());
    EXPECT_FALSE(TakeRepaint());
    ExpectNoCaret();
}

TEST_F(CaretTest, FocusPlacesTheCaretAndRepaints) {
    Example2(false);
    control->caretAddress = 18;
    control->caretOnHighNibble = false;
    host.FocusSurface(win::SurfaceOf(parent), true);
    Pump();
    ::ValidateRect(ControlHwnd(), nullptr);
    ::SetFocus(ControlHwnd());
    EXPECT_TRUE(TakeRepaint());
    ExpectCaret(5 + 69 + 8 * 7, 19, 8, 12);
}

TEST_F(CaretTest, LosingTheFocusDestroysTheCaretAndRepaints) {
    Example2();
    ExpectCaret(74, 6, 8, 12);
    ::ValidateRect(ControlHwnd(), nullptr);
    ::SetFocus(parent);
    EXPECT_TRUE(TakeRepaint());
    ExpectNoCaret();
    ::SetFocus(ControlHwnd());  // and back: the same position again
    ExpectCaret(74, 6, 8, 12);
}

// --- Hit testing ---

struct HitCase {
    const char* name;
    std::uint32_t topRow;
    std::uint32_t scrollX;
    int x, y;
    std::uint32_t address;
    bool high;
};

// The hex column's left edge is at client x 74, the character column's at 455 (one 8-pixel
// cell per byte).
const HitCase HIT_CASES[] = {
    {"0 px right of the hex column", 0, 0, 74, 10, 0, true},
    {"3 px", 0, 0, 77, 10, 0, true},
    {"4 px", 0, 0, 78, 10, 0, false},
    {"19 px", 0, 0, 93, 10, 0, false},
    {"20 px", 0, 0, 94, 10, 1, true},
    {"27 px", 0, 0, 101, 10, 1, true},
    {"28 px", 0, 0, 102, 10, 1, false},
    {"address column: first byte of its row", 0, 0, 10, 30, 16, true},
    {"character column: the byte whose character is hit", 0, 0, 465, 30, 17, true},
    {"character column: its first pixel", 0, 0, 455, 10, 0, true},
    {"character column: the last pixel of a cell", 0, 0, 462, 10, 0, true},
    {"character column: the next cell", 0, 0, 463, 10, 1, true},
    {"character column: its last cell", 0, 0, 582, 10, 15, true},
    {"right of the character column: the last byte of its row", 0, 0, 700, 30, 31, true},
    {"character column scrolled", 0, 160, 455 - 160 + 3 * 8, 10, 3, true},
    {"character column below the rows: one row past the visible ones", 0, 0, 471, 500, 15 * 16 + 2, true},
    {"character column past the last byte: the last byte, low nibble", 49, 0, 536, 176, 999, false},
    {"gap behind the hex column", 0, 0, 451, 10, 15, false},
    {"above the text area: the top row", 3, 0, 74, -20, 48, true},
    {"in the top margin", 3, 0, 82, 2, 48, false},
    {"row of the partial last row", 0, 0, 74, 190, 14 * 16, true},
    {"far below: one row past the visible ones", 0, 0, 74, 500, 15 * 16, true},
    {"below the last byte: the last byte, low nibble", 49, 0, 262, 176, 999, false},
    {"scrolled: columns move left", 0, 160, 5, 10, 3, false},
    {"scrolled: left of the hex column", 0, 160, -100, 10, 0, true},
};

std::ostream& operator<<(std::ostream& os, const HitCase& c) { return os << c.name; }

class HitTest : public CaretTest, public ::testing::WithParamInterface<HitCase> {};

TEST_P(HitTest, PointToAddress) {
    const HitCase& c = GetParam();
    Example2(false);
    control->topRow = c.topRow;
    control->scrollX = c.scrollX;
    std::uint32_t address = 12345;
    bool high = !c.high;
    control->PointToAddress({c.x, c.y}, address, high);
    EXPECT_EQ(address, c.address);
    EXPECT_EQ(high, c.high);
}

INSTANTIATE_TEST_SUITE_P(Points, HitTest, ::testing::ValuesIn(HIT_CASES),
                         [](const ::testing::TestParamInfo<HitCase>& info) {
                             return "Case" + std::to_string(info.index);
                         });

TEST_F(CaretTest, HitTestWithNothingToHitGivesNoAddress) {
    CreateControl(ControlTest::MULTI_LINE, 300, 200);
    std::uint8_t one = 0;
    control->SetDataCopy(&one, 0, true);
    Pump();
    std::uint32_t address = 0;
    bool high = true;
    control->PointToAddress({80, 10}, address, high);
    EXPECT_EQ(address, NO);
    EXPECT_FALSE(high);
}

TEST_F(CaretTest, SingleLineHitTestStartsAtTheClientEdge) {
    CreateControl(ControlTest::SINGLE_LINE, 300, 20);
    BindOwnAddresses(8);
    ASSERT_EQ(control->textRect.left, 0);
    std::uint32_t address = 0;
    bool high = false;
    control->PointToAddress({3, 5}, address, high);
    EXPECT_EQ(address, 0u);
    EXPECT_TRUE(high);
    control->PointToAddress({4 + 24, 5}, address, high);  // byte 1's low digit
    EXPECT_EQ(address, 1u);
    EXPECT_FALSE(high);
    control->PointToAddress({299, 30}, address, high);  // beyond the last byte
    EXPECT_EQ(address, 7u);
    EXPECT_FALSE(high);
}

}  // namespace
