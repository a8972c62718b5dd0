// A single-line control over a very large buffer holds all bytes in one row, whose pixel
// width is far beyond the signed 32-bit range: widths, positions, the outline, the caret,
// the hit test and painting must all stay in range and agree with each other.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <vector>

#include "tests/control/control_probe.h"

namespace controltest {
namespace {

// 100,663,296 bytes: 8 pixels x (3n - 1) passes 2^31 from about 89.5 million bytes on.
constexpr std::uint32_t HUGE_LENGTH = 0x06000000u;

class HugeRowTest : public ControlTest {
protected:
    void SetUp() override {
        NewControl();
        control->ShowAddressColumn(true, false);
        control->ShowAsciiColumn(true, false);
        CreateWindowFor(SINGLE_LINE, 300, 20);
        bytes.assign(HUGE_LENGTH, 0x00);
        bytes.front() = 0x88;
        control->SetDataPointer(bytes.data(), HUGE_LENGTH, true);
        Pump();
        ASSERT_EQ(control->bytesPerRow, HUGE_LENGTH);
        ASSERT_EQ(control->charWidth, 8u);
    }

    int TextWidth() const { return control->textRect.right - control->textRect.left; }

    std::vector<std::uint8_t> bytes;
};

TEST_F(HugeRowTest, ColumnWidthsStayPositiveAndInOrder) {
    EXPECT_GT(control->hexColumnWidth, CCorvaneBaseProbe::COLUMN_GAP);
    EXPECT_GT(control->asciiColumnWidth, 0);
    EXPECT_EQ(control->asciiColumnX, control->hexColumnX + control->hexColumnWidth);
    EXPECT_GT(control->asciiColumnX, control->hexColumnX);
    // The horizontal range is what the columns need beyond the text area.
    const std::int64_t total = std::int64_t{control->asciiColumnX} + control->asciiColumnWidth;
    ASSERT_LE(total, std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(std::int64_t{control->maxScrollX}, total - TextWidth());
}

TEST_F(HugeRowTest, PaintsTheStartAndTheScrolledEnd) {
    Repaint();
    const int hexLeft = control->textRect.left + control->hexColumnX;
    // Byte 0 holds 0x88: its digits are drawn on the hex background.
    int digitPixels = 0;
    int backPixels = 0;
    for (int y = 0; y < static_cast<int>(control->lineHeight); ++y) {
        for (int x = hexLeft; x < hexLeft + 2 * 8; ++x) {
            const COLORREF c = PixelAt(x, y);
            digitPixels += c == control->hexTextColor;
            backPixels += c == control->hexBackColor;
        }
    }
    EXPECT_GT(digitPixels, 0);
    EXPECT_GT(backPixels, 0);

    // Scrolled to the end, the character column's end stands at the text area's right edge.
    control->SetScrollX(control->maxScrollX, true);
    Repaint();
    EXPECT_EQ(PixelAt(control->textRect.right - 1, 0), control->asciiBackColor);
    EXPECT_EQ(PixelAt(control->textRect.right - 1, static_cast<int>(control->lineHeight) + 2),
              control->asciiBackColor);
}

TEST_F(HugeRowTest, HighlightFarRightOfTheViewDrawsNothingInIt) {
    // Begins about 1.9e9 pixels right of the view and ends past 2^31: nothing of it shows.
    control->HighlightRange(80000000u, 95000000u, false, true);
    Repaint();
    int highlighted = 0;
    for (int y = 0; y < 20; ++y) {
        for (int x = 0; x < 300; ++x) {
            const COLORREF c = PixelAt(x, y);
            highlighted += c == control->highlightFillColor || c == control->highlightFrameColor;
        }
    }
    EXPECT_EQ(highlighted, 0);
}

TEST_F(HugeRowTest, OutlineCornersFollowTheRow) {
    const RECT row = {0, 0, 100, 13};
    POINT points[8] = {};
    const int count = control->BuildHighlightOutline(row, 80000000u, 95000000u, points);
    ASSERT_EQ(count, 4);
    // Left side two pixels before byte 80,000,000's high digit; the right side lies further
    // right, two pixels behind byte 95,000,000's low digit (beyond 32 bits: held at the end).
    EXPECT_EQ(points[0].x, 3 * 80000000 * std::int64_t{8} - 2);
    EXPECT_GT(points[2].x, points[0].x);
    EXPECT_EQ(points[2].x, std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(points[3].x, points[2].x);
}

TEST_F(HugeRowTest, CaretAndHitTestStayInTheData) {
    FocusControl();
    control->PlaceCaret(0, false);
    POINT caret = {};
    ASSERT_TRUE(::GetCaretPos(&caret));
    EXPECT_EQ(caret.x, control->textRect.left + control->hexColumnX + 8);

    // Every point of the client area hits a byte of the data, in address order.
    std::uint32_t previous = 0;
    for (int x = 0; x < 300; ++x) {
        std::uint32_t address = CCorvaneBase::NO_ADDRESS;
        bool high = false;
        control->PointToAddress(POINT{x, 5}, address, high);
        ASSERT_LT(address, HUGE_LENGTH) << "x " << x;
        ASSERT_GE(address, previous) << "x " << x;
        previous = address;
    }
    // One row past the last visible one is below the data, not back inside it.
    std::uint32_t address = 0;
    bool high = true;
    control->PointToAddress(POINT{5, 400}, address, high);
    EXPECT_EQ(address, HUGE_LENGTH - 1);
    EXPECT_FALSE(high);

    // End scrolls as far as the row can be scrolled; the last byte's digit is out of view.
    Key(VK_END);
    EXPECT_EQ(control->caretAddress, HUGE_LENGTH - 1);
    EXPECT_EQ(control->scrollX, control->maxScrollX);
    EXPECT_FALSE(control->caretCreated);
    // Home brings byte 0 back to the left edge of the text area.
    Key(VK_HOME);
    EXPECT_EQ(control->caretAddress, 0u);
    ASSERT_TRUE(::GetCaretPos(&caret));
    EXPECT_EQ(caret.x, control->textRect.left + control->hexColumnX - static_cast<int>(control->scrollX));
    EXPECT_GE(caret.x, control->textRect.left - 2);
}

// A section ending many rows below the top of a layout of 1 byte per row: the row offset
// times the line height passes 2^31; the outline still runs down, below the visible rows.
class TallOutlineTest : public ControlTest {};

TEST_F(TallOutlineTest, SectionRunsDownBelowTheVisibleRows) {
    NewControl();
    control->bytesPerRow = 1;
    control->lineHeight = 13;
    control->charWidth = 8;
    control->visibleRows = 10;
    control->topRow = 0;
    const RECT row = {100, 5, 115, 18};
    POINT points[8] = {};
    ASSERT_EQ(control->BuildHighlightOutline(row, 0, 200000000u, points), 6);
    const POINT expected[6] = {{98, 18}, {98, 5}, {116, 5},
                               {116, std::numeric_limits<std::int32_t>::max()},
                               {98, std::numeric_limits<std::int32_t>::max()}, {98, 18}};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(points[i].x, expected[i].x) << "point " << i;
        EXPECT_EQ(points[i].y, expected[i].y) << "point " << i;
    }
}

}  // namespace
}  // namespace controltest

namespace controltest {
namespace {

// Only the bytes near the view are spelled and drawn; a selection running from far left of
// the view to far right of it still covers the whole visible row, and its digits are drawn.
TEST_F(HugeRowTest, SelectionAcrossTheViewCoversTheVisibleRow) {
    FocusControl();
    control->SetScrollX(3 * 8 * 1000000u, true);  // byte 1,000,000 at the hex column's start
    control->SelectRange(10u, 50000000u, false, true);
    Repaint();
    const int top = control->textRect.top;
    int band = 0;
    int digits = 0;
    for (int x = 0; x < 300; ++x) {
        band += PixelAt(x, top + 5) == control->sysHighlightColor ||
                PixelAt(x, top + 5) == control->sysHighlightTextColor;
        for (int y = top + 1; y < top + static_cast<int>(control->lineHeight); ++y) {
            digits += PixelAt(x, y) == control->sysHighlightTextColor;
        }
        // The band leaves the row's top pixel line uncovered.
        EXPECT_NE(PixelAt(x, top), control->sysHighlightColor) << "x " << x;
    }
    EXPECT_EQ(band, 300);
    EXPECT_GT(digits, 0);
}

}  // namespace
}  // namespace controltest
