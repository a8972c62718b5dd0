// Copy, paste and select all, their Ctrl shortcuts, the "BinaryData" block and the text
// dump on the clipboard, blocks placed by other programs, and the context menu.
#include <gtest/gtest.h>
#include <sys/mman.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "control/hex_text.h"
#include "platform/afx/ids.h"
#include "platform/afx/prompt.h"
#include "platform/afx/menu.h"
#include "tests/control/binary_block.h"
#include "tests/control/control_probe.h"
#include "tests/control/dump_examples.h"
#include "tests/support/data_limit.h"

namespace controltest {
namespace {

// Passed as both ends of SelectRange to drop the selection, so that the next paste starts at the
// caret and not at a selection.
constexpr std::uint32_t NO = CCorvaneBase::NO_ADDRESS;
using Bytes = std::vector<std::uint8_t>;

class ClipboardTest : public ControlTest {
protected:
    // 0x100 bytes holding their own addresses, 16 per row, no scroll bar.
    void SetUp() override {
        CreateControl(MULTI_LINE, 420, 300);
        // 0x100 is the largest length at which each byte value occurs once, so a byte that lands
        // at a wrong address shows up as a wrong value.
        BindOwnAddresses(0x100);
        // Comes last because the focus can go only to a window that exists. Without it the keys
        // sent by Key() would not reach the control.
        FocusControl();
    }

    // What another program finds on the clipboard under a format name.
    const host::ClipboardItem* Item(const std::string& name) const {
        for (const auto& item : host.ClipboardItems()) {
            // The result is the address of the entry, not a copy, so a test reads it before it
            // changes the clipboard again. A format that is not offered gives null.
            if (item.format == name) return &item;
        }
        return nullptr;
    }

    // An item's bytes as another program reads them, as text.
    static std::string Text(const host::ClipboardItem& item) {
        const host::SharedBytes bytes = item.ReadAll();
        // Built from the whole range, so a zero byte stays in the string and a comparison with the
        // expected text would fail on it.
        return std::string(bytes.begin(), bytes.end());
    }

    // The clipboard's contents for a format as the window system gives them.
    Bytes WinClipboard(UINT format) const {
        Bytes out;
        // An empty result stands for several cases alike: the clipboard could not be opened, the
        // format is not there, or its block could not be locked.
        if (!::OpenClipboard(nullptr)) return out;
        HANDLE block = ::GetClipboardData(format);
        // The block still belongs to the clipboard after GetClipboardData, so it is locked, copied
        // and unlocked here but not freed.
        if (block != nullptr) {
            const auto* p = static_cast<const std::uint8_t*>(::GlobalLock(block));
            // The size of the block decides how much is taken, not a terminator. The closing zero
            // of CF_TEXT is therefore part of the result, and a raw block that is one byte too
            // long is noticed.
            if (p != nullptr) out.assign(p, p + ::GlobalSize(block));
            ::GlobalUnlock(block);
        }
        ::CloseClipboard();
        return out;
    }

    // Another program offers these bytes as "BinaryData" (and, optionally, text).
    void OfferBinary(const Bytes& block) {
        // The bytes go on as given, count included, so a test can offer a block whose count
        // disagrees with its length.
        host.SetClipboard({host::ClipboardItem{"BinaryData", block}});
    }
    void OfferText(const std::string& text) {
        host.SetClipboard({host::ClipboardItem{host::TEXT_FORMAT_NAME, Bytes(text.begin(), text.end())}});
    }

    static host::KeyModifiers Ctrl(bool shift = false) {
        host::KeyModifiers m;
        m.control = true;
        m.shift = shift;
        return m;
    }

    // A copy by value, so a snapshot taken before a command keeps the old bytes while the command
    // edits the buffer.
    Bytes Contents() const { return Bytes(control->data, control->data + control->dataLength); }
};

TEST_F(ClipboardTest, CopyOfOneByteOffersBinaryDataThenText) {
    control->data[7] = 0xAB;
    // Both ends of a selection are inclusive: 7 to 7 is one byte, not an empty range.
    control->SelectRange(7, 7, false, false);
    control->CmdCopy();
    const auto& items = host.ClipboardItems();
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].format, "BinaryData");
    // The block is a four-byte count, lowest byte first, followed by the selected bytes.
    EXPECT_EQ(items[0].bytes, (Bytes{0x01, 0x00, 0x00, 0x00, 0xAB}));
    EXPECT_EQ(items[1].format, host::TEXT_FORMAT_NAME);
    EXPECT_EQ(Text(items[1]), "AB\n");
    // Through the window system: the text is terminated, the raw block is exactly n + 4.
    const Bytes text = WinClipboard(CF_TEXT);
    EXPECT_EQ(text, (Bytes{'A', 'B', '\n', 0}));
    EXPECT_EQ(WinClipboard(control->binaryClipboardFormat), (Bytes{0x01, 0x00, 0x00, 0x00, 0xAB}));
    // Copy changes neither the selection nor the caret.
    EXPECT_EQ(control->selectionBegin, 7u);
    EXPECT_EQ(control->selectionEnd, 7u);
}

class CopyDumpTest : public ClipboardTest, public ::testing::WithParamInterface<DumpExample> {};

TEST_P(CopyDumpTest, TextFollowsTheDisplayRows) {
    const DumpExample& c = GetParam();
    control->SetRowWidth(c.bytesPerRow, false, true);
    Pump();
    // Stops here if the control did not take the requested width, since the expected text is laid
    // out for exactly that many bytes per row.
    ASSERT_EQ(control->bytesPerRow, c.bytesPerRow);
    control->SelectRange(c.begin, c.end, false, false);
    control->CmdCopy();
    const host::ClipboardItem* text = Item(host::TEXT_FORMAT_NAME);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(Text(*text), c.text);
    const host::ClipboardItem* raw = Item("BinaryData");
    ASSERT_NE(raw, nullptr);
    // The end is inclusive, hence + 1, and the count in front takes 4 bytes: a selection from 7 to
    // 7 gives 5.
    EXPECT_EQ(raw->bytes.size(), c.end - c.begin + 1 + 4);
}

INSTANTIATE_TEST_SUITE_P(Examples, CopyDumpTest, ::testing::ValuesIn(DUMP_EXAMPLES));

TEST_F(ClipboardTest, SingleLineDumpIsOneLine) {
    // Replaces the multi-line control that SetUp made. The new one starts without data, so the
    // addresses have to be bound again.
    CreateControl(SINGLE_LINE, 300, 20);
    BindOwnAddresses(40);
    control->SelectRange(3, 30, false, false);
    control->CmdCopy();
    const host::ClipboardItem* text = Item(host::TEXT_FORMAT_NAME);
    ASSERT_NE(text, nullptr);
    const std::string dump = Text(*text);
    // The first line break being the last character means there is exactly one line. The next
    // check rules out an empty dump, for which both sides here would be npos.
    EXPECT_EQ(dump.find('\n'), dump.size() - 1);
    EXPECT_EQ(dump.substr(0, 6), "03 04 ");
}

TEST_F(ClipboardTest, CopyWithoutSelectionLeavesTheClipboard) {
    OfferText("keep");
    control->CmdCopy();
    // A copy would have replaced the offered text with two items, so one remaining text item shows
    // that the clipboard was not touched.
    ASSERT_EQ(host.ClipboardItems().size(), 1u);
    EXPECT_EQ(host.ClipboardItems()[0].format, host::TEXT_FORMAT_NAME);
}

// A copy for which the memory has no room (here: the process may map little more than it
// has): the user is told, and the clipboard keeps what another program put there. The
// selection is every byte of a mapping that is never touched, so the test costs no memory.
TEST_F(ClipboardTest, ACopyThatFindsNoRoomIsToldAndLeavesTheClipboard) {
    // The largest length 32 bits can hold, which makes 0xFFFFFFFE the last address. Adding the 4
    // bytes of the count already exceeds 32 bits.
    const std::size_t size = 0xFFFFFFFFu;
    // Anonymous pages read as zero and take up memory only once touched, and MAP_NORESERVE asks
    // for no swap space to be set aside for them.
    void* mapped = ::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    ASSERT_NE(mapped, MAP_FAILED);
    // Releases the mapping on every way out of the test, including the early return of a failed
    // ASSERT.
    struct Unmap {
        void* p;
        std::size_t n;
        ~Unmap() { ::munmap(p, n); }
    } unmap{mapped, size};
    // The control borrows the mapping. SetDataCopy would need a second 4 GiB just to set up the
    // test.
    control->SetDataPointer(static_cast<std::uint8_t*>(mapped), static_cast<std::uint32_t>(size), false);
    OfferText("theirs");
    std::vector<std::string> told;
    // Answers the message box in place of a user, so the test does not wait for a click, and keeps
    // the text for the checks below.
    afx::ScopedMessageBoxHook answer([&](const std::string& text, UINT) {
        told.push_back(text);
        return IDOK;
    });
    control->CmdSelectAll();
    {
        // The limit of 64 MiB is confined to this block, so it covers the copy alone and is lifted
        // before the second copy further down.
        const testsupport::DataLimit limit(std::size_t{64} << 20);
        ASSERT_TRUE(limit.Ok());
        control->CmdCopy();
    }
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0], "The selection of 4294967295 bytes is too large to copy to the clipboard. The clipboard "
                       "was left as it was.");
    ASSERT_EQ(host.ClipboardItems().size(), 1u);
    EXPECT_EQ(host.ClipboardItems()[0].format, host::TEXT_FORMAT_NAME);
    // With room again, a selection of the same bytes is copied.
    control->SelectRange(0xFFFFFFF0u, 0xFFFFFFFEu, false, false);
    control->CmdCopy();
    EXPECT_EQ(told.size(), 1u);
    const host::ClipboardItem* raw = Item("BinaryData");
    ASSERT_NE(raw, nullptr);
    // 0xFFFFFFF0 to 0xFFFFFFFE inclusive is 15 bytes, all zero because nothing ever wrote to the
    // mapping.
    EXPECT_EQ(raw->bytes, Block(15, Bytes(15, 0)));
}

TEST_F(ClipboardTest, ReversedSelectionCopiesInAddressOrder) {
    control->SelectRange(0x12, 0x10, false, false);  // stored as given
    control->CmdCopy();
    const host::ClipboardItem* raw = Item("BinaryData");
    ASSERT_NE(raw, nullptr);
    // The selection keeps its begin of 0x12 and end of 0x10; it is the copy that puts them in
    // order, giving a count of 3 and rising addresses.
    EXPECT_EQ(raw->bytes, Block(3, {0x10, 0x11, 0x12}));
}

TEST_F(ClipboardTest, PasteOverwritesFromTheCaret) {
    OfferBinary(Block(10, Bytes(10, 0xEE)));
    control->PlaceCaret(0x20, true);
    control->CmdPaste();
    const Bytes data = Contents();
    for (std::uint32_t a = 0; a < 0x100; ++a) {
        // Ten bytes from 0x20 end at 0x29. The loop runs over the whole buffer, so a write before
        // or after that range fails as well.
        EXPECT_EQ(data[a], a >= 0x20 && a <= 0x29 ? 0xEE : a) << a;
    }
    EXPECT_EQ(control->selectionBegin, 0x20u);
    EXPECT_EQ(control->selectionEnd, 0x29u);
    // The caret ends on the last byte written, on its low nibble, and not on the byte after it.
    EXPECT_EQ(control->caretAddress, 0x29u);
    EXPECT_FALSE(control->caretOnHighNibble);
    // One notification covers the whole paste, however many bytes it writes. It has the form of an
    // edit control's: the code in the high word, the control's id in the low word.
    ASSERT_EQ(notifications.size(), 1u);
    EXPECT_EQ(HIWORD(notifications[0].wParam), EN_CHANGE);
    EXPECT_EQ(LOWORD(notifications[0].wParam), CONTROL_ID);
}

TEST_F(ClipboardTest, PasteStopsAtTheEndOfTheData) {
    OfferBinary(Block(10, Bytes(10, 0xEE)));
    // Only one byte is left from here to the end, so the first of the ten is written and the other
    // nine are dropped; a paste overwrites and does not lengthen the data.
    control->PlaceCaret(0xFF, true);
    control->CmdPaste();
    EXPECT_EQ(control->data[0xFF], 0xEE);
    EXPECT_EQ(control->data[0xFE], 0xFE);
    EXPECT_EQ(control->dataLength, 0x100u);
    EXPECT_EQ(control->selectionBegin, 0xFFu);
    EXPECT_EQ(control->selectionEnd, 0xFFu);
}

TEST_F(ClipboardTest, PasteStartsAtTheSelectionAndIgnoresItsEnd) {
    OfferBinary(Block(10, Bytes(10, 0xEE)));
    control->PlaceCaret(0x80, true);
    // Set after the caret so that the two disagree: caret at 0x80, selection at 0x40. The paste
    // has to follow the selection.
    control->SelectRange(0x40, 0x41, false, false);
    control->CmdPaste();
    // The selection covers two bytes, yet all ten are written, 0x40 to 0x49. The range checked
    // includes one neighbour on each side.
    for (std::uint32_t a = 0x3F; a <= 0x4A; ++a) {
        EXPECT_EQ(control->data[a], a >= 0x40 && a <= 0x49 ? 0xEE : a) << a;
    }
    EXPECT_EQ(control->selectionEnd, 0x49u);
}

TEST_F(ClipboardTest, CopyThenPasteReproducesTheBytes) {
    control->SelectRange(0x10, 0x1F, false, false);
    control->CmdCopy();
    // Without this the paste would start at the copied selection, 0x10, and the caret at 0xA0
    // would not count.
    control->SelectRange(NO, NO, false, false);
    control->PlaceCaret(0xA0, true);
    control->CmdPaste();
    for (std::uint32_t i = 0; i < 16; ++i) EXPECT_EQ(control->data[0xA0 + i], 0x10 + i);
    // Onto the same place: nothing changes, but the edit is still reported.
    const Bytes before = Contents();
    control->SelectRange(0xA0, 0xAF, false, false);
    control->CmdPaste();
    EXPECT_EQ(Contents(), before);
    // One notification for each of the two pastes; the copy sends none.
    EXPECT_EQ(notifications.size(), 2u);
}

// A paste whose transfer breaks off part way changes nothing: what was written already is
// put back, the user is told, and there is nothing to undo; alike when no history is kept,
// where the bytes are read whole before any is written.
TEST_F(ClipboardTest, APasteWhoseTransferBreaksOffChangesNothing) {
    std::vector<std::string> told;
    afx::ScopedMessageBoxHook answer([&](const std::string& text, UINT) {
        told.push_back(text);
        return IDOK;
    });
    // The first round keeps an undo history of up to 256 MiB, the second keeps none, so both ways
    // of pasting are run.
    for (const std::size_t limit : {std::size_t{256} << 20, std::size_t{0}}) {
        SCOPED_TRACE(limit);
        told.clear();
        control->SetUndoLimit(limit);
        OfferBinary(Block(0x80, Bytes(0x80, 0xEE)));
        // Lets the 4 count bytes and 0x40 of the 0x80 data bytes through, so the transfer fails
        // halfway through the data, after a valid count.
        host.BreakClipboardReadsAfter(4 + 0x40);
        const Bytes before = Contents();
        control->PlaceCaret(0x10, false);
        control->CmdPaste();
        EXPECT_EQ(Contents(), before);
        ASSERT_EQ(told.size(), 1u);
        EXPECT_NE(told[0].find("could not be read to the end"), std::string::npos) << told[0];
        EXPECT_FALSE(control->CanUndo());
        // The whole block, once it arrives, is pasted.
        host.BreakClipboardReadsAfter(std::nullopt);
        // The caret is not placed again: the bytes landing at 0x10 also show that the failed paste
        // left it there.
        control->CmdPaste();
        EXPECT_EQ(told.size(), 1u);
        EXPECT_EQ(Bytes(control->data + 0x10, control->data + 0x90), Bytes(0x80, 0xEE));
        EXPECT_EQ(control->CanUndo(), limit > 0);
        BindOwnAddresses(0x100);  // a fresh start
    }
}

TEST_F(ClipboardTest, PasteIgnoresTextAndReadOnly) {
    const Bytes before = Contents();
    // Text that looks like a hex dump is still text; paste takes the "BinaryData" format and does
    // not parse digits.
    OfferText("00 11 22");
    control->CmdPaste();
    EXPECT_EQ(Contents(), before);
    OfferBinary(Block(2, {1, 2}));
    control->SetReadOnlyMode(true, false);
    control->CmdPaste();
    EXPECT_EQ(Contents(), before);
    EXPECT_TRUE(notifications.empty());
}

// What a paste must write is the smallest of three numbers: the count in the block, the bytes that
// really follow it, and the room from the caret to the end of the data.
struct BlockCase {
    const char* name;
    Bytes block;
    std::uint32_t written;  // bytes overwritten from address 0x20
};

class ForeignBlockTest : public ClipboardTest, public ::testing::WithParamInterface<BlockCase> {};

TEST_P(ForeignBlockTest, NeverReadsPastTheBlock) {
    const BlockCase& c = GetParam();
    // A borrowed buffer with guard bytes on both sides.
    Bytes guarded(0x100 + 32, 0xC3);
    for (std::uint32_t a = 0; a < 0x100; ++a) guarded[16 + a] = static_cast<std::uint8_t>(a);
    control->SetDataPointer(guarded.data() + 16, 0x100, true);
    Pump();
    control->PlaceCaret(0x20, true);
    OfferBinary(c.block);
    control->CmdPaste();
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(guarded[i], 0xC3);
        EXPECT_EQ(guarded[16 + 0x100 + i], 0xC3);
    }
    for (std::uint32_t a = 0; a < 0x100; ++a) {
        const bool written = a >= 0x20 && a < 0x20 + c.written;
        EXPECT_EQ(guarded[16 + a], written ? 0x5A : a) << a;
    }
    // A block that yields no bytes is not an edit, so the parent hears nothing. This differs from
    // pasting identical bytes, which is reported.
    EXPECT_EQ(notifications.size(), c.written > 0 ? 1u : 0u);
    if (c.written == 0) {
        // Nothing pasted: selection and caret stay where they were.
        EXPECT_FALSE(control->HasSelection());
        EXPECT_EQ(control->caretAddress, 0x20u);
        EXPECT_TRUE(control->caretOnHighNibble);
    } else {
        EXPECT_EQ(control->selectionBegin, 0x20u);
        EXPECT_EQ(control->selectionEnd, 0x20u + c.written - 1);
        EXPECT_EQ(control->caretAddress, 0x20u + c.written - 1);
    }
}

// From address 0x20 there is room for 0x100 - 0x20 = 0xE0 bytes. In WrappingCount, 0x20 +
// 0xFFFFFFF0 wraps to 0x10 in 32 bits, so an end computed that way would look as if it fitted; the
// right answer is 0xE0. Blocks under 4 bytes do not even hold a whole count and write nothing. The
// names become part of the test names, so they must consist of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Blocks, ForeignBlockTest,
    ::testing::Values(BlockCase{"Empty", {}, 0}, BlockCase{"OneByte", {0x05}, 0},
                      BlockCase{"ThreeBytes", {0x05, 0x00, 0x00}, 0},
                      BlockCase{"CountZero", Block(0, {0x5A, 0x5A}), 0},
                      BlockCase{"CountOnly", Block(4, {}), 0},
                      BlockCase{"ShorterThanItsCount", Block(10, {0x5A, 0x5A, 0x5A}), 3},
                      BlockCase{"HugeCount", Block(0xFFFFFFFF, Bytes(5, 0x5A)), 5},
                      BlockCase{"WrappingCount", Block(0xFFFFFFF0, Bytes(0x100, 0x5A)), 0xE0},
                      BlockCase{"LongerThanItsCount", Block(2, Bytes(8, 0x5A)), 2}),
    [](const ::testing::TestParamInfo<BlockCase>& info) { return std::string(info.param.name); });

TEST_F(ClipboardTest, PasteWithNothingBoundDoesNothing) {
    control->SetDataPointer(nullptr, 0, true);
    Pump();
    OfferBinary(Block(2, {1, 2}));
    control->CmdPaste();
    EXPECT_TRUE(notifications.empty());
}

TEST_F(ClipboardTest, SelectAllKeepsTheCaret) {
    control->PlaceCaret(0x33, false);
    control->CmdSelectAll();
    EXPECT_EQ(control->selectionBegin, 0u);
    EXPECT_EQ(control->selectionEnd, 0xFFu);
    EXPECT_EQ(control->caretAddress, 0x33u);
    EXPECT_FALSE(control->caretOnHighNibble);
}

TEST_F(ClipboardTest, SelectAllOnEmptyDataDoesNothing) {
    const std::uint8_t unused = 0;
    // A valid address with length 0, as opposed to a null pointer. A last address computed as
    // length - 1 would wrap to 0xFFFFFFFF here.
    control->SetDataCopy(&unused, 0, true);
    control->CmdSelectAll();
    EXPECT_FALSE(control->HasSelection());
}

TEST_F(ClipboardTest, ShortcutsReachTheCommands) {
    control->PlaceCaret(0x10, true);
    Key('A', Ctrl());
    EXPECT_EQ(control->selectionBegin, 0u);
    EXPECT_EQ(control->selectionEnd, 0xFFu);
    EXPECT_EQ(control->caretAddress, 0x10u);

    control->SelectRange(0x05, 0x06, false, false);
    Key('C', Ctrl(true));  // Ctrl+Shift+C copies like Ctrl+C
    const host::ClipboardItem* raw = Item("BinaryData");
    ASSERT_NE(raw, nullptr);
    EXPECT_EQ(raw->bytes, Block(2, {0x05, 0x06}));

    // Drops the selection at 0x05, where the paste would otherwise write the two bytes back onto
    // themselves.
    control->SelectRange(NO, NO, false, false);
    control->PlaceCaret(0x90, true);
    Key('V', Ctrl());
    EXPECT_EQ(control->data[0x90], 0x05);
    EXPECT_EQ(control->data[0x91], 0x06);
    EXPECT_EQ(notifications.size(), 1u);
}

TEST_F(ClipboardTest, ShortcutsAreConsumedEvenWhenTheyDoNothing) {
    // The messages below are handed to PreTranslateMessage directly and carry no modifiers, so
    // Ctrl has to be really held down for the control to see it.
    host.KeyDown(VK_CONTROL, 0, win::SurfaceOf(parent));
    Pump();
    // A negative value means the key is down. The state follows the messages taken from the queue,
    // which is why the pump runs first.
    ASSERT_LT(::GetKeyState(VK_CONTROL), 0);
    control->SetReadOnlyMode(true, false);
    // The order matters: C comes while nothing is selected and copies nothing. After A, it would
    // copy all the data and the clipboard would not be empty at the end.
    for (WPARAM key : {WPARAM{'C'}, WPARAM{'V'}, WPARAM{'A'}}) {
        MSG msg{ControlHwnd(), WM_KEYDOWN, key, 0, 0, {0, 0}};
        EXPECT_TRUE(control->PreTranslateMessage(&msg)) << key;
    }
    MSG other{ControlHwnd(), WM_KEYDOWN, 'X', 0, 0, {0, 0}};
    EXPECT_FALSE(control->PreTranslateMessage(&other));
    // WM_SYSKEYDOWN is what arrives with Alt held, so Ctrl+Alt+C is not taken for a copy.
    MSG sys{ControlHwnd(), WM_SYSKEYDOWN, 'C', 0, 0, {0, 0}};
    EXPECT_FALSE(control->PreTranslateMessage(&sys));
    host.KeyUp(VK_CONTROL, win::SurfaceOf(parent));
    Pump();
    MSG plain{ControlHwnd(), WM_KEYDOWN, 'C', 0, 0, {0, 0}};
    EXPECT_FALSE(control->PreTranslateMessage(&plain));
    EXPECT_TRUE(host.ClipboardItems().empty());
}

TEST_F(ClipboardTest, CommandsArriveThroughTheMessageMap) {
    control->SendMessage(WM_COMMAND, ID_EDIT_SELECT_ALL, 0);
    EXPECT_EQ(control->selectionEnd, 0xFFu);
    control->SelectRange(1, 1, false, false);
    control->SendMessage(WM_COMMAND, ID_EDIT_COPY, 0);
    ASSERT_NE(Item("BinaryData"), nullptr);
    control->PlaceCaret(0x50, true);
    // The byte copied from address 1 must land at the caret, so the selection at 1 is dropped
    // before the paste.
    control->SelectRange(NO, NO, false, false);
    control->SendMessage(WM_COMMAND, ID_EDIT_PASTE, 0);
    EXPECT_EQ(control->data[0x50], 0x01);
}

// The context menu: its items as the hook sees them and where it opens. The menu's own
// loop is closed from the desktop's idle handler, which sees the popup surface first.
class ContextMenuTest : public ClipboardTest {
protected:
    // What one opening of the menu showed. The initial state 0xFFFFFFFF is also the value
    // GetMenuState returns for an item that does not exist.
    struct Seen {
        bool shown = false;
        UINT copyState = 0xFFFFFFFF;
        UINT pasteState = 0xFFFFFFFF;
        std::string copyText;
        std::string pasteText;
        int items = 0;
        host::Rect popupRect;
    };

    // Opens the menu at a screen point and returns after it has closed. The menu runs its own loop
    // inside SendMessageA, so the two callbacks do the observing: onCustomize reads the items, and
    // the idle handler finds the visible popup and then presses Escape. Nothing is chosen, so no
    // command runs.
    Seen Open(POINT screen) {
        Seen seen;
        control->onCustomize = [&](CMenu* menu) {
            seen.items = menu->GetMenuItemCount();
            seen.copyState = menu->GetMenuState(ID_EDIT_COPY, MF_BYCOMMAND);
            seen.pasteState = menu->GetMenuState(ID_EDIT_PASTE, MF_BYCOMMAND);
            char text[64] = {};
            menu->GetMenuString(ID_EDIT_COPY, text, sizeof text, MF_BYCOMMAND);
            seen.copyText = text;
            menu->GetMenuString(ID_EDIT_PASTE, text, sizeof text, MF_BYCOMMAND);
            seen.pasteText = text;
        };
        int idleCalls = 0;
        desktop->SetIdleHandler([&]() {
            // Bounds the number of rounds in case Escape does not close the menu.
            if (++idleCalls > 20) return false;
            for (host::SurfaceId id : host.Surfaces()) {
                const auto* s = host.Surface(id);
                if (s != nullptr && s->params.kind == host::SurfaceKind::Popup && s->visible) {
                    seen.shown = true;
                    seen.popupRect = s->params.screenRect;
                }
            }
            host.PressKey(VK_ESCAPE);
            return true;
        });
        ::SendMessageA(ControlHwnd(), WM_CONTEXTMENU, reinterpret_cast<WPARAM>(ControlHwnd()),
                       MAKELPARAM(static_cast<WORD>(screen.x), static_cast<WORD>(screen.y)));
        // Both callbacks refer to local variables of this function, so they are taken off before
        // it returns.
        desktop->SetIdleHandler(nullptr);
        control->onCustomize = nullptr;
        Pump();
        return seen;
    }

    // A point inside the hex digits of an address, which must not lie above the top row, as the
    // unsigned offset would wrap. Each byte takes three characters. With 16 per row and the top
    // row at 0, address 0x14 is offset 20: row 1, column 4, so 12 character widths from the start
    // of the hex column, plus a few pixels to get off the edge.
    POINT ScreenOf(std::uint32_t address) const {
        const std::uint32_t offset = address - control->topRow * control->bytesPerRow;
        POINT p{control->textRect.left + control->hexColumnX +
                    3 * static_cast<int>(offset % control->bytesPerRow) * static_cast<int>(control->charWidth) + 9,
                control->textRect.top + static_cast<int>(offset / control->bytesPerRow * control->lineHeight) + 3};
        ::ClientToScreen(ControlHwnd(), &p);
        return p;
    }

    // Comparing the masked state with GRAYED asks for both bits, comparing it with 0 asks for
    // neither.
    static constexpr UINT GRAYED = MF_DISABLED | MF_GRAYED;
};

TEST_F(ContextMenuTest, KeyboardMenuOpensAtFiveFiveAndKeepsTheSelection) {
    control->SelectRange(0x10, 0x12, false, false);
    control->PlaceCaret(0x11, false);
    // Packed into the message, -1, -1 gives an lParam of -1, which is how Windows marks a menu
    // opened from the keyboard rather than by a click.
    const Seen seen = Open(POINT{-1, -1});
    EXPECT_EQ(seen.items, 2);
    EXPECT_EQ(seen.copyText, "Copy");
    EXPECT_EQ(seen.pasteText, "Paste");
    EXPECT_EQ(seen.copyState & GRAYED, 0u);
    EXPECT_EQ(seen.pasteState & GRAYED, GRAYED);  // nothing on the clipboard
    EXPECT_TRUE(seen.shown);
    POINT expected{5, 5};
    ::ClientToScreen(ControlHwnd(), &expected);
    EXPECT_EQ(seen.popupRect.left, expected.x);
    EXPECT_EQ(seen.popupRect.top, expected.y);
    EXPECT_EQ(control->selectionBegin, 0x10u);
    EXPECT_EQ(control->selectionEnd, 0x12u);
    EXPECT_EQ(control->caretAddress, 0x11u);
}

TEST_F(ContextMenuTest, ChosenItemReachesTheControlsCommand) {
    control->SelectRange(0x10, 0x11, false, false);
    int idleCalls = 0;
    desktop->SetIdleHandler([&]() {
        if (++idleCalls > 20) return false;
        // The keys are sent once, on the first idle call; repeating them would press Down and
        // Return again after the choice was made.
        if (idleCalls == 1) {
            host.PressKey(VK_DOWN);    // the first item, Copy
            host.PressKey(VK_RETURN);  // chosen
        }
        return true;
    });
    ::SendMessageA(ControlHwnd(), WM_CONTEXTMENU, reinterpret_cast<WPARAM>(ControlHwnd()),
                   MAKELPARAM(0xFFFF, 0xFFFF));
    // Runs before the clipboard is checked, so that a command still queued when the menu closed is
    // carried out first.
    Pump();
    desktop->SetIdleHandler(nullptr);
    MSG quit;
    // Takes out quit messages alone and leaves others queued. One left behind would end a later
    // Pump() early.
    while (::PeekMessageA(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
    }
    const host::ClipboardItem* raw = Item("BinaryData");
    ASSERT_NE(raw, nullptr);
    EXPECT_EQ(raw->bytes, Block(2, {0x10, 0x11}));
}

TEST_F(ContextMenuTest, RightClickInsideTheSelectionKeepsIt) {
    control->SelectRange(0x10, 0x1F, false, false);
    control->PlaceCaret(0x1F, false);
    // 0x14 lies inside 0x10 to 0x1F, so the click must move neither the selection nor the caret,
    // which stays at 0x1F.
    const Seen seen = Open(ScreenOf(0x14));
    EXPECT_EQ(control->selectionBegin, 0x10u);
    EXPECT_EQ(control->selectionEnd, 0x1Fu);
    EXPECT_EQ(control->caretAddress, 0x1Fu);
    EXPECT_EQ(seen.copyState & GRAYED, 0u);
}

TEST_F(ContextMenuTest, RightClickOutsideDropsTheSelectionAndMovesTheCaret) {
    control->SelectRange(0x10, 0x1F, false, false);
    const Seen seen = Open(ScreenOf(0x35));
    EXPECT_FALSE(control->HasSelection());
    EXPECT_EQ(control->caretAddress, 0x35u);
    EXPECT_TRUE(control->caretOnHighNibble);
    // The click drops the selection before the menu is built, so Copy is already grayed in the
    // menu that this same click opens.
    EXPECT_EQ(seen.copyState & GRAYED, GRAYED);
}

TEST_F(ContextMenuTest, PasteItemFollowsTheClipboardAndReadOnly) {
    OfferText("text only");
    // The state is worked out anew for each opening: text alone grays Paste, a binary block
    // enables it, and read-only mode grays it again with the block still there.
    EXPECT_EQ(Open(POINT{-1, -1}).pasteState & GRAYED, GRAYED);
    OfferBinary(Block(1, {0x42}));
    EXPECT_EQ(Open(POINT{-1, -1}).pasteState & GRAYED, 0u);
    control->SetReadOnlyMode(true, false);
    EXPECT_EQ(Open(POINT{-1, -1}).pasteState & GRAYED, GRAYED);
}

TEST_F(ContextMenuTest, NoDataWithBinaryDataStillOffersPaste) {
    control->SetDataPointer(nullptr, 0, true);
    Pump();
    OfferBinary(Block(1, {0x42}));
    const Seen seen = Open(POINT{-1, -1});
    // Paste depends on the clipboard and on read-only mode, not on whether data is bound; the
    // command itself copes with having nothing to write to.
    EXPECT_EQ(seen.pasteState & GRAYED, 0u);
    EXPECT_EQ(seen.copyState & GRAYED, GRAYED);
    control->CmdPaste();  // chosen: does nothing
    EXPECT_TRUE(notifications.empty());
}

}  // namespace
}  // namespace controltest
