// Construction, data binding and its ownership, the presentation setters with their
// do-nothing conditions, and the selection and highlight setters and queries.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <ostream>
#include <vector>

#include "tests/control/example_layout.h"

namespace {

using controltest::ControlTest;
// Marks an end that names no byte. A range counts as set when both of its ends differ from this
// value; one unset end is enough to make it unset.
constexpr std::uint32_t NO = CCorvaneBase::NO_ADDRESS;

// Two starting points for the tests: Ready gives a painted control with no update pending, for
// repaint and caret checks, and Example2 gives a known row layout, for scroll checks. Tests that
// need no window build a bare CCorvaneBaseProbe instead.
class StateTest : public controltest::ExampleLayoutTest {
protected:

    // A multi-line control with `n` bytes holding their own addresses, all painted.
    void Ready(std::uint32_t n) {
        CreateControl(ControlTest::MULTI_LINE, 400, 300);
        BindOwnAddresses(n);
        // Messages are handled first and what is left of the update region is then validated, so
        // that a later repaint check sees just what the test itself caused.
        Pump();
        ::ValidateRect(ControlHwnd(), nullptr);
    }

    // 1000 bytes in the shared example layout: the top row goes up to 49.
    void Example2() {
        CreateExampleLayout(1000);
        // 1000 bytes at 16 to a row make 63 rows, 0 to 62. With 14 full rows in view the last
        // useful top row is 63 - 14 = 49. The scroll tests below build on these numbers: a row
        // brought in from below becomes the last full one, so the top row is that row minus 13.
        ASSERT_EQ(control->maxTopRow, 49u);
    }
};

// The anchor is checked along with the two ranges: one left over from old data would let a later
// Shift+arrow extend from an address that no longer means anything.
void ExpectNoRanges(const CCorvaneBaseProbe& c) {
    EXPECT_EQ(c.selectionBegin, NO);
    EXPECT_EQ(c.selectionEnd, NO);
    EXPECT_EQ(c.selectionAnchor, NO);
    EXPECT_EQ(c.highlightBegin, NO);
    EXPECT_EQ(c.highlightEnd, NO);
}

// A buffer with guard bytes on both sides, to show a stray write.
template <std::size_t N>
struct Guarded {
    // With the fill pattern below no content byte equals the guard for the sizes used here (at
    // most 64), so a guard can't be mistaken for content.
    static constexpr std::uint8_t GUARD = 0xE7;
    std::array<std::uint8_t, 8> before{};
    std::array<std::uint8_t, N> bytes{};
    std::array<std::uint8_t, 8> after{};
    Guarded() {
        before.fill(GUARD);
        after.fill(GUARD);
        for (std::size_t i = 0; i < N; ++i) {
            // The step of 7 gives neighbouring bytes different values, so a copy taken from the
            // wrong offset fails a comparison. The cast wraps: byte 37 is 37 * 7 + 1 = 260, stored
            // as 4.
            bytes[i] = static_cast<std::uint8_t>(i * 7 + 1);
        }
    }
    // Both guards are 8 bytes long, so one index walks them together; a single changed byte on
    // either side is enough to fail.
    bool GuardsIntact() const {
        for (std::size_t i = 0; i < 8; ++i) {
            if (before[i] != GUARD || after[i] != GUARD) {
                return false;
            }
        }
        return true;
    }
};

TEST_F(StateTest, ConstructionSetsEveryDefault) {
    // No window is created in this test, so what is read below comes from the constructor alone
    // and not from a message or a layout pass.
    CCorvaneBaseProbe c;
    EXPECT_EQ(c.data, nullptr);
    EXPECT_EQ(c.dataLength, 0u);
    // True although nothing is bound yet. Binding null later turns it to false, so a null data
    // pointer alone does not tell the value of this flag.
    EXPECT_TRUE(c.ownsData);
    EXPECT_EQ(c.caretAddress, 0u);
    EXPECT_TRUE(c.caretOnHighNibble);
    EXPECT_FALSE(c.caretCreated);
    EXPECT_EQ(c.caretWidth, 0);
    EXPECT_EQ(c.caretHeight, 0);
    ExpectNoRanges(c);
    EXPECT_EQ(c.requestedBytesPerRow, 16u);
    EXPECT_FALSE(c.autoBytesPerRow);
    EXPECT_EQ(c.addressDigits, 8u);
    EXPECT_FALSE(c.showAddress);
    EXPECT_FALSE(c.showAscii);
    EXPECT_FALSE(c.readOnly);
    EXPECT_TRUE(c.layoutDirty);
    EXPECT_EQ(c.topRow, 0u);
    EXPECT_EQ(c.maxTopRow, 0u);
    EXPECT_EQ(c.scrollX, 0u);
    EXPECT_EQ(c.maxScrollX, 0u);
    EXPECT_FALSE(c.deleteOnDestroy);
    EXPECT_EQ(c.dragStartRect.left, 0);
    EXPECT_EQ(c.dragStartRect.top, 0);
    EXPECT_EQ(c.dragStartRect.right, 0);
    EXPECT_EQ(c.dragStartRect.bottom, 0);
    EXPECT_EQ(c.autoScrollStep, 0);
    EXPECT_EQ(c.autoScrollDelay, 0);
    EXPECT_EQ(c.autoScrollCountdown, 0);
    EXPECT_FALSE(c.autoScrollActive);
    EXPECT_STREQ(static_cast<LPCSTR>(c.copyLabel), "Copy");
    EXPECT_STREQ(static_cast<LPCSTR>(c.pasteLabel), "Paste");

    // Layout quantities all 0 until the first pass.
    EXPECT_EQ(c.charWidth, 0u);
    EXPECT_EQ(c.lineHeight, 0u);
    EXPECT_EQ(c.textRect.left, 0);
    EXPECT_EQ(c.textRect.right, 0);
    EXPECT_EQ(c.textRect.bottom, 0);
    EXPECT_EQ(c.fullRows, 0u);
    EXPECT_EQ(c.visibleRows, 0u);
    EXPECT_EQ(c.lastRowHeight, 0u);
    // The requested width is already 16 above, while the width in use stays 0 until a layout pass
    // works it out. Code that divides by it must allow for the 0.
    EXPECT_EQ(c.bytesPerRow, 0u);
    EXPECT_EQ(c.hexColumnX, 0);
    EXPECT_EQ(c.hexColumnWidth, 0);
    EXPECT_EQ(c.asciiColumnWidth, 0);

    // The stock font, the one "BinaryData" id, the system colours in use now.
    EXPECT_EQ(c.font.GetSafeHandle(), ::GetStockObject(ANSI_FIXED_FONT));
    EXPECT_NE(c.binaryClipboardFormat, 0u);
    // Registering a name a second time returns the id it already has, so the test can ask again
    // and compare without creating another format.
    EXPECT_EQ(c.binaryClipboardFormat, ::RegisterClipboardFormatA("BinaryData"));
    EXPECT_EQ(c.sysWindowTextColor, ::GetSysColor(COLOR_WINDOWTEXT));
    EXPECT_EQ(c.sysButtonFaceColor, ::GetSysColor(COLOR_BTNFACE));
    EXPECT_EQ(c.sysHighlightTextColor, ::GetSysColor(COLOR_HIGHLIGHTTEXT));
    EXPECT_EQ(c.sysHighlightColor, ::GetSysColor(COLOR_HIGHLIGHT));

    // Both window classes are there once any control object has been made.
    WNDCLASSA wc{};
    EXPECT_TRUE(::GetClassInfoA(::GetModuleHandleA(nullptr), "CCorvaneBase", &wc));
    EXPECT_TRUE(::GetClassInfoA(::GetModuleHandleA(nullptr), "CCorvaneBase_SC", &wc));
}

TEST_F(StateTest, EveryInstanceGetsTheSameClipboardFormat) {
    CCorvaneBaseProbe a;
    CCorvaneBaseProbe b;
    EXPECT_EQ(a.binaryClipboardFormat, b.binaryClipboardFormat);
}

// --- Data binding ---

TEST_F(StateTest, CopyOfNullBindsNothingWhateverTheLength) {
    CCorvaneBaseProbe c;
    Guarded<16> source;
    // An owned copy is bound first so that the null binding has something to replace, and so that
    // ownsData has to change from true to false.
    c.SetDataCopy(source.bytes.data(), 16, false);
    ASSERT_TRUE(c.ownsData);
    c.SetDataCopy(nullptr, 100, false);
    EXPECT_EQ(c.data, nullptr);
    EXPECT_EQ(c.dataLength, 0u);
    EXPECT_FALSE(c.ownsData);
}

TEST_F(StateTest, CopyOfLengthZeroBindsAnOwnedEmptyBuffer) {
    CreateControl(ControlTest::MULTI_LINE, 400, 300);
    FocusControl();
    // A valid address with length 0 separates the empty buffer from the null case above: the
    // result is a non-null, owned buffer of its own, not a pointer to this byte.
    std::uint8_t one = 0x42;
    // Both caret fields get values that differ from the defaults, otherwise the reset checked
    // below would prove nothing.
    control->caretAddress = 9;
    control->caretOnHighNibble = false;
    control->SetDataCopy(&one, 0, true);
    Pump();
    EXPECT_TRUE(control->ownsData);
    EXPECT_NE(control->data, nullptr);
    EXPECT_NE(control->data, &one);
    EXPECT_EQ(control->dataLength, 0u);
    EXPECT_EQ(control->caretAddress, 0u);
    EXPECT_TRUE(control->caretOnHighNibble);
    // The control has the focus, yet with no byte to stand on there must be no caret.
    EXPECT_FALSE(control->caretCreated);
    POINT p{};
    EXPECT_FALSE(::GetCaretPos(&p));  // no system caret was made
}

TEST_F(StateTest, CopyLeavesTheCallersBytesAlone) {
    CCorvaneBaseProbe c;
    Guarded<32> source;
    // A snapshot taken before the call, so that the comparison at the end catches a change made by
    // the binding as well as one made by the edits.
    const Guarded<32> original = source;
    c.SetDataCopy(source.bytes.data(), 32, false);
    ASSERT_NE(c.data, source.bytes.data());
    ASSERT_EQ(c.dataLength, 32u);
    EXPECT_EQ(std::memcmp(c.data, source.bytes.data(), 32), 0);
    // The first and the last byte are edited, so a buffer shared at either end would show in the
    // source.
    c.data[0] = 0xFF;  // an edit inside the control
    c.data[31] = 0xFF;
    EXPECT_EQ(source.bytes, original.bytes);
    EXPECT_TRUE(source.GuardsIntact());
}

TEST_F(StateTest, PointerBindsTheCallersBufferInPlace) {
    CCorvaneBaseProbe c;
    Guarded<32> buffer;
    c.SetDataCopy(buffer.bytes.data(), 32, false);  // an owned copy first: replaced below
    c.SetDataPointer(buffer.bytes.data(), 32, false);
    EXPECT_EQ(c.data, buffer.bytes.data());
    EXPECT_EQ(c.dataLength, 32u);
    // The flag has to drop back to false: the buffer now bound lives on the test's stack, and the
    // control must not free it.
    EXPECT_FALSE(c.ownsData);
    c.data[5] = 0xAB;  // what a typed digit or a paste does
    EXPECT_EQ(buffer.bytes[5], 0xAB);
    EXPECT_TRUE(buffer.GuardsIntact());
}

TEST_F(StateTest, CopyFromInsideTheOwnBufferCopiesBeforeReleasing) {
    CCorvaneBaseProbe c;
    Guarded<16> source;
    c.SetDataCopy(source.bytes.data(), 16, false);
    // The source lies inside the buffer that this call replaces. Releasing the old buffer before
    // copying would read freed memory; the result must be old bytes 4 to 11, the first of them 4 *
    // 7 + 1 = 29.
    c.SetDataCopy(c.data + 4, 8, false);
    ASSERT_EQ(c.dataLength, 8u);
    EXPECT_TRUE(c.ownsData);
    EXPECT_EQ(std::memcmp(c.data, source.bytes.data() + 4, 8), 0);
}

TEST_F(StateTest, NullPointerBindsNothing) {
    CCorvaneBaseProbe c;
    c.SetDataPointer(nullptr, 100, false);
    EXPECT_EQ(c.data, nullptr);
    EXPECT_EQ(c.dataLength, 0u);
    EXPECT_FALSE(c.ownsData);
    c.SelectRange(3, 50, false, false);
    EXPECT_FALSE(c.HasSelection());  // no end may name a byte that is not there
}

TEST_F(StateTest, RebindingClearsRangesAndPutsTheCaretAtZero) {
    // Both ways of binding must reset the same state, so the same checks run after each.
    for (bool byPointer : {false, true}) {
        CCorvaneBaseProbe c;
        Guarded<64> buffer;
        c.SetDataPointer(buffer.bytes.data(), 64, false);
        c.SelectRange(3, 9, false, false);
        c.HighlightRange(10, 20, false, false);
        // Set by hand because SelectRange leaves the anchor alone.
        c.selectionAnchor = 3;
        // Address 40 is valid in the 64 bytes bound now but not in the 32 bound next, so a caret
        // that was kept would point past the data. The two ranges would still fit, and are cleared
        // all the same.
        c.caretAddress = 40;
        c.caretOnHighNibble = false;
        c.topRow = 2;
        c.scrollX = 7;
        if (byPointer) {
            c.SetDataPointer(buffer.bytes.data(), 32, false);
        } else {
            c.SetDataCopy(buffer.bytes.data(), 32, false);
        }
        ExpectNoRanges(c);
        EXPECT_EQ(c.caretAddress, 0u);
        EXPECT_TRUE(c.caretOnHighNibble);
        EXPECT_TRUE(c.layoutDirty);
        // Scroll positions wait for the next pass to clamp them.
        EXPECT_EQ(c.topRow, 2u);
        EXPECT_EQ(c.scrollX, 7u);
    }
}

TEST_F(StateTest, BindingRepaintsOnlyWithRedraw) {
    Ready(16);
    std::uint8_t bytes[8] = {};
    control->SetDataPointer(bytes, 8, false);
    // TakeRepaint has to clear the pending update as well as report it: the checks for no repaint
    // further down follow directly on ones that found a repaint.
    EXPECT_FALSE(TakeRepaint());
    control->SetDataPointer(bytes, 8, true);
    EXPECT_TRUE(TakeRepaint());
    control->SetDataCopy(bytes, 8, false);
    EXPECT_FALSE(TakeRepaint());
    // The last binding is a copy, so the control no longer points at the local array when the test
    // body ends.
    control->SetDataCopy(bytes, 8, true);
    EXPECT_TRUE(TakeRepaint());
}

TEST_F(StateTest, DestroyingTheObjectDestroysItsWindow) {
    CreateControl(ControlTest::MULTI_LINE, 200, 100);
    BindOwnAddresses(64);
    // The handle is kept aside because it can't be asked from the control once the object is gone.
    const HWND hwnd = ControlHwnd();
    ASSERT_TRUE(::IsWindow(hwnd));
    control.reset();
    EXPECT_FALSE(::IsWindow(hwnd));
}

// Two ways of ending meet here: deleting the object destroys its window, and the end of the window
// is what makes a self-owned object delete itself. The destructor must not be entered again
// through the window.
TEST_F(StateTest, DeletingASelfOwnedObjectWithItsWindowDeletesItOnce) {
    CreateControl(ControlTest::MULTI_LINE, 200, 100);
    BindOwnAddresses(64);
    const HWND hwnd = ControlHwnd();
    control->deleteOnDestroy = true;  // as the custom-control class makes them
    control.reset();  // a second deletion is a double free (the sanitizer build reports it)
    EXPECT_FALSE(::IsWindow(hwnd));
}

TEST_F(StateTest, ObjectOutlivesItsWindow) {
    CreateControl(ControlTest::MULTI_LINE, 200, 100);
    BindOwnAddresses(64);
    ::DestroyWindow(ControlHwnd());
    EXPECT_EQ(control->GetSafeHwnd(), nullptr);
    // Redraw and scrolling are asked for here and in the next call with no window left, so the
    // setters must store their values without relying on a handle.
    control->ShowAddressColumn(true, true);  // only stored now
    control->SelectRange(1, 2, true, true);
    EXPECT_TRUE(control->showAddress);
    EXPECT_EQ(control->selectionEnd, 2u);
    control.reset();
}

// --- Presentation setters ---

TEST_F(StateTest, SettersBeforeTheWindowOnlyStore) {
    CCorvaneBaseProbe c;
    Guarded<16> buffer;
    c.SetDataPointer(buffer.bytes.data(), 16, false);
    // The flag starts out true and binding sets it too, so it is cleared before each layout
    // setter; otherwise the checks could not tell which call had set it.
    c.layoutDirty = false;
    c.SetRowWidth(4, true, true);
    EXPECT_EQ(c.requestedBytesPerRow, 4u);
    EXPECT_TRUE(c.autoBytesPerRow);
    EXPECT_TRUE(c.layoutDirty);
    c.layoutDirty = false;
    c.ShowAddressColumn(true, true);
    EXPECT_TRUE(c.showAddress);
    EXPECT_TRUE(c.layoutDirty);
    c.layoutDirty = false;
    c.ShowAsciiColumn(true, true);
    EXPECT_TRUE(c.showAscii);
    EXPECT_TRUE(c.layoutDirty);
    c.layoutDirty = false;
    c.SetAddressDigits(255, true);
    EXPECT_EQ(c.addressDigits, 255u);
    EXPECT_TRUE(c.layoutDirty);
    c.SetReadOnlyMode(true, true);
    EXPECT_TRUE(c.readOnly);
    EXPECT_EQ(c.bytesPerRow, 0u);  // no layout pass ran
}

// Which setters do nothing when called again with the values they already hold.
struct RepeatCase {
    const char* name;
    bool changesAgain;  // the second, identical call still repaints
    void (*call)(CCorvaneBaseProbe&, bool redraw);
};

// The setters marked false compare with the stored values and return early. The last row does not
// match on the repeat: with 64 bytes bound, 1000 is stored as 63, and the next 1000 is compared
// with that 63 and taken for a change.
const RepeatCase REPEAT_CASES[] = {
    {"SelectRange", false, [](CCorvaneBaseProbe& c, bool r) { c.SelectRange(2, 5, false, r); }},
    {"HighlightRange", false, [](CCorvaneBaseProbe& c, bool r) { c.HighlightRange(2, 5, false, r); }},
    {"SetRowWidth", false, [](CCorvaneBaseProbe& c, bool r) { c.SetRowWidth(8, false, r); }},
    {"ShowAddressColumn", false, [](CCorvaneBaseProbe& c, bool r) { c.ShowAddressColumn(true, r); }},
    {"ShowAsciiColumn", false, [](CCorvaneBaseProbe& c, bool r) { c.ShowAsciiColumn(true, r); }},
    {"SetAddressDigits", true, [](CCorvaneBaseProbe& c, bool r) { c.SetAddressDigits(6, r); }},
    {"SetReadOnlyMode", true, [](CCorvaneBaseProbe& c, bool r) { c.SetReadOnlyMode(true, r); }},
    {"SelectRange beyond the data", true,
     [](CCorvaneBaseProbe& c, bool r) { c.SelectRange(3, 1000, false, r); }},
};

// Lets the test framework print the case by its name in failure messages instead of dumping the
// bytes of the struct.
std::ostream& operator<<(std::ostream& os, const RepeatCase& c) { return os << c.name; }

class StateRepeatTest : public StateTest, public ::testing::WithParamInterface<RepeatCase> {};

TEST_P(StateRepeatTest, SecondIdenticalCall) {
    const RepeatCase& c = GetParam();
    Ready(64);
    c.call(*control, true);
    EXPECT_TRUE(TakeRepaint()) << "the first call is a change";

    control->layoutDirty = false;
    // The repeat without redraw comes before the one with it, so a repaint seen at the end can be
    // due to the last call alone.
    c.call(*control, false);
    EXPECT_FALSE(TakeRepaint()) << "no repaint without redraw";
    c.call(*control, true);
    EXPECT_EQ(TakeRepaint(), c.changesAgain);
}

INSTANTIATE_TEST_SUITE_P(Setters, StateRepeatTest, ::testing::ValuesIn(REPEAT_CASES),
                         [](const ::testing::TestParamInfo<RepeatCase>& info) {
                             std::string n = info.param.name;
                             // Test names may hold letters, digits and underscores, so the spaces
                             // are replaced: the last case becomes SelectRange_beyond_the_data.
                             for (char& ch : n) {
                                 if (ch == ' ') ch = '_';
                             }
                             return n;
                         });

TEST_F(StateTest, ReadOnlyModeDoesNotMoveTheCaretOrDirtyTheLayout) {
    Ready(64);
    FocusControl();
    // Writing the field directly leaves the system caret over byte 0. Byte 20 sits in another
    // column at 16 bytes per row, so the x position would give away a setter that placed the
    // caret.
    control->caretAddress = 20;  // placed nowhere yet
    control->SetReadOnlyMode(true, true);
    EXPECT_FALSE(control->layoutDirty);
    POINT p{};
    ASSERT_TRUE(::GetCaretPos(&p));
    EXPECT_EQ(p.x, 5);  // still over byte 0
}

TEST_F(StateTest, PresentationSetterWithAWindowPlacesTheCaret) {
    Ready(64);
    FocusControl();
    control->caretAddress = 2;  // placed nowhere yet
    // Redraw is off, so no repaint may follow, but the caret must still move at once because the
    // new column shifts the hex digits to the right.
    control->ShowAddressColumn(true, false);
    EXPECT_FALSE(TakeRepaint());
    EXPECT_FALSE(control->layoutDirty);  // the caret's placement ran the pass
    POINT p{};
    ASSERT_TRUE(::GetCaretPos(&p));
    // 5 is the left inset, 69 the shift caused by the address column, and 8 * 6 the two bytes
    // before address 2 at three 8-pixel characters each: 122 in all.
    EXPECT_EQ(p.x, 5 + 69 + 8 * 6);
}

// --- Selection and highlight ---

struct RangeCase {
    const char* name;
    std::uint32_t length;
    std::uint32_t begin, end;
    std::uint32_t storedBegin, storedEnd;
    bool isSet;
};

// With 16 bytes an end past the data becomes 15, and 0xFFFFFFFE is clamped like any other address.
// The unset marker passes through unclamped. Ends are not sorted: 9 and 2 stay in that order and
// still count as set.
const RangeCase RANGE_CASES[] = {
    {"end beyond the data is clamped", 16, 3, 1000, 3, 15, true},
    {"both beyond", 16, 16, 0xFFFFFFFEu, 15, 15, true},
    {"one end unset is never clamped", 16, NO, 5, NO, 5, false},
    {"nothing bound: every end unset", 0, 0, 0, NO, NO, false},
    {"stored in the order received", 16, 9, 2, 9, 2, true},
    {"cleared with two unset ends", 16, NO, NO, NO, NO, false},
};

std::ostream& operator<<(std::ostream& os, const RangeCase& c) { return os << c.name; }

class RangeTest : public StateTest, public ::testing::WithParamInterface<RangeCase> {};

TEST_P(RangeTest, SelectionAndHighlightClampAlike) {
    const RangeCase& c = GetParam();
    CCorvaneBaseProbe p;
    std::vector<std::uint8_t> bytes(c.length + 1);
    // A null pointer goes with length 0, so that case has nothing bound, as opposed to an empty
    // buffer.
    p.SetDataPointer(c.length > 0 ? bytes.data() : nullptr, c.length, false);
    // Any value other than the unset marker will do; it shows that SelectRange does not touch the
    // anchor.
    p.selectionAnchor = 7;
    p.SelectRange(c.begin, c.end, false, false);
    EXPECT_EQ(p.selectionBegin, c.storedBegin);
    EXPECT_EQ(p.selectionEnd, c.storedEnd);
    EXPECT_EQ(p.HasSelection(), c.isSet);
    EXPECT_EQ(p.selectionAnchor, 7u);

    p.HighlightRange(c.begin, c.end, false, false);
    EXPECT_EQ(p.highlightBegin, c.storedBegin);
    EXPECT_EQ(p.highlightEnd, c.storedEnd);
    EXPECT_EQ(p.HasHighlight(), c.isSet);
    // The outputs start at 1, a value no case expects, so the checks prove that the query writes
    // both of them even when it returns false.
    std::uint32_t b = 1, e = 1;
    EXPECT_EQ(p.GetHighlightRange(b, e), c.isSet);
    // With one end unset both outputs are unset: for the ends NO and 5 the field keeps the 5, but
    // the query reports NO twice.
    EXPECT_EQ(b, c.isSet ? c.storedBegin : NO);
    EXPECT_EQ(e, c.isSet ? c.storedEnd : NO);
}

// No name generator is given here, so the cases are numbered from 0 in table order and a new one
// is best added at the end to keep the numbers.
INSTANTIATE_TEST_SUITE_P(Ranges, RangeTest, ::testing::ValuesIn(RANGE_CASES));

TEST_F(StateTest, UnsetEndNeitherScrollsNorCounts) {
    Example2();
    // Address 900 is on row 56, far below the 14 rows in view, so a scroll to the end that is set
    // would show in topRow.
    control->SelectRange(NO, 900, true, true);
    EXPECT_EQ(control->topRow, 0u);
    EXPECT_FALSE(control->HasSelection());
    control->HighlightRange(900, NO, true, true);
    EXPECT_EQ(control->topRow, 0u);
    std::uint32_t b = 0, e = 0;
    EXPECT_FALSE(control->GetHighlightRange(b, e));
    EXPECT_EQ(b, NO);
    EXPECT_EQ(e, NO);
}

TEST_F(StateTest, RangesScrollIntoViewWhenAsked) {
    Example2();
    control->SelectRange(300, 300, false, true);
    EXPECT_EQ(control->topRow, 0u);
    // The end differs from the call before, because an identical repeat would do nothing. Address
    // 300 is on row 18, which becomes the last full row: 18 - 13 = 5.
    control->SelectRange(300, 301, true, true);
    EXPECT_EQ(control->topRow, 5u);
    // Addresses 100 to 150 cover rows 6 to 9, within the rows 5 to 18 now in view.
    control->HighlightRange(100, 150, true, true);
    EXPECT_EQ(control->topRow, 5u);  // already on the full rows
    // Row 0 lies above the view and becomes the top row. Scrolling follows its own flag and
    // happens with redraw off too.
    control->HighlightRange(0, 10, true, false);
    EXPECT_EQ(control->topRow, 0u);
}

TEST_F(StateTest, RepeatedFarEndHonoursItsScrollFlag) {
    Example2();
    control->SelectRange(990, 5000, false, false);
    ASSERT_EQ(control->selectionEnd, 999u);
    ASSERT_EQ(control->topRow, 0u);
    // The 5000 is compared with the stored 999, so the call goes through and its scroll flag
    // counts. Address 999 is on row 62, and 62 - 13 = 49 is the largest top row.
    control->SelectRange(990, 5000, true, false);  // not recognised as unchanged
    EXPECT_EQ(control->selectionBegin, 990u);
    EXPECT_EQ(control->selectionEnd, 999u);
    EXPECT_EQ(control->topRow, control->maxTopRow);
}

TEST_F(StateTest, ScrollIntoViewBeforeAnyPassDoesNothing) {
    CCorvaneBaseProbe c;
    Guarded<64> buffer;
    c.SetDataPointer(buffer.bytes.data(), 64, false);
    // Finding the row of an address means dividing by this 0, so before the first layout pass the
    // ranges are stored and the scrolling is skipped.
    ASSERT_EQ(c.bytesPerRow, 0u);
    c.SelectRange(40, 50, true, true);
    c.HighlightRange(10, 60, true, true);
    EXPECT_EQ(c.selectionEnd, 50u);
    EXPECT_EQ(c.highlightEnd, 60u);
    EXPECT_EQ(c.topRow, 0u);
    EXPECT_EQ(c.scrollX, 0u);
}

TEST_F(StateTest, GoToPutsTheCaretOnTheAddressAndDropsTheSelection) {
    Example2();
    FocusControl();
    control->PlaceCaret(5, false);
    // Shift+Right makes the selection through the keyboard, which sets the anchor as well, so that
    // GoToAddress has both to drop. The lambda is called on the spot to build modifiers with just
    // Shift held.
    Key(VK_RIGHT, [] { host::KeyModifiers m; m.shift = true; return m; }());
    ASSERT_TRUE(control->HasSelection());
    ::ValidateRect(ControlHwnd(), nullptr);
    control->GoToAddress(900, true);
    EXPECT_EQ(control->caretAddress, 900u);
    EXPECT_TRUE(control->caretOnHighNibble);
    EXPECT_FALSE(control->HasSelection());
    EXPECT_EQ(control->selectionAnchor, NO);
    // 900 / 16 is row 56, so the top row is 43, below the limit of 49.
    EXPECT_EQ(control->topRow, 900u / 16 - 13);  // the row becomes the last full one
    EXPECT_TRUE(TakeRepaint());
    // An address beyond the data, or no data at all, changes nothing.
    control->GoToAddress(1000, true);
    // Address 1000 is the first one past the data. It is refused, not clamped to 999 as
    // SelectRange would do.
    EXPECT_EQ(control->caretAddress, 900u);
    EXPECT_FALSE(TakeRepaint());
}

TEST_F(StateTest, AMatchIsSelectedWithTheCaretOnItsStartAndTheAnchorAtItsEnd) {
    Example2();
    FocusControl();
    control->SelectMatch(600, 603, false);
    std::uint32_t begin = 0, end = 0;
    ASSERT_TRUE(control->GetSelectionRange(begin, end));
    EXPECT_EQ(begin, 600u);
    EXPECT_EQ(end, 603u);
    EXPECT_EQ(control->GetCaretAddress(), 600u);
    EXPECT_TRUE(control->IsCaretOnHighNibble());
    // Unlike SelectRange, SelectMatch sets the anchor, at the opposite end from the caret. The
    // next Shift+arrow therefore moves the start of the match and keeps its end.
    EXPECT_EQ(control->selectionAnchor, 603u);
    // Addresses 600 and 603 are both on row 37, so the top row is 24.
    EXPECT_EQ(control->topRow, 600u / 16 - 13);
    // Shift+Left then extends the match to the left, as after a drag from its end.
    Key(VK_LEFT, [] { host::KeyModifiers m; m.shift = true; return m; }());
    // The caret went from 600 to 599 and the anchor stayed at 603, which gives the new range.
    EXPECT_EQ(control->selectionBegin, 599u);
    EXPECT_EQ(control->selectionEnd, 603u);
    // Reversed or past the data: nothing.
    control->SelectMatch(10, 5, false);
    control->SelectMatch(998, 1000, false);
    // SelectMatch stores neither: 10 to 5 is not kept as received, and the end 1000 is not clamped
    // to 999. The earlier selection stays.
    EXPECT_EQ(control->selectionBegin, 599u);
    control->SelectRange(NO, NO, false, false);
    EXPECT_FALSE(control->GetSelectionRange(begin, end));
    // The variables still held 600 and 603 from the first query, so the call must have overwritten
    // them although it returned false.
    EXPECT_EQ(begin, NO);
    EXPECT_EQ(end, NO);
}

TEST_F(StateTest, QueriesReportTheBoundBytesAndTheMode) {
    Ready(40);
    EXPECT_EQ(control->GetDataLength(), 40u);
    ASSERT_NE(control->GetData(), nullptr);
    // The bytes hold their own addresses, so the last of the 40 reads 39.
    EXPECT_EQ(control->GetData()[39], 39);
    EXPECT_FALSE(control->IsReadOnly());
    control->SetReadOnlyMode(true, false);
    EXPECT_TRUE(control->IsReadOnly());
    control->SetDataPointer(nullptr, 0, false);
    EXPECT_EQ(control->GetData(), nullptr);
    EXPECT_EQ(control->GetDataLength(), 0u);
    control->GoToAddress(0, true);  // nothing bound: nothing to go to
    // With data bound, 0 to 0 would be a valid match of one byte; here it must be refused because
    // there is no byte 0.
    control->SelectMatch(0, 0, true);
    EXPECT_FALSE(control->HasSelection());
}

}  // namespace
