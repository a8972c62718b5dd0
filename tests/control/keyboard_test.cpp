// Keyboard navigation, Shift selection, hex-digit entry and EN_CHANGE, through real key
// messages on the headless host.
#include <gtest/gtest.h>

#include <vector>

#include "tests/control/control_probe.h"

namespace controltest {
namespace {

// Stands for an absent selection end and an absent anchor alike, so a dropped selection reads NO,
// NO.
constexpr std::uint32_t NO = CCorvaneBase::NO_ADDRESS;

// The expected addresses below are worked out from 16 bytes per row and 23 visible rows, which is
// why SetUp asserts both. Rows 0 to 17 are full and row 18 holds only bytes 288 to 299, so moves
// near the end can overshoot the data.
class KeyboardTest : public ControlTest {
protected:
    // 300 bytes at 16 per row: 19 rows in 23 visible ones, no scroll bar.
    void SetUp() override {
        CreateControl(MULTI_LINE, 400, 300);
        BindOwnAddresses(300);
        FocusControl();
        ASSERT_EQ(control->bytesPerRow, 16u);
        ASSERT_EQ(control->visibleRows, 23u);
    }

    void Caret(std::uint32_t address, bool high) { control->PlaceCaret(address, high); }
    static host::KeyModifiers Shift() {
        host::KeyModifiers m;
        m.shift = true;
        return m;
    }
};

// A caret position is a byte address plus a nibble: true stands for the high digit, false for the
// low one. The name becomes the test's suffix, so it must be unique and hold only letters, digits
// or underscores.
struct MoveCase {
    const char* name;
    int key;
    std::uint32_t from;
    bool fromHigh;
    std::uint32_t to;
    bool toHigh;
};

class NavigationTest : public KeyboardTest, public ::testing::WithParamInterface<MoveCase> {};

TEST_P(NavigationTest, MovesTheCaret) {
    const MoveCase& c = GetParam();
    Caret(c.from, c.fromHigh);
    // Without a selection in place beforehand, the check that the move drops it would pass even if
    // the key left selections alone.
    control->SelectRange(1, 2, false, false);
    Key(c.key);
    ExpectCaret(c.to, c.toHigh);
    // A move without Shift drops the selection and the anchor.
    ExpectSelection(NO, NO);
    EXPECT_EQ(control->selectionAnchor, NO);
}

// Left and Right step by one nibble, the others by bytes. A move that overshoots an end lands on
// the outermost digit: 290 + 16 = 306 is past 299, so Down gives 299 low, and Up from 3 gives 0
// high. A move that lands exactly on an end keeps its nibble: 283 + 16 = 299 stays high and 16 -
// 16 = 0 stays low. Page keys move (23 - 1) * 16 = 352 bytes, more than the whole buffer.
INSTANTIATE_TEST_SUITE_P(
    Keys, NavigationTest,
    ::testing::Values(
        MoveCase{"LeftAtByteZero", VK_LEFT, 0, true, 0, true},
        MoveCase{"LeftFromHigh", VK_LEFT, 5, true, 4, false},
        MoveCase{"LeftFromLow", VK_LEFT, 5, false, 5, true},
        MoveCase{"RightFromHigh", VK_RIGHT, 5, true, 5, false},
        MoveCase{"RightFromLow", VK_RIGHT, 5, false, 6, true},
        MoveCase{"RightAtLastByte", VK_RIGHT, 299, false, 299, false},
        MoveCase{"UpInFirstRow", VK_UP, 3, false, 0, true},
        MoveCase{"UpFromSecondRowFirstColumn", VK_UP, 16, false, 0, false},
        MoveCase{"UpKeepsColumnAndNibble", VK_UP, 40, true, 24, true},
        MoveCase{"DownInLastRow", VK_DOWN, 290, true, 299, false},
        MoveCase{"DownOntoLastByte", VK_DOWN, 283, true, 299, true},
        MoveCase{"DownKeepsColumn", VK_DOWN, 20, false, 36, false},
        MoveCase{"PageDownByVisibleRowsLessOne", VK_NEXT, 0, true, 299, false},
        MoveCase{"PageUpClampsToZero", VK_PRIOR, 299, false, 0, true},
        MoveCase{"HomeFromMiddle", VK_HOME, 150, false, 0, true},
        MoveCase{"EndFromMiddle", VK_END, 150, true, 299, false},
        MoveCase{"EndFromStart", VK_END, 0, true, 299, false}),
    [](const ::testing::TestParamInfo<MoveCase>& info) { return std::string(info.param.name); });

// Dropping the selection belongs to caret moves, not to every key press.
TEST_F(KeyboardTest, KeyWithoutActionKeepsTheSelection) {
    Caret(7, true);
    control->SelectRange(1, 2, false, false);
    Key(VK_F5);
    ExpectSelection(1, 2);
}

// Selections cover whole bytes with both ends included. The first press only crosses from the high
// to the low digit of byte 5, so the range is 5 to 5; the second reaches byte 6 and widens it.
TEST_F(KeyboardTest, ShiftRightSelectsFromTheAnchor) {
    Caret(5, true);
    Key(VK_RIGHT, Shift());
    ExpectSelection(5, 5);
    ExpectCaret(5, false);
    EXPECT_EQ(control->selectionAnchor, 5u);
    Key(VK_RIGHT, Shift());
    ExpectSelection(5, 6);
    ExpectCaret(6, true);
    Key(VK_RIGHT);
    ExpectSelection(NO, NO);
    EXPECT_EQ(control->selectionAnchor, NO);
    ExpectCaret(6, false);
}

// Here the anchor is the upper end: the caret moves to byte 4 while the anchor stays at 5, and the
// range is still stored with the lower address first.
TEST_F(KeyboardTest, ShiftLeftSelectionIsOrdered) {
    Caret(5, true);
    Key(VK_LEFT, Shift());
    ExpectSelection(4, 5);
    EXPECT_EQ(control->selectionAnchor, 5u);
    ExpectCaret(4, false);
}

TEST_F(KeyboardTest, ShiftAloneFixesTheAnchorAndItOutlivesTheRelease) {
    Caret(9, true);
    // The press of Shift itself records the caret's byte as the anchor; no selection exists until
    // a move follows.
    Key(VK_SHIFT);
    EXPECT_EQ(control->selectionAnchor, 9u);
    ExpectSelection(NO, NO);
    // A later Shift-move extends from the old anchor.
    Caret(12, true);
    // Down goes from 12 to 28. The range starts at 9 because placing the caret left the anchor
    // alone; a fresh anchor would have given 12 to 28.
    Key(VK_DOWN, Shift());
    ExpectSelection(9, 28);
}

TEST_F(KeyboardTest, ShiftEndSelectsToTheLastByte) {
    Caret(250, true);
    Key(VK_END, Shift());
    ExpectSelection(250, 299);
    ExpectCaret(299, false);
}

TEST_F(KeyboardTest, TypedDigitsOverwriteNibblesAndNotifySynchronously) {
    control->data[0x40] = 0x12;
    Caret(0x40, true);
    std::vector<std::uint8_t> seen;
    // Reading the byte inside the callback records its value at the moment of each notification. A
    // notification sent before the write would show 0x12 first, which a check after typing could
    // not reveal.
    onNotify = [&](const Notification&) { seen.push_back(control->data[0x40]); };

    Char('a');
    // Only the nibble under the caret is replaced: 0x12 becomes 0xA2, then 0xAB, and the caret
    // goes on to the next byte after the low digit.
    EXPECT_EQ(control->data[0x40], 0xA2);
    ExpectCaret(0x40, false);
    Char('b');
    EXPECT_EQ(control->data[0x40], 0xAB);
    ExpectCaret(0x41, true);

    // Every digit notifies, so one fully typed byte gives two notifications.
    ASSERT_EQ(notifications.size(), 2u);
    for (const Notification& n : notifications) {
        EXPECT_EQ(LOWORD(n.wParam), CONTROL_ID);
        EXPECT_EQ(HIWORD(n.wParam), EN_CHANGE);
        EXPECT_EQ(n.lParam, reinterpret_cast<LPARAM>(ControlHwnd()));
    }
    // The parent saw each byte already written.
    EXPECT_EQ(seen, (std::vector<std::uint8_t>{0xA2, 0xAB}));
}

TEST_F(KeyboardTest, UpperCaseDigitsAreAccepted) {
    control->data[3] = 0x00;
    Caret(3, true);
    // The message is sent directly because its result matters: 0 means the digit was taken, 1 that
    // it was refused.
    EXPECT_EQ(::SendMessageA(ControlHwnd(), WM_CHAR, 'F', 0), 0);
    EXPECT_EQ(::SendMessageA(ControlHwnd(), WM_CHAR, '9', 0), 0);
    EXPECT_EQ(control->data[3], 0xF9);
}

TEST_F(KeyboardTest, TypingOnTheLastLowNibbleStaysThere) {
    Caret(299, false);
    Char('7');
    // 299 is 0x12B, so the kept high nibble is 2 and the byte becomes 0x27. The caret has nowhere
    // to go, so the next digit overwrites the same nibble and gives 0x2C.
    EXPECT_EQ(control->data[299], (299 & 0xF0) | 0x7);
    ExpectCaret(299, false);
    Char('c');
    EXPECT_EQ(control->data[299], (299 & 0xF0) | 0xC);
    ExpectCaret(299, false);
    EXPECT_EQ(notifications.size(), 2u);
}

TEST_F(KeyboardTest, NonDigitsAreRefused) {
    Caret(0x20, true);
    const std::uint8_t before = control->data[0x20];
    // The list includes the direct neighbours of the accepted ranges: '/' and ':' around the
    // decimal digits, '@' and 'G' around the capitals, and 'g' after 'f'. 0xE4 and 0x1A0 lie
    // outside ASCII.
    for (WPARAM ch : {WPARAM{'G'}, WPARAM{'x'}, WPARAM{' '}, WPARAM{'\b'}, WPARAM{'g'},
                      WPARAM{0xE4}, WPARAM{0x1A0}, WPARAM{'/'}, WPARAM{':'}, WPARAM{'@'}}) {
        EXPECT_EQ(::SendMessageA(ControlHwnd(), WM_CHAR, ch, 0), 1) << ch;
    }
    Char('G');
    EXPECT_EQ(control->data[0x20], before);
    ExpectCaret(0x20, true);
    EXPECT_TRUE(notifications.empty());
}

TEST_F(KeyboardTest, ReadOnlyRefusesDigitsButNavigates) {
    control->SetReadOnlyMode(true, false);
    Caret(0x20, true);
    const std::uint8_t before = control->data[0x20];
    EXPECT_EQ(::SendMessageA(ControlHwnd(), WM_CHAR, 'a', 0), 1);
    EXPECT_EQ(control->data[0x20], before);
    EXPECT_TRUE(notifications.empty());
    // Read-only mode blocks edits only: the caret still moves to the low digit, and the selection
    // covers that one byte.
    Key(VK_RIGHT, Shift());
    ExpectSelection(0x20, 0x20);
}

TEST_F(KeyboardTest, ShiftWithLetterDigitExtendsTheSelection) {
    Caret(0x10, true);
    // Shift is part of typing a capital, so the digit is written and also counts as a Shift move:
    // the caret passes from byte 0x10 to 0x11 and the selection follows it.
    Char('A');  // typed with Shift held, as a capital letter is
    Char('B');
    EXPECT_EQ(control->data[0x10], 0xAB);
    ExpectSelection(0x10, 0x11);
    ExpectCaret(0x11, true);
}

TEST_F(KeyboardTest, NothingBoundIgnoresKeysButFixesTheAnchor) {
    control->SetDataPointer(nullptr, 0, true);
    Pump();
    Key(VK_RIGHT, Shift());
    // The anchor is taken from the caret even with no data, while the caret itself stays at byte
    // 0.
    EXPECT_EQ(control->selectionAnchor, 0u);
    ExpectCaret(0, true);
    EXPECT_EQ(::SendMessageA(ControlHwnd(), WM_CHAR, 'a', 0), 1);
}

TEST_F(KeyboardTest, EmptyBufferRefusesDigits) {
    // A valid pointer with length 0 binds an empty buffer, a different state from the null pointer
    // in the test above.
    const std::uint8_t unused = 0x55;
    control->SetDataCopy(&unused, 0, true);
    Pump();
    EXPECT_EQ(::SendMessageA(ControlHwnd(), WM_CHAR, '1', 0), 1);
    EXPECT_TRUE(notifications.empty());
    // No byte to move to: the caret and the selection stay, no end lies past the data.
    Key(VK_RIGHT, Shift());
    Key(VK_END, Shift());
    ExpectSelection(NO, NO);
    ExpectCaret(0, true);
}

TEST_F(KeyboardTest, EmptyBufferPlainMoveStillDropsTheAnchor) {
    const std::uint8_t unused = 0x55;
    control->SetDataCopy(&unused, 0, true);
    Pump();
    Key(VK_SHIFT, Shift());
    ASSERT_EQ(control->selectionAnchor, 0u);
    // A move without Shift drops the anchor first, even though there is no byte to go to.
    Key(VK_RIGHT);
    EXPECT_EQ(control->selectionAnchor, NO);
    ExpectSelection(NO, NO);
    ExpectCaret(0, true);
}

TEST_F(KeyboardTest, BorrowedBufferIsEditedInPlace) {
    // Guard bytes around the bound part: none may change.
    std::vector<std::uint8_t> guarded(48, 0xEE);
    // The bound bytes are elements 4 to 43 of the vector, so address 39 is the last of them and
    // element 44 is already a guard.
    control->SetDataPointer(guarded.data() + 4, 40, true);
    Pump();
    Caret(39, true);
    Char('1');
    Char('2');
    Char('3');
    // The byte goes from 0xEE to 0x1E, 0x12 and then 0x13.
    EXPECT_EQ(guarded[4 + 39], 0x13);  // the last digit overwrote the low nibble again
    for (int i = 0; i < 4; ++i) EXPECT_EQ(guarded[i], 0xEE);
    for (int i = 44; i < 48; ++i) EXPECT_EQ(guarded[i], 0xEE);
}

class ShortControlTest : public ControlTest {};

TEST_F(ShortControlTest, OneVisibleRowPagesByNothing) {
    CreateControl(MULTI_LINE, 440, 20);  // text area 10 pixels high: one partial row
    BindOwnAddresses(300);
    FocusControl();
    ASSERT_EQ(control->visibleRows, 1u);
    control->PlaceCaret(40, false);
    control->SelectRange(1, 2, false, false);
    // A page is the visible rows less one, here 0 rows. The caret stays, yet the key still counts
    // as a move and drops the selection.
    Key(VK_NEXT);
    EXPECT_EQ(control->caretAddress, 40u);
    EXPECT_EQ(control->selectionBegin, NO);
    Key(VK_PRIOR);
    EXPECT_EQ(control->caretAddress, 40u);
}

TEST_F(ShortControlTest, NoVisibleRowPagesByNothing) {
    CreateControl(MULTI_LINE, 440, 10);  // text area of height 0
    BindOwnAddresses(300);
    FocusControl();
    ASSERT_EQ(control->visibleRows, 0u);
    control->PlaceCaret(40, true);
    // One less than an unsigned count of 0 would wrap to a huge distance, so this case must also
    // page by nothing.
    Key(VK_NEXT);
    EXPECT_EQ(control->caretAddress, 40u);
    Key(VK_PRIOR);
    EXPECT_EQ(control->caretAddress, 40u);
}

// All 50 bytes form one row, so a row up or down from byte 20 always overshoots and lands on the
// outermost digit.
TEST_F(ShortControlTest, SingleLineUpAndDownGoToTheEnds) {
    CreateControl(SINGLE_LINE, 400, 20);
    BindOwnAddresses(50);
    FocusControl();
    control->PlaceCaret(20, false);
    Key(VK_UP);
    EXPECT_EQ(control->caretAddress, 0u);
    EXPECT_TRUE(control->caretOnHighNibble);
    Key(VK_DOWN);
    EXPECT_EQ(control->caretAddress, 49u);
    EXPECT_FALSE(control->caretOnHighNibble);
}

TEST_F(ShortControlTest, HomeAndEndReachTheEndsOfAHugeBuffer) {
    // Beyond 128 MiB a fixed distance would stop short of the ends; the keys must not.
    CreateControl(MULTI_LINE, 400, 100);
    std::vector<std::uint8_t> huge(0x18000100u, 0);
    control->SetDataPointer(huge.data(), static_cast<std::uint32_t>(huge.size()), true);
    Pump();
    FocusControl();
    host::KeyModifiers shift;
    shift.shift = true;
    host::KeyModifiers control_;
    control_.control = true;
    const struct {
        int key;
        host::KeyModifiers modifiers;
        std::uint32_t to;
        bool high;
    } presses[] = {
        {VK_END, {}, 0x180000FFu, false},
        {VK_HOME, {}, 0, true},
        {VK_END, control_, 0x180000FFu, false},  // Ctrl with a navigation key is the key alone
        {VK_HOME, control_, 0, true},
    };
    for (const auto& press : presses) {
        // From here the start is 256 MiB away and the last byte 0x080000FF away, just over 128
        // MiB, so a distance capped there would miss both ends.
        control->PlaceCaret(0x10000000u, true);
        Key(press.key, press.modifiers);
        EXPECT_EQ(control->caretAddress, press.to) << press.key;
        EXPECT_EQ(control->caretOnHighNibble, press.high) << press.key;
        EXPECT_EQ(control->topRow, press.to == 0 ? 0u : control->maxTopRow) << "scrolled into view";
    }
    // With Shift the keys select from the anchor to the end they reach.
    control->PlaceCaret(0x10000000u, true);
    Key(VK_END, shift);
    EXPECT_EQ(control->selectionBegin, 0x10000000u);
    EXPECT_EQ(control->selectionEnd, 0x180000FFu);
    // The anchor is still 0x10000000 although the caret stood at the last byte, so the selection
    // flips to the other side of it.
    Key(VK_HOME, shift);
    EXPECT_EQ(control->selectionBegin, 0u);
    EXPECT_EQ(control->selectionEnd, 0x10000000u);
    // The control outlives the local vector and only borrows its memory, so the binding is dropped
    // before the vector is destroyed.
    control->SetDataPointer(nullptr, 0, false);
}

TEST_F(ShortControlTest, EndNearTheTopOfTheAddressRangeDoesNotWrap) {
    // A move past 2^32 lands on the last byte, never back at the start of the buffer. Only
    // the caret's arithmetic runs here (no window: nothing is laid out or drawn), so the
    // buffer behind the bound length need not be that large.
    NewControl();
    std::uint8_t byte = 0;
    control->SetDataPointer(&byte, 0xFFFFFFF0u, false);
    // This is 0x100 below 2^32, so a longer move wraps in 32-bit arithmetic. The last byte is
    // 0xFFFFFFF0 - 1 = 0xFFFFFFEF.
    control->PlaceCaret(0xFFFFFF00u, true);
    control->MoveCaretBy(CCorvaneBase::END_DELTA, false);
    EXPECT_EQ(control->caretAddress, 0xFFFFFFEFu);
    EXPECT_FALSE(control->caretOnHighNibble);
    control->SetDataPointer(nullptr, 0, false);
}

class TabTest : public ControlTest {
protected:
    HWND MakeTabStop(int x) {
        return ::CreateWindowExA(0, testsupport::ControlParent::CLASS_NAME, "", WS_CHILD | WS_VISIBLE | WS_TABSTOP,
                                 x, 350, 20, 20, parent, nullptr, ::GetModuleHandleA(nullptr), nullptr);
    }
};

TEST_F(TabTest, TabAndShiftTabMoveTheFocus) {
    // Tab order among sibling windows follows their creation order, so the control must be created
    // between the two tab stops.
    HWND before = MakeTabStop(10);
    CreateControl(MULTI_LINE | WS_TABSTOP, 400, 300);
    HWND after = MakeTabStop(50);
    BindOwnAddresses(16);
    FocusControl();
    Key(VK_TAB);
    EXPECT_EQ(::GetFocus(), after);
    ::SetFocus(ControlHwnd());
    host::KeyModifiers shift;
    shift.shift = true;
    Key(VK_TAB, shift);
    EXPECT_EQ(::GetFocus(), before);
}

}  // namespace
}  // namespace controltest
