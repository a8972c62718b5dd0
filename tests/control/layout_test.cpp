// The layout pass measured with the real 8x13 stock font on real client areas, and the
// scroll bars it sets as the window system reports them.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <ostream>
#include <vector>

#include "tests/control/control_probe.h"

namespace {

using controltest::ControlTest;


struct Settings {
    bool address = false;
    bool ascii = false;
    bool automatic = false;
    std::uint32_t rowBytes = 16;
};

class LayoutTest : public ControlTest {
protected:
    // A control whose client area is clientW x clientH once the scroll bars its layout needs
    // are shown: the window is made larger by the width of each bar expected.
    void LayOut(DWORD style, int clientW, int clientH, bool vertical, bool horizontal,
                const Settings& s, std::uint32_t length) {
        const int w = clientW + (vertical ? ::GetSystemMetrics(SM_CXVSCROLL) : 0);
        const int h = clientH + (horizontal ? ::GetSystemMetrics(SM_CYHSCROLL) : 0);
        CreateControl(style, w, h);
        ASSERT_NE(control, nullptr);
        control->ShowAddressColumn(s.address, true);
        control->ShowAsciiColumn(s.ascii, true);
        control->SetRowWidth(s.rowBytes, s.automatic, true);
        Bind(length);
    }

    void Bind(std::uint32_t length) {
        bytes.assign(length, 0x5A);
        control->SetDataPointer(length > 0 ? bytes.data() : nullptr, length, true);
        Pump();
    }

    RECT Client() const {
        RECT r{};
        ::GetClientRect(ControlHwnd(), &r);
        return r;
    }

    SCROLLINFO Bar(int bar) const {
        SCROLLINFO info{};
        info.cbSize = sizeof(info);
        info.fMask = SIF_ALL;
        EXPECT_TRUE(::GetScrollInfo(ControlHwnd(), bar, &info));
        return info;
    }

    // A shown window scroll bar takes room: the client area is smaller than the window.
    SIZE BarRoom() const {
        RECT w{};
        ::GetWindowRect(ControlHwnd(), &w);
        const RECT c = Client();
        return SIZE{(w.right - w.left) - c.right, (w.bottom - w.top) - c.bottom};
    }
    bool VerticalBarShown() const { return BarRoom().cx > 0; }
    bool HorizontalBarShown() const { return BarRoom().cy > 0; }

    std::vector<std::uint8_t> bytes;
};

void ExpectRect(const RECT& r, int l, int t, int rr, int b) {
    EXPECT_EQ(r.left, l);
    EXPECT_EQ(r.top, t);
    EXPECT_EQ(r.right, rr);
    EXPECT_EQ(r.bottom, b);
}

// --- Reference layouts: character width 8, line height 13, 8 address digits, 1000 bytes.

struct ExampleCase {
    const char* name;
    int clientW, clientH;
    bool vertical, horizontal;  // bars the layout shows
    Settings settings;
    RECT textRect;
    std::uint32_t fullRows, visibleRows, lastRowHeight, bytesPerRow;
    std::int32_t addressColumnWidth, hexColumnX, hexColumnWidth, asciiColumnX, asciiColumnWidth;
    std::uint32_t maxTopRow, maxScrollX;
    int vMax, vPage, hMax, hPage;
};

const ExampleCase EXAMPLES[] = {
    {"400x300 automatic with both columns", 400, 300, true, false, {true, true, true, 16},
     {5, 5, 395, 295}, 22, 23, 4, 10, 69, 69, 237, 306, 80, 78, 0, 99, 22, 0, 0},
    {"300x200 fixed 16 with both columns", 300, 200, true, true, {true, true, false, 16},
     {5, 5, 295, 195}, 14, 15, 8, 16, 69, 69, 381, 450, 128, 49, 288, 62, 14, 577, 290},
    {"300x26 fixed 16, hex column only", 300, 26, true, true, {false, false, false, 16},
     {5, 5, 295, 21}, 1, 2, 3, 16, 0, 0, 381, 0, 0, 62, 86, 62, 1, 375, 290},
};

std::ostream& operator<<(std::ostream& os, const ExampleCase& c) { return os << c.name; }

class LayoutExampleTest : public LayoutTest, public ::testing::WithParamInterface<ExampleCase> {};

TEST_P(LayoutExampleTest, MatchesWorkedExample) {
    const ExampleCase& c = GetParam();
    LayOut(ControlTest::MULTI_LINE, c.clientW, c.clientH, c.vertical, c.horizontal, c.settings,
           1000);
    ExpectRect(Client(), 0, 0, c.clientW, c.clientH);
    ASSERT_FALSE(control->layoutDirty);

    EXPECT_EQ(control->charWidth, 8u);
    EXPECT_EQ(control->lineHeight, 13u);
    ExpectRect(control->textRect, c.textRect.left, c.textRect.top, c.textRect.right,
               c.textRect.bottom);
    EXPECT_EQ(control->fullRows, c.fullRows);
    EXPECT_EQ(control->visibleRows, c.visibleRows);
    EXPECT_EQ(control->lastRowHeight, c.lastRowHeight);
    EXPECT_EQ(control->bytesPerRow, c.bytesPerRow);
    EXPECT_EQ(control->addressColumnX, 0);
    EXPECT_EQ(control->addressColumnWidth, c.addressColumnWidth);
    EXPECT_EQ(control->hexColumnX, c.hexColumnX);
    EXPECT_EQ(control->hexColumnWidth, c.hexColumnWidth);
    EXPECT_EQ(control->asciiColumnX, c.asciiColumnX);
    EXPECT_EQ(control->asciiColumnWidth, c.asciiColumnWidth);
    EXPECT_EQ(control->maxTopRow, c.maxTopRow);
    EXPECT_EQ(control->maxScrollX, c.maxScrollX);

    EXPECT_EQ(VerticalBarShown(), c.vertical);
    EXPECT_EQ(HorizontalBarShown(), c.horizontal);
    // Range and page as set; the largest position the bar allows is exactly the largest
    // scroll position of the layout.
    const auto expectBar = [this](int bar, int max, int page, std::uint32_t largest) {
        const SCROLLINFO info = Bar(bar);
        EXPECT_EQ(info.nMin, 0);
        EXPECT_EQ(info.nMax, max);
        EXPECT_EQ(info.nPage, static_cast<UINT>(page));
        EXPECT_EQ(info.nPos, 0);
        EXPECT_EQ(info.nMax - static_cast<int>(info.nPage) + 1, static_cast<int>(largest));
    };
    if (c.vertical) {
        expectBar(SB_VERT, c.vMax, c.vPage, c.maxTopRow);
    }
    if (c.horizontal) {
        expectBar(SB_HORZ, c.hMax, c.hPage, c.maxScrollX);
    }
}

INSTANTIATE_TEST_SUITE_P(Examples, LayoutExampleTest, ::testing::ValuesIn(EXAMPLES));

// --- Rows from the text area's height (fixed 16 bytes, 16 bytes bound, wide enough).

struct RowsCase {
    int clientH;
    int textTop, textBottom;
    std::uint32_t fullRows, visibleRows, lastRowHeight;
};

const RowsCase ROWS_CASES[] = {
    {49, 5, 44, 3, 3, 13},  // exact multiple of the line height: no partial row
    {50, 5, 45, 3, 4, 1},   // one pixel of a partial row
    {15, 5, 10, 0, 1, 5},   // lower than one row: only a partial row
    {10, 5, 5, 0, 0, 13},   // twice the inset: no text area
    {6, 5, 5, 0, 0, 13},    // lower than twice the inset: bottom pulled up to the top
};

std::ostream& operator<<(std::ostream& os, const RowsCase& c) {
    return os << "client height " << c.clientH;
}

class LayoutRowsTest : public LayoutTest, public ::testing::WithParamInterface<RowsCase> {};

TEST_P(LayoutRowsTest, RowsFitTheTextHeight) {
    const RowsCase& c = GetParam();
    CreateControl(ControlTest::MULTI_LINE, 500, c.clientH);
    Bind(16);
    EXPECT_EQ(Client().bottom, c.clientH);
    EXPECT_EQ(control->textRect.top, c.textTop);
    EXPECT_EQ(control->textRect.bottom, c.textBottom);
    EXPECT_EQ(control->fullRows, c.fullRows);
    EXPECT_EQ(control->visibleRows, c.visibleRows);
    EXPECT_EQ(control->lastRowHeight, c.lastRowHeight);
}

INSTANTIATE_TEST_SUITE_P(Heights, LayoutRowsTest, ::testing::ValuesIn(ROWS_CASES));

// --- Automatic bytes per row: the largest count whose columns fit the text width.

struct FitCase {
    int clientW;
    bool address, ascii;
    std::uint32_t bytesPerRow;
};

const FitCase FIT_CASES[] = {
    // address + gap + 8 * (4n - 1) <= text width: n = 10 needs 386 pixels.
    {396, true, true, 10},
    {395, true, true, 9},
    {108, true, true, 1},   // exactly one byte fits
    {107, true, true, 1},   // not even one: still 1
    {60, true, true, 1},    // width left after the address column is negative
    {519, false, true, 16},
    {518, false, true, 15},
    // address + 8 * (3n - 1) <= text width: n = 10 needs 301 pixels.
    {311, true, false, 10},
    {310, true, false, 9},
    {386, false, false, 16},
    {385, false, false, 15},
    {25, false, false, 1},  // narrower than one byte
    {60, true, false, 1},   // negative after the address column
    {8, false, false, 1},   // text area of width 0
};

std::ostream& operator<<(std::ostream& os, const FitCase& c) {
    return os << "client width " << c.clientW << (c.address ? ", address" : "")
              << (c.ascii ? ", characters" : "");
}

class LayoutFitTest : public LayoutTest, public ::testing::WithParamInterface<FitCase> {};

TEST_P(LayoutFitTest, FitsTheWidth) {
    const FitCase& c = GetParam();
    CreateControl(ControlTest::MULTI_LINE, c.clientW, 300);
    control->ShowAddressColumn(c.address, true);
    control->ShowAsciiColumn(c.ascii, true);
    control->SetRowWidth(16, true, true);
    Bind(16);
    ASSERT_EQ(Client().right, c.clientW);
    EXPECT_EQ(control->bytesPerRow, c.bytesPerRow);
    if (c.clientW < 10) {
        EXPECT_EQ(control->textRect.left, 5);
        EXPECT_EQ(control->textRect.right, 5);
    }
}

INSTANTIATE_TEST_SUITE_P(Widths, LayoutFitTest, ::testing::ValuesIn(FIT_CASES));

// --- Single-line mode.

TEST_F(LayoutTest, SingleLineHoldsAllBytesInOneRow) {
    CreateControl(ControlTest::SINGLE_LINE, 400, 30);
    control->SetRowWidth(4, false, true);
    Bind(16);
    EXPECT_EQ(control->bytesPerRow, 16u);
    ExpectRect(control->textRect, 0, 0, 400, 30);
    control->SetRowWidth(4, true, true);
    Pump();
    EXPECT_EQ(control->bytesPerRow, 16u);
    EXPECT_EQ(control->maxTopRow, 0u);
}

TEST_F(LayoutTest, SingleLineWithNothingBoundHasOneBytePerRow) {
    CreateControl(ControlTest::SINGLE_LINE, 400, 30);
    Bind(0);
    control->SetRowWidth(8, false, true);  // a window exists and layoutDirty is set
    CClientDC dc(control.get());
    control->RecalculateLayout(&dc);
    EXPECT_EQ(control->bytesPerRow, 1u);
}

TEST_F(LayoutTest, SingleLineLeavesTheScrollBarsAlone) {
    CreateControl(ControlTest::SINGLE_LINE, 400, 30);
    Bind(200);  // 599 characters wide: far wider than the window
    ASSERT_GT(control->maxScrollX, 0u);
    control->RefreshScrollBars();
    Pump();
    EXPECT_FALSE(VerticalBarShown());
    EXPECT_FALSE(HorizontalBarShown());
    ExpectRect(Client(), 0, 0, 400, 30);
}

// --- Settings and ranges between passes.

TEST_F(LayoutTest, HidingTheCharacterColumnDropsTheHorizontalRange) {
    // Fixed 16 with addresses: 578 pixels with the character column, 445 without it.
    LayOut(ControlTest::MULTI_LINE, 460, 300, false, true, {true, true, false, 16}, 32);
    ASSERT_EQ(control->maxScrollX, 128u);
    ASSERT_TRUE(HorizontalBarShown());
    control->SetScrollX(128, true);
    ASSERT_EQ(control->scrollX, 128u);

    control->ShowAsciiColumn(false, true);
    Pump();
    EXPECT_EQ(control->maxScrollX, 0u);
    EXPECT_EQ(control->scrollX, 0u);
    EXPECT_FALSE(HorizontalBarShown());
    ExpectRect(Client(), 0, 0, 460, 300 + ::GetSystemMetrics(SM_CYHSCROLL));
}

TEST_F(LayoutTest, ScrollPositionsBeyondNewMaximaArePulledBack) {
    LayOut(ControlTest::MULTI_LINE, 300, 200, true, true, {true, true, false, 16}, 1000);
    control->SetTopRow(49, true);
    ASSERT_EQ(control->topRow, 49u);

    // Taller window: 30 full rows, so the top row may be at most 63 - 30.
    ::MoveWindow(ControlHwnd(), 0, 0, 300 + ::GetSystemMetrics(SM_CXVSCROLL),
                 400 + ::GetSystemMetrics(SM_CYHSCROLL), TRUE);
    Pump();
    EXPECT_EQ(control->fullRows, 30u);
    EXPECT_EQ(control->maxTopRow, 33u);
    EXPECT_EQ(control->topRow, 33u);
    EXPECT_EQ(Bar(SB_VERT).nPos, 33);

    // Less data: everything fits, nothing to scroll.
    control->SetDataPointer(bytes.data(), 320, true);
    Pump();
    EXPECT_EQ(control->maxTopRow, 0u);
    EXPECT_EQ(control->topRow, 0u);
    EXPECT_FALSE(VerticalBarShown());
}

TEST_F(LayoutTest, RefreshingTheBarsClampsTheScrollPositions) {
    LayOut(ControlTest::MULTI_LINE, 300, 200, true, true, {true, true, false, 16}, 1000);
    control->topRow = 70;    // beyond the largest, 49
    control->scrollX = 999;  // beyond the largest, 288
    control->RefreshScrollBars();
    EXPECT_EQ(control->topRow, 49u);
    EXPECT_EQ(control->scrollX, 288u);
    EXPECT_EQ(Bar(SB_VERT).nPos, 49);
    EXPECT_EQ(Bar(SB_HORZ).nPos, 288);
}

TEST_F(LayoutTest, RequestedZeroBytesPerRowLaysOutOne) {
    LayOut(ControlTest::MULTI_LINE, 400, 300, true, false, {false, false, false, 0}, 100);
    EXPECT_EQ(control->requestedBytesPerRow, 0u);
    EXPECT_EQ(control->bytesPerRow, 1u);
    EXPECT_EQ(control->hexColumnWidth, 8 * 2 + 5);
    EXPECT_EQ(control->maxTopRow, 100u - control->fullRows);
}

TEST_F(LayoutTest, NothingBoundHasNoVerticalRange) {
    CreateControl(ControlTest::MULTI_LINE, 300, 200);
    control->SetRowWidth(8, false, true);
    CClientDC dc(control.get());
    control->RecalculateLayout(&dc);
    EXPECT_EQ(control->maxTopRow, 0u);
    EXPECT_EQ(control->bytesPerRow, 8u);
    Pump();
    EXPECT_FALSE(VerticalBarShown());
}

TEST_F(LayoutTest, RowCountOfTheLargestBuffersDoesNotWrap) {
    // dataLength + bytesPerRow - 1 would pass 2^32 here. Only the layout runs (nothing is
    // painted before the binding is dropped), so the buffer behind the length can be small.
    CreateControl(ControlTest::MULTI_LINE, 300, 200);
    std::uint8_t bytes[16] = {};
    control->SetDataPointer(bytes, 0xFFFFFFF8u, false);
    CClientDC dc(control.get());
    control->RecalculateLayout(&dc);
    ASSERT_EQ(control->bytesPerRow, 16u);
    EXPECT_EQ(control->maxTopRow, 0x10000000u - control->fullRows);
    control->SetDataPointer(nullptr, 0, false);
}

TEST_F(LayoutTest, AddressOnTheLastPageOfTheLargestBuffersNeedsNoScroll) {
    // At the last top row of such a buffer the first address below the full rows is 2^32:
    // an address on the screen must not count as below it.
    CreateControl(ControlTest::MULTI_LINE, 300, 200);
    std::uint8_t bytes[16] = {};
    control->SetDataPointer(bytes, 0xFFFFFFF8u, false);
    CClientDC dc(control.get());
    control->RecalculateLayout(&dc);
    ASSERT_GE(control->fullRows, 4u);
    control->SetTopRow(control->maxTopRow, false);
    const std::uint32_t top = control->topRow;
    ASSERT_EQ(top, 0x10000000u - control->fullRows);
    // The last full row holds 0xFFFFFFF0 onwards; the one above it is on the screen too.
    control->ScrollIntoView(0xFFFFFFE0u, 0xFFFFFFE0u, false);
    EXPECT_EQ(control->topRow, top);
    control->SetDataPointer(nullptr, 0, false);
}

TEST_F(LayoutTest, EveryPassPostsTheScrollBarRefresh) {
    LayOut(ControlTest::MULTI_LINE, 300, 200, true, true, {true, true, false, 16}, 1000);
    MSG msg;
    ASSERT_FALSE(::PeekMessageA(&msg, ControlHwnd(), CCorvaneBase::WM_REFRESH_SCROLLBARS,
                                CCorvaneBase::WM_REFRESH_SCROLLBARS, PM_NOREMOVE));

    // 8 bytes per row: 125 rows. The pass runs at once (the caret is placed), the bars
    // follow only when the posted message arrives.
    control->SetRowWidth(8, false, true);
    EXPECT_FALSE(control->layoutDirty);
    EXPECT_EQ(control->maxTopRow, 125u - 14u);
    EXPECT_TRUE(::PeekMessageA(&msg, ControlHwnd(), CCorvaneBase::WM_REFRESH_SCROLLBARS,
                               CCorvaneBase::WM_REFRESH_SCROLLBARS, PM_NOREMOVE));
    EXPECT_EQ(msg.wParam, 0u);
    EXPECT_EQ(msg.lParam, 0);
    EXPECT_EQ(Bar(SB_VERT).nMax, 62);
    Pump();
    EXPECT_EQ(Bar(SB_VERT).nMax, 111 + 14 - 1);
    EXPECT_EQ(Bar(SB_VERT).nPage, 14u);
}

TEST_F(LayoutTest, AutomaticThenFixedAtTheSameCountIsAChange) {
    LayOut(ControlTest::MULTI_LINE, 400, 300, true, false, {true, true, true, 8}, 1000);
    ASSERT_EQ(control->bytesPerRow, 10u);
    control->SetRowWidth(8, false, true);
    Pump();
    EXPECT_FALSE(control->autoBytesPerRow);
    EXPECT_EQ(control->bytesPerRow, 8u);
}

TEST_F(LayoutTest, AutomaticFittingIsIgnoredInSingleLineMode) {
    CreateControl(ControlTest::SINGLE_LINE, 100, 20);
    control->SetRowWidth(16, true, true);
    Bind(40);
    EXPECT_EQ(control->bytesPerRow, 40u);
}

TEST_F(LayoutTest, APassWithoutAWindowWaits) {
    CCorvaneBaseProbe probe;
    std::uint8_t buffer[64] = {};
    probe.SetDataPointer(buffer, sizeof buffer, false);
    CClientDC screen(nullptr);
    probe.RecalculateLayout(&screen);
    EXPECT_TRUE(probe.layoutDirty);
    EXPECT_EQ(probe.charWidth, 0u);
    EXPECT_EQ(probe.bytesPerRow, 0u);
    EXPECT_EQ(probe.maxTopRow, 0u);
}

TEST_F(LayoutTest, SettingsBeforeTheWindowWaitForTheFirstSize) {
    CCorvaneBaseProbe probe;
    probe.ShowAddressColumn(true, true);
    probe.SetRowWidth(4, false, true);
    std::uint8_t buffer[64] = {};
    probe.SetDataPointer(buffer, sizeof buffer, true);
    EXPECT_TRUE(probe.layoutDirty);
    EXPECT_EQ(probe.bytesPerRow, 0u);  // no pass without a window

    const RECT rect = {0, 0, 300, 200};
    ASSERT_TRUE(probe.CreateChildWindow(nullptr, ControlTest::MULTI_LINE, rect,
                                        CWnd::FromHandle(parent), 7));
    Pump();
    EXPECT_FALSE(probe.layoutDirty);
    EXPECT_EQ(probe.bytesPerRow, 4u);
    EXPECT_EQ(probe.hexColumnX, 69);
}

}  // namespace
