// The control at the top of the 32-bit address range: 4 GiB - 1 bytes bound (a mapping that
// costs only the pages shown), with the caret, scrolling, hit testing, the scroll bar's
// track position, typing, copy and paste at the last bytes and across the 2 GiB boundary.
#include <gtest/gtest.h>

#include <numeric>

#include "tests/robustness/huge_control.h"

namespace robustness {
namespace {

constexpr std::uint32_t TOP = 0xFFFFFFFFu;  // the largest length an address can reach
constexpr std::uint32_t LAST = TOP - 1;     // its last byte
constexpr std::uint32_t ROWS = 0x10000000u; // rows of 16 bytes, the last one 15 bytes long

class TopOfRangeTest : public HugeControlTest {
protected:
    void SetUp() override {
        if (!Bind(TOP)) GTEST_SKIP() << "a 4 GiB mapping without reserve is refused on this machine";
    }

    // The caret onto the last byte's low nibble by two of the largest moves the keyboard's
    // step takes, independently of what Home and End do.
    void CaretToLastByte() {
        control->MoveCaretBy(0x7FFFFFFF, true);
        control->MoveCaretBy(0x7FFFFFFF, false);
        Pump();
    }
};

// Home and End go to the first and the last byte however far away they are; the last byte
// sits at the top of the range, where no address arithmetic may wrap.
TEST_F(TopOfRangeTest, EndAndHomeReachTheEndsOfTheWholeRange) {
    ASSERT_EQ(control->bytesPerRow, 16u);
    EXPECT_EQ(control->maxTopRow, ROWS - control->visibleRows);
    Key(VK_END);
    EXPECT_EQ(control->caretAddress, LAST);
    EXPECT_FALSE(control->caretOnHighNibble);
    EXPECT_EQ(control->topRow, control->maxTopRow);
    Key(VK_HOME);
    EXPECT_EQ(control->caretAddress, 0u);
    EXPECT_TRUE(control->caretOnHighNibble);
    EXPECT_EQ(control->topRow, 0u);
    EXPECT_TRUE(GuardIntact());
}

TEST_F(TopOfRangeTest, EndNearTheTopStaysOnTheLastByteWithoutWrapping) {
    CaretToLastByte();
    control->MoveCaretBy(-100, true);
    Pump();
    ASSERT_EQ(control->caretAddress, LAST - 100);
    Key(VK_END);
    EXPECT_EQ(control->caretAddress, LAST);
    EXPECT_FALSE(control->caretOnHighNibble);
    EXPECT_EQ(control->topRow, control->maxTopRow);
    Key(VK_END);
    EXPECT_EQ(control->caretAddress, LAST);
    Key(VK_HOME);
    EXPECT_EQ(control->caretAddress, 0u);
    EXPECT_TRUE(GuardIntact());
}

TEST_F(TopOfRangeTest, TheLargestKeyboardMovesReachTheLastByteAndTheLastRow) {
    CaretToLastByte();
    EXPECT_EQ(control->caretAddress, LAST);
    EXPECT_FALSE(control->caretOnHighNibble);
    EXPECT_EQ(control->topRow, control->maxTopRow);
    Key(VK_RIGHT);  // nowhere further
    EXPECT_EQ(control->caretAddress, LAST);
    Key(VK_DOWN);
    EXPECT_EQ(control->caretAddress, LAST);
}

TEST_F(TopOfRangeTest, PageDownRunsIntoTheLastRowAndStops) {
    CaretToLastByte();
    std::uint32_t before = control->caretAddress;
    for (int i = 0; i < 3; ++i) {
        Key(VK_PRIOR);
        EXPECT_LT(control->caretAddress, before);
        EXPECT_GT(control->caretAddress, LAST - 4096);
        before = control->caretAddress;
    }
    for (int i = 0; i < 5; ++i) Key(VK_NEXT);
    EXPECT_EQ(control->caretAddress, LAST);
    EXPECT_EQ(control->topRow, control->maxTopRow);
    EXPECT_TRUE(GuardIntact());
}

TEST_F(TopOfRangeTest, DraggingTheThumbToTheBottomShowsTheLastRow) {
    SCROLLINFO info{};
    info.cbSize = sizeof info;
    info.fMask = SIF_ALL;
    ASSERT_TRUE(::GetScrollInfo(control->GetSafeHwnd(), SB_VERT, &info));
    EXPECT_GE(static_cast<std::uint32_t>(info.nMax), ROWS - 1);
    RECT window{};
    ::GetWindowRect(control->GetSafeHwnd(), &window);
    const int x = (window.right - window.left) - ::GetSystemMetrics(SM_CXVSCROLL) / 2;
    const int y = ::GetSystemMetrics(SM_CYVSCROLL) + 3;  // on the thumb, at the top
    host.Drag(x, y, x, (window.bottom - window.top) + 200, 8, win::SurfaceOf(parent));
    Pump();
    // The position comes from the bar's 32-bit track position: 16 bits could not say it.
    EXPECT_EQ(control->topRow, control->maxTopRow);
    info.fMask = SIF_POS;
    ASSERT_TRUE(::GetScrollInfo(control->GetSafeHwnd(), SB_VERT, &info));
    EXPECT_EQ(static_cast<std::uint32_t>(info.nPos), control->topRow);
}

TEST_F(TopOfRangeTest, AClickOnTheLastCellHitsTheLastByte) {
    CaretToLastByte();
    ASSERT_EQ(control->topRow, control->maxTopRow);
    // The low digit of the last byte (column 14 of the last row), from the layout's fields.
    const std::uint32_t row = LAST / 16 - control->topRow;
    const int x = control->textRect.left + control->hexColumnX + static_cast<int>((14 * 3 + 1) * control->charWidth) -
                  static_cast<int>(control->scrollX) + 2;
    const int y = control->textRect.top + static_cast<int>(row * control->lineHeight) + 3;
    // First onto the top row's first byte, which scrolls nothing.
    host.Click(control->textRect.left + control->hexColumnX + 1, control->textRect.top + 2, host::MouseButton::Left,
               win::SurfaceOf(parent));
    Pump();
    ASSERT_EQ(control->caretAddress, control->topRow * 16);
    ASSERT_EQ(control->topRow, control->maxTopRow);
    host.Click(x, y, host::MouseButton::Left, win::SurfaceOf(parent));
    Pump();
    EXPECT_EQ(control->caretAddress, LAST);
    EXPECT_FALSE(control->caretOnHighNibble);
    // Right of the last byte and below the last row, past the end of the data: the last byte.
    host.Click(x + 2 * static_cast<int>(control->charWidth), control->textRect.bottom - 1,
               host::MouseButton::Left, win::SurfaceOf(parent));
    Pump();
    EXPECT_EQ(control->caretAddress, LAST);
    // The last byte's character: the last byte, high nibble first.
    const int character = control->textRect.left + control->asciiColumnX - static_cast<int>(control->scrollX) +
                          static_cast<int>(14 * control->charWidth) + 1;
    host.Click(character, y, host::MouseButton::Left, win::SurfaceOf(parent));
    Pump();
    EXPECT_EQ(control->caretAddress, LAST);
    EXPECT_TRUE(control->caretOnHighNibble);
}

TEST_F(TopOfRangeTest, DigitsTypedOnTheLastByteWriteOnlyIt) {
    CaretToLastByte();
    Key(VK_LEFT);  // high nibble of the last byte
    Type("c4");
    EXPECT_EQ(bytes[LAST], 0xC4);
    EXPECT_EQ(bytes[LAST - 1], 2);
    EXPECT_EQ(control->caretAddress, LAST);
    Type("9");  // on the low nibble of the last byte the caret stays
    EXPECT_EQ(bytes[LAST], 0xC9);
    EXPECT_TRUE(GuardIntact());
    EXPECT_EQ(control->dataLength, TOP);
}

TEST_F(TopOfRangeTest, CopyOfTheLastBytesCarriesThemExactly) {
    control->SelectRange(LAST - 15, LAST, true, true);
    Pump();
    control->CmdCopy();
    const auto block = BinaryClipboard();
    ASSERT_TRUE(block.has_value());
    ASSERT_EQ(block->size(), 20u);
    EXPECT_EQ((*block)[0], 16);
    EXPECT_EQ((*block)[1] | (*block)[2] | (*block)[3], 0);
    for (int i = 0; i < 16; ++i) EXPECT_EQ((*block)[4 + i], bytes[LAST - 15 + i]) << i;
}

TEST_F(TopOfRangeTest, PasteAcrossTheTwoGiBBoundaryWritesEveryByteOnce) {
    std::vector<std::uint8_t> payload(16);
    std::iota(payload.begin(), payload.end(), std::uint8_t{0x60});
    PutBinaryClipboard(payload);
    const std::uint32_t at = 0x80000000u - 8;
    control->SelectRange(at, at, true, true);
    Pump();
    control->CmdPaste();
    Pump();
    for (int i = 0; i < 16; ++i) EXPECT_EQ(bytes[at + i], payload[i]) << i;
    EXPECT_EQ(bytes[at - 1], 0);
    EXPECT_EQ(bytes[at + 16], 0);
    EXPECT_EQ(control->selectionBegin, at);
    EXPECT_EQ(control->selectionEnd, at + 15);
}

TEST_F(TopOfRangeTest, PasteOntoTheLastBytesStopsAtTheEndOfTheData) {
    std::vector<std::uint8_t> payload(16, 0xEE);
    PutBinaryClipboard(payload);
    const std::uint32_t at = LAST - 4;  // five bytes left
    control->SelectRange(at, at, true, true);
    Pump();
    control->CmdPaste();
    Pump();
    for (std::uint32_t a = at; a <= LAST; ++a) EXPECT_EQ(bytes[a], 0xEE) << a;
    EXPECT_EQ(bytes[at - 1], 6);
    EXPECT_TRUE(GuardIntact()) << "the paste wrote past the end of the data";
    EXPECT_EQ(control->selectionEnd, LAST);
}

TEST_F(TopOfRangeTest, ShiftEndFromTheFirstByteSelectsEverything) {
    Key(VK_HOME);
    Key(VK_END, host::KeyModifiers{.shift = true});
    EXPECT_EQ(control->selectionBegin, 0u);
    EXPECT_EQ(control->selectionEnd, LAST);
}

}  // namespace
}  // namespace robustness
