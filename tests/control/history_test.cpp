// Undo and redo in the control, through real key messages: what one change is, the caret and
// selection put back, scrolling, EN_CHANGE, read-only mode, rebinding, a paste too large to
// keep, the saved state with the ranges changed since, and the states and texts the Edit
// commands show in a menu.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/afx/exceptions.h"
#include "platform/afx/ids.h"
#include "platform/afx/menu.h"
#include "tests/control/binary_block.h"
#include "tests/control/control_probe.h"

namespace controltest {
namespace {

using Bytes = std::vector<std::uint8_t>;
using Range = CCorvaneBase::AddressRange;

host::KeyModifiers Ctrl(bool shift = false) {
    host::KeyModifiers m;
    m.control = true;
    m.shift = shift;
    return m;
}

// Undo and Redo here press the real shortcuts; tests call the control's own methods when they need
// the returned result.
class HistoryTest : public ControlTest {
protected:
    // 0x100 bytes holding their own addresses, 16 per row, no scroll bar.
    void SetUp() override {
        // At 13 pixels a row, the 16 rows take 208 of the 300 pixels, so everything is in view.
        CreateControl(MULTI_LINE, 420, 300);
        BindOwnAddresses(0x100);
        FocusControl();
    }

    // Each character sets one nibble and moves the caret to the next, so two characters fill a
    // byte.
    void Type(const std::string& digits) {
        for (const char c : digits) Char(static_cast<std::uint8_t>(c));
    }
    void Undo() { Key('Z', Ctrl()); }
    void Redo() { Key('Y', Ctrl()); }
    std::uint8_t At(std::uint32_t address) const { return control->data[address]; }
    // Counts since the notifications were last cleared; the code is in the high word of
    // WM_COMMAND's wParam.
    int Changes() const {
        int n = 0;
        for (const Notification& note : notifications) n += HIWORD(note.wParam) == EN_CHANGE ? 1 : 0;
        return n;
    }
    // The count in the block equals the payload size. Pasting overwrites bytes and leaves the data
    // length as it was.
    void Paste(const Bytes& payload) {
        host.SetClipboard({host::ClipboardItem{"BinaryData", Block(static_cast<std::uint32_t>(payload.size()), payload)}});
        Key('V', Ctrl());
    }
};

// "abcd" fills 0x20 and 0x21 and leaves the caret on the high nibble of 0x22. The arrow key skips
// that nibble, so "1" turns 0x22 into 0x21 as a second change.
TEST_F(HistoryTest, TypedDigitsAreOneChangeUntilTheCaretMovesOtherwise) {
    control->PlaceCaret(0x20, true);
    Type("abcd");
    ASSERT_EQ(At(0x20), 0xAB);
    ASSERT_EQ(At(0x21), 0xCD);
    Key(VK_RIGHT);  // a move of its own: the next digit starts a change
    Type("1");
    ASSERT_EQ(At(0x22), 0x21);

    // Takes back only the last digit; the four typed before the arrow key go together in the next
    // undo.
    Undo();
    EXPECT_EQ(At(0x22), 0x22);
    EXPECT_EQ(At(0x20), 0xAB);
    ExpectCaret(0x22, false);  // where that digit was typed
    Undo();
    EXPECT_EQ(At(0x20), 0x20);
    EXPECT_EQ(At(0x21), 0x21);
    ExpectCaret(0x20, true);  // where the run began
    EXPECT_FALSE(control->CanUndo());
    Redo();
    EXPECT_EQ(At(0x20), 0xAB);
    EXPECT_EQ(At(0x21), 0xCD);
    ExpectCaret(0x22, true);  // where the run ended
}

// "a" makes 0x30 into 0xA0. Left and Right bring the caret back to the same nibble, so a check of
// position alone would join "b" to that run; the two undos show 0xA0 and 0x30 as separate steps.
TEST_F(HistoryTest, MovingAwayAndBackAlsoEndsARun) {
    control->PlaceCaret(0x30, true);
    Type("a");
    Key(VK_LEFT);
    Key(VK_RIGHT);  // back on the low digit, by other means than typing
    Type("b");
    ASSERT_EQ(At(0x30), 0xAB);
    Undo();
    EXPECT_EQ(At(0x30), 0xA0);
    Undo();
    EXPECT_EQ(At(0x30), 0x30);
    // A click on the nibble the caret stands on ends a run too.
    control->PlaceCaret(0x30, true);
    Type("c");
    // Address 0x30 is the first byte of row 3. One character width past the column's start is its
    // low digit, and the few extra pixels put the click inside that character.
    const POINT lowDigit = {control->textRect.left + control->hexColumnX + static_cast<int>(control->charWidth) + 2,
                            control->textRect.top + 3 * static_cast<int>(control->lineHeight) + 3};
    MouseDown(lowDigit.x, lowDigit.y);
    MouseUp(lowDigit.x, lowDigit.y);
    // Confirms that the click left the caret on the nibble where typing had put it, so the split
    // seen below cannot come from a changed position.
    ASSERT_EQ(control->caretAddress, 0x30u);
    ASSERT_FALSE(control->caretOnHighNibble);
    Type("d");
    Undo();
    EXPECT_EQ(At(0x30), 0xC0);
}

// The paste starts at the selection's begin, 0x40, and runs past its end: ten bytes reach 0x49.
// Afterwards the pasted bytes are selected, with the caret on the low nibble of the last one. Undo
// and redo must switch between both sets of bytes, selection and caret.
TEST_F(HistoryTest, UndoOfAPastePutsBackTheBytesTheSelectionAndTheCaret) {
    control->PlaceCaret(0x41, false);
    control->SelectRange(0x40, 0x41, false, true);
    const Bytes payload = {9, 8, 7, 6, 5, 4, 3, 2, 1, 0};
    Paste(payload);
    ASSERT_EQ(At(0x49), 0);
    ExpectSelection(0x40, 0x49);

    Undo();
    for (std::uint32_t a = 0x40; a < 0x4A; ++a) EXPECT_EQ(At(a), a) << a;
    ExpectSelection(0x40, 0x41);
    ExpectCaret(0x41, false);
    Redo();
    for (std::uint32_t a = 0; a < payload.size(); ++a) EXPECT_EQ(At(0x40 + a), payload[a]) << a;
    ExpectSelection(0x40, 0x49);
    ExpectCaret(0x49, false);
    // Ctrl+Shift+Z redoes as Ctrl+Y does.
    Undo();
    ASSERT_EQ(At(0x40), 0x40);
    Key('Z', Ctrl(true));
    EXPECT_EQ(At(0x40), 9);
}

// The history holds two changes, the typed pair and the paste, so undoing both digits together
// still sends one notification.
TEST_F(HistoryTest, EveryUndoAndRedoSendsEnChangeOnce) {
    control->PlaceCaret(0x10, true);
    Type("55");
    Paste({1, 2, 3});
    notifications.clear();
    Undo();
    EXPECT_EQ(Changes(), 1);
    Undo();
    EXPECT_EQ(Changes(), 2);
    Undo();  // nothing left: no notification
    EXPECT_EQ(Changes(), 2);
    Redo();
    EXPECT_EQ(Changes(), 3);
    ASSERT_FALSE(notifications.empty());
    EXPECT_EQ(LOWORD(notifications.back().wParam), CONTROL_ID);
    EXPECT_EQ(notifications.back().lParam, reinterpret_cast<LPARAM>(ControlHwnd()));
}

// With 16 bytes per row, address 4000 lies in row 250, far below the view once the top row is set
// to 0.
TEST_F(HistoryTest, UndoScrollsTheChangeIntoView) {
    BindOwnAddresses(4096);
    control->PlaceCaret(4000, true);
    control->ScrollIntoView(4000, 4000, true);
    Type("ff");
    ASSERT_EQ(At(4000), 0xFF);
    control->SetTopRow(0, true);
    Pump();
    Undo();
    EXPECT_EQ(At(4000), 4000 % 256);
    // The first address shown. The change has to lie in a full row, so a row cut off at the bottom
    // does not count.
    const std::uint32_t first = control->topRow * control->bytesPerRow;
    EXPECT_LE(first, 4000u);
    EXPECT_LT(4000u, first + control->fullRows * control->bytesPerRow);
    ExpectCaret(4000, true);
    EXPECT_TRUE(control->caretCreated);  // the caret shows
}

// The history survives the switch to read-only and back: the undo refused at first works after the
// mode is cleared. The same refusal is then checked for redo, by its state and by the direct
// call's result.
TEST_F(HistoryTest, ReadOnlyModeNeitherUndoesNorRedoes) {
    Type("7");
    control->SetReadOnlyMode(true, true);
    EXPECT_FALSE(control->CanUndo());
    Undo();
    EXPECT_EQ(At(0), 0x70);
    control->SetReadOnlyMode(false, true);
    Undo();
    EXPECT_EQ(At(0), 0x00);
    control->SetReadOnlyMode(true, true);
    EXPECT_FALSE(control->CanRedo());
    EXPECT_FALSE(control->Redo());
    EXPECT_EQ(At(0), 0x00);
}

TEST_F(HistoryTest, BindingDataStartsAnEmptyHistoryAtTheSavedState) {
    Type("12");
    ASSERT_TRUE(control->CanUndo());
    ASSERT_FALSE(control->IsAtSavedState());
    Bytes other(32, 0xEE);
    // Bound without a copy, so an undo that replayed the old history would write into this vector,
    // and the comparison below would show it.
    control->SetDataPointer(other.data(), 32, true);
    EXPECT_FALSE(control->CanUndo());
    EXPECT_TRUE(control->IsAtSavedState());
    Undo();
    EXPECT_EQ(other, Bytes(32, 0xEE));
    // Also ends the control's hold on the local vector, which is destroyed before the fixture's
    // control.
    control->SetDataPointer(nullptr, 0, true);
    EXPECT_FALSE(control->CanUndo());
    EXPECT_FALSE(control->Undo());
}

TEST_F(HistoryTest, APasteTooLargeToKeepIsMadeAfterSayingItCannotBeUndone) {
    std::vector<std::string> said;
    static std::vector<std::string>* messages = nullptr;
    // The handler is a lambda without captures, so it reaches the local list through this static
    // pointer.
    messages = &said;
    AfxSetMessageBoxHandler([](LPCSTR text, UINT) {
        messages->push_back(text);
        return IDOK;
    });
    // Leaves room for exactly one step of eight bytes: the nine-byte paste is one too many, and
    // the later eight-byte paste just fits.
    control->SetUndoLimit(8 + corvane::CUndoHistory::StepOverhead());
    Type("1");
    ASSERT_TRUE(control->CanUndo());
    Paste(Bytes(9, 0x5A));
    ASSERT_EQ(said.size(), 1u);
    EXPECT_NE(said[0].find("cannot be undone"), std::string::npos) << said[0];
    for (std::uint32_t a = 0; a < 9; ++a) EXPECT_EQ(At(a), 0x5A) << a;
    EXPECT_EQ(Changes(), 2);  // the digit and the paste
    // The oversized paste also drops the earlier typed digit from the history. With no record of
    // what was overwritten, the changed ranges can't be told, and GetChangedSinceSaved returns
    // false.
    EXPECT_FALSE(control->CanUndo());
    EXPECT_FALSE(control->IsAtSavedState());
    std::vector<Range> ranges;
    EXPECT_FALSE(control->GetChangedSinceSaved(ranges));
    // A paste that fits is kept again.
    Paste(Bytes(8, 0x11));
    EXPECT_EQ(said.size(), 1u);
    Undo();
    EXPECT_EQ(At(0), 0x5A);
    // With no history wanted, nothing is said.
    control->SetUndoLimit(0);
    Paste(Bytes(9, 0x22));
    EXPECT_EQ(said.size(), 1u);
    EXPECT_EQ(At(8), 0x22);
    // The list is about to go out of scope, so the handler must not stay behind with a pointer to
    // it.
    AfxSetMessageBoxHandler(nullptr);
}

// Ranges include both ends: "aa" changes one byte, given as 0x10 to 0x10, and "bbcc" two
// neighbours joined as 0x80 to 0x81.
TEST_F(HistoryTest, TheSavedStateAndTheRangesChangedSinceIt) {
    std::vector<Range> ranges;
    ASSERT_TRUE(control->GetChangedSinceSaved(ranges));
    EXPECT_TRUE(ranges.empty());
    control->PlaceCaret(0x10, true);
    Type("aa");
    control->PlaceCaret(0x80, true);
    Type("bbcc");
    EXPECT_FALSE(control->IsAtSavedState());
    ASSERT_TRUE(control->GetChangedSinceSaved(ranges));
    EXPECT_EQ(ranges, (std::vector<Range>{{0x10, 0x10}, {0x80, 0x81}}));
    control->MarkSaved();
    EXPECT_TRUE(control->IsAtSavedState());
    ASSERT_TRUE(control->GetChangedSinceSaved(ranges));
    EXPECT_TRUE(ranges.empty());
    // The caret has not moved since "bbcc", so only the save separates this digit from that run.
    // Were they joined, one undo would jump over the saved state.
    Type("d");  // after the save: a change of its own
    Undo();
    EXPECT_TRUE(control->IsAtSavedState());
    EXPECT_EQ(At(0x81), 0xCC);
    // Goes back past the save. The bytes at 0x80 and 0x81 now differ from what was saved, while
    // the edit at 0x10 is still in place and so isn't listed.
    Undo();
    EXPECT_FALSE(control->IsAtSavedState());
    ASSERT_TRUE(control->GetChangedSinceSaved(ranges));
    EXPECT_EQ(ranges, (std::vector<Range>{{0x80, 0x81}}));
}

// The Edit commands' states and texts as a menu of a frame shows them, from the control's
// update handlers.
class EditMenuTest : public HistoryTest {
protected:
    void SetUp() override {
        HistoryTest::SetUp();
        ASSERT_TRUE(menu.CreatePopupMenu());
        // The part after the tab is the shortcut, which has to survive when the update handler
        // changes the wording before it.
        menu.AppendMenu(MF_STRING, ID_EDIT_UNDO, "&Undo\tCtrl+Z");
        menu.AppendMenu(MF_STRING, ID_EDIT_REDO, "&Redo\tCtrl+Y");
        menu.AppendMenu(MF_STRING, ID_EDIT_COPY, "&Copy\tCtrl+C");
        menu.AppendMenu(MF_STRING, ID_EDIT_PASTE, "&Paste\tCtrl+V");
        menu.AppendMenu(MF_STRING, ID_EDIT_SELECT_ALL, "Select &All\tCtrl+A");
        menu.AppendMenu(MF_STRING, ID_EDIT_CUT, "Cu&t\tCtrl+X");
    }

    struct Item {
        bool enabled;
        std::string text;
    };
    // Does for one item what a frame does before showing a menu: finds its position, lets the
    // control's handler update it, then reads the state and text back from the menu. A missing id
    // fails the test and returns an empty item.
    Item Update(UINT id) {
        const int count = menu.GetMenuItemCount();
        for (int i = 0; i < count; ++i) {
            if (menu.GetMenuItemID(i) != id) continue;
            CCmdUI ui;
            ui.m_nID = id;
            ui.m_nIndex = static_cast<UINT>(i);
            ui.m_nIndexMax = static_cast<UINT>(count);
            ui.m_pMenu = &menu;
            // TRUE greys an item for which the target has no handler.
            ui.DoUpdate(control.get(), TRUE);
            CString text;
            menu.GetMenuString(static_cast<UINT>(i), text, MF_BYPOSITION);
            const UINT state = menu.GetMenuState(static_cast<UINT>(i), MF_BYPOSITION);
            return {(state & (MF_GRAYED | MF_DISABLED)) == 0, text.str()};
        }
        ADD_FAILURE() << "no item " << id;
        return {};
    }

    CMenu menu;
};

// The label names the change the command would act on next, so after undoing the paste, Undo names
// the typing and Redo the paste.
TEST_F(EditMenuTest, UndoAndRedoFollowTheHistory) {
    EXPECT_FALSE(Update(ID_EDIT_UNDO).enabled);
    EXPECT_EQ(Update(ID_EDIT_UNDO).text, "&Undo\tCtrl+Z");
    EXPECT_FALSE(Update(ID_EDIT_REDO).enabled);
    Type("4");
    EXPECT_TRUE(Update(ID_EDIT_UNDO).enabled);
    EXPECT_EQ(Update(ID_EDIT_UNDO).text, "&Undo Typing\tCtrl+Z");
    Paste({1, 2});
    EXPECT_EQ(Update(ID_EDIT_UNDO).text, "&Undo Paste\tCtrl+Z");
    Undo();
    EXPECT_EQ(Update(ID_EDIT_UNDO).text, "&Undo Typing\tCtrl+Z");
    const Item redo = Update(ID_EDIT_REDO);
    EXPECT_TRUE(redo.enabled);
    EXPECT_EQ(redo.text, "&Redo Paste\tCtrl+Y");
    Undo();
    EXPECT_FALSE(Update(ID_EDIT_UNDO).enabled);
    EXPECT_EQ(Update(ID_EDIT_UNDO).text, "&Undo\tCtrl+Z");
    // Redo still has both changes to replay, yet in read-only mode it is greyed and its label
    // drops the name.
    control->SetReadOnlyMode(true, false);
    EXPECT_FALSE(Update(ID_EDIT_REDO).enabled);
    EXPECT_EQ(Update(ID_EDIT_REDO).text, "&Redo\tCtrl+Y");
}

TEST_F(EditMenuTest, CopyPasteAndSelectAllHaveTheContextMenusStates) {
    EXPECT_FALSE(Update(ID_EDIT_COPY).enabled);   // no selection
    EXPECT_FALSE(Update(ID_EDIT_PASTE).enabled);  // nothing on the clipboard
    EXPECT_TRUE(Update(ID_EDIT_SELECT_ALL).enabled);
    EXPECT_FALSE(Update(ID_EDIT_CUT).enabled);    // nothing can be removed
    control->SelectRange(3, 4, false, false);
    EXPECT_TRUE(Update(ID_EDIT_COPY).enabled);
    host.SetClipboard({host::ClipboardItem{host::TEXT_FORMAT_NAME, {'h', 'i'}}});
    EXPECT_FALSE(Update(ID_EDIT_PASTE).enabled);  // text is never pasted
    host.SetClipboard({host::ClipboardItem{"BinaryData", Block(1, {0x77})}});
    EXPECT_TRUE(Update(ID_EDIT_PASTE).enabled);
    control->SetReadOnlyMode(true, false);
    EXPECT_FALSE(Update(ID_EDIT_PASTE).enabled);
    // With no data bound there is nothing to select, and the earlier selection no longer enables
    // Copy.
    control->SetDataCopy(nullptr, 0, false);
    EXPECT_FALSE(Update(ID_EDIT_SELECT_ALL).enabled);
    EXPECT_FALSE(Update(ID_EDIT_COPY).enabled);
    // The commands themselves are the control's: a frame's route that reaches it runs them.
    control->SetReadOnlyMode(false, false);
    // The clipboard still holds the one-byte block from above, so the paste below changes only
    // address 0 although all 16 bytes are selected; undo brings that whole selection back.
    BindOwnAddresses(16);
    ::SendMessageA(ControlHwnd(), WM_COMMAND, ID_EDIT_SELECT_ALL, 0);
    ExpectSelection(0, 15);
    ::SendMessageA(ControlHwnd(), WM_COMMAND, ID_EDIT_PASTE, 0);
    EXPECT_EQ(At(0), 0x77);
    ::SendMessageA(ControlHwnd(), WM_COMMAND, ID_EDIT_UNDO, 0);
    EXPECT_EQ(At(0), 0);
    ExpectSelection(0, 15);
    ::SendMessageA(ControlHwnd(), WM_COMMAND, ID_EDIT_REDO, 0);
    EXPECT_EQ(At(0), 0x77);
}

}  // namespace
}  // namespace controltest
