// The edit field: typing, refusing what its style forbids, caret and selection by keys and
// mouse, clipboard text, and the messages a program uses on it.
#include <cstring>

#include "tests/platform/win/menu_fixture.h"

namespace {

// Works an edit field the way a user and a program would, with keys, mouse, clipboard and edit
// messages, and checks its text, selection, caret and change notices. Make builds a new frame and
// field, gives the field the focus and empties the frame's log, and the helpers then act on
// whichever field was made last, so one must exist before they are called. Input waits in the host
// until messages are pumped: Press does this itself, while typed text and mouse actions need a
// pump before the result is checked.
class EditField : public menutest::MenuTest {
protected:
    HWND Make(DWORD style, const char* text = "", int width = 150) {
        parent = MakeFrame();
        edit = CreateWindowExA(WS_EX_CLIENTEDGE, "EDIT", text, WS_CHILD | WS_VISIBLE | style, 10, 10, width, 24, parent,
                               reinterpret_cast<HMENU>(static_cast<std::uintptr_t>(77)), nullptr, nullptr);
        SendMessageA(edit, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), FALSE);
        SetFocus(edit);
        win::PumpPending();
        // Cleared last, after the pump, so that messages from creating the field are not counted
        // as changes by a test.
        menutest::FrameLog().clear();
        return edit;
    }
    // Holds at most 255 characters; longer text would come back cut short.
    std::string Text() const {
        char buffer[256] = {};
        GetWindowTextA(edit, buffer, sizeof buffer);
        return buffer;
    }
    // Start never exceeds end, so the pair does not tell which end the caret is on: selecting
    // backwards from 10 to 7 gives {7, 10}.
    std::pair<DWORD, DWORD> Selection() const {
        DWORD s = 0, e = 0;
        SendMessageA(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&s), reinterpret_cast<LPARAM>(&e));
        return {s, e};
    }
    // The id is the same for each field that Make creates, so the handle is compared too.
    int Changes() const {
        int n = 0;
        for (const auto& m : menutest::FrameLog())
            n += m.message == WM_COMMAND && HIWORD(m.wParam) == EN_CHANGE && LOWORD(m.wParam) == 77 &&
                 m.lParam == reinterpret_cast<LPARAM>(edit);
        return n;
    }
    // Sends no character with the key, so this suits editing keys and Ctrl shortcuts; text goes in
    // through TypeText.
    void Press(int vk, host::KeyModifiers mods = {}) {
        host.PressKey(vk, 0, mods);
        win::PumpPending();
    }
    // The client area starts inside the sunken edge, so going through screen coordinates accounts
    // for that edge as well as for the frame's border and caption.
    POINT ClientToSurface(int x, int y) const {
        POINT p{x, y};
        ClientToScreen(edit, &p);
        RECT wr{};
        GetWindowRect(parent, &wr);
        return POINT{p.x - wr.left, p.y - wr.top};
    }

    static constexpr host::KeyModifiers SHIFT{true, false, false};
    static constexpr host::KeyModifiers CTRL{false, true, false};
    HWND parent = nullptr;
    HWND edit = nullptr;
};

TEST_F(EditField, TypingInsertsAtTheCaretAndNotifiesEachChange) {
    Make(ES_AUTOHSCROLL);
    host.TypeText("hexe");
    win::PumpPending();
    EXPECT_EQ(Text(), "hexe");
    EXPECT_EQ(Changes(), 4);
    Press(VK_LEFT);
    // Left has put the caret between "x" and "e", so Backspace removes the "x".
    Press(VK_BACK);
    EXPECT_EQ(Text(), "hee");
    Press(VK_HOME);
    Press(VK_DELETE);
    EXPECT_EQ(Text(), "ee");
    // Four typed letters, one Backspace and one Delete; moving the caret with Left and Home sends
    // no change notice.
    EXPECT_EQ(Changes(), 6);
    EXPECT_EQ(Selection(), (std::pair<DWORD, DWORD>{0, 0}));
}

TEST_F(EditField, CaretFollowsTheTextWhileFocused) {
    Make(ES_AUTOHSCROLL);
    POINT before{}, after{};
    ASSERT_TRUE(GetCaretPos(&before));
    host.TypeText("WW");
    win::PumpPending();
    ASSERT_TRUE(GetCaretPos(&after));
    EXPECT_GT(after.x, before.x + 4);
    EXPECT_EQ(after.y, before.y);
    Press(VK_HOME);
    ASSERT_TRUE(GetCaretPos(&after));
    EXPECT_EQ(after.x, before.x);
}

TEST_F(EditField, NumberStyleRefusesEverythingButDigits) {
    Make(ES_NUMBER | ES_AUTOHSCROLL);
    host.TypeText("4a2-9 ");
    win::PumpPending();
    EXPECT_EQ(Text(), "429");
    // Refused characters send no notice: six were typed, three were kept.
    EXPECT_EQ(Changes(), 3);
    // Pasting text with a letter is refused as a whole.
    SetWindowTextA(parent, "");  // keep the frame's text apart from the clipboard
    OpenClipboard(parent);
    EmptyClipboard();
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, 4);
    // Four bytes: the three characters and the closing zero that CF_TEXT needs.
    std::memcpy(GlobalLock(block), "1x2", 4);
    GlobalUnlock(block);
    // From here on the system owns the block, so the test must not free it.
    SetClipboardData(CF_TEXT, block);
    CloseClipboard();
    Press('V', CTRL);
    EXPECT_EQ(Text(), "429");
}

TEST_F(EditField, ShiftArrowsSelectAndTypingReplacesTheSelection) {
    Make(ES_AUTOHSCROLL, "0123456789");
    Press(VK_END);
    Press(VK_LEFT, SHIFT);
    Press(VK_LEFT, SHIFT);
    Press(VK_LEFT, SHIFT);
    EXPECT_EQ(Selection(), (std::pair<DWORD, DWORD>{7, 10}));
    // The anchor stays at 10 and only the caret moves, from 7 to 8, so the selection shrinks from
    // its left end.
    Press(VK_RIGHT, SHIFT);
    EXPECT_EQ(Selection(), (std::pair<DWORD, DWORD>{8, 10}));
    host.TypeText("x");
    win::PumpPending();
    // Characters 8 and 9 were selected and give way to the "x", leaving nine characters with the
    // caret at 9.
    EXPECT_EQ(Text(), "01234567x");
    Press(VK_HOME, SHIFT);
    EXPECT_EQ(Selection(), (std::pair<DWORD, DWORD>{0, 9}));
    // An arrow without Shift collapses the selection to its end.
    Press(VK_RIGHT);
    EXPECT_EQ(Selection(), (std::pair<DWORD, DWORD>{9, 9}));
}

TEST_F(EditField, CutCopyPasteThroughTheClipboard) {
    Make(ES_AUTOHSCROLL, "alpha beta");
    SendMessageA(edit, EM_SETSEL, 6, 10);
    Press('C', CTRL);
    ASSERT_FALSE(host.ClipboardItems().empty());
    const auto& item = host.ClipboardItems().front();
    EXPECT_EQ(std::string(item.bytes.begin(), item.bytes.end()), "beta");
    // Drops the selection and moves the caret to the front; otherwise the paste would replace
    // "beta" instead of adding to the text.
    Press(VK_HOME);
    Press('V', CTRL);
    EXPECT_EQ(Text(), "betaalpha beta");
    SendMessageA(edit, EM_SETSEL, 0, 4);
    Press('X', CTRL);
    EXPECT_EQ(Text(), "alpha beta");
    // Selects "alpha" without the space behind it, so the cut leaves " beta" with its leading
    // space and puts "alpha" on the clipboard for the paste below.
    SendMessageA(edit, EM_SETSEL, 0, 5);
    SendMessageA(edit, WM_CUT, 0, 0);
    EXPECT_EQ(Text(), " beta");
    SendMessageA(edit, EM_SETSEL, static_cast<WPARAM>(-1), 0);  // keeps the caret, drops the selection
    SendMessageA(edit, WM_PASTE, 0, 0);
    EXPECT_EQ(Text(), "alpha beta");
    // Undo takes back the last change.
    Press('Z', CTRL);
    EXPECT_EQ(Text(), " beta");
}

TEST_F(EditField, SingleLineTakesTheFirstLineOfPastedText) {
    Make(ES_AUTOHSCROLL);
    OpenClipboard(parent);
    EmptyClipboard();
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, 16);
    // 14 bytes: 5 for "first", 2 for the line break, 6 for "second" and 1 for the closing zero.
    std::memcpy(GlobalLock(block), "first\r\nsecond", 14);
    GlobalUnlock(block);
    SetClipboardData(CF_TEXT, block);
    CloseClipboard();
    SendMessageA(edit, WM_PASTE, 0, 0);
    EXPECT_EQ(Text(), "first");
}

TEST_F(EditField, WithoutAutoScrollTextMustFitTheField) {
    Make(0, "", 40);
    host.TypeText("wwwwwwwwwwwwwwwwwwww");
    win::PumpPending();
    const std::string t = Text();
    EXPECT_FALSE(t.empty());
    // Some letters fit into the 40 pixels but not all 20; the rest are refused, not scrolled to.
    EXPECT_LT(t.size(), 20u);
    Make(ES_AUTOHSCROLL, "", 40);
    host.TypeText("wwwwwwwwwwwwwwwwwwww");
    win::PumpPending();
    EXPECT_EQ(Text().size(), 20u);
}

TEST_F(EditField, MouseDragSelectsAndShiftClickExtends) {
    Make(ES_AUTOHSCROLL, "abcdefghij");
    RECT rc{};
    GetClientRect(edit, &rc);
    // One pixel in from the left is nearest to position 0, and the far point lies beyond the tenth
    // letter, so the drag covers the whole text.
    const POINT start = ClientToSurface(1, rc.bottom / 2);
    const POINT far = ClientToSurface(rc.right - 2, rc.bottom / 2);
    host.Drag(start.x, start.y, far.x, far.y);
    win::PumpPending();
    EXPECT_EQ(Selection(), (std::pair<DWORD, DWORD>{0, 10}));
    host.AdvanceTime(2000);  // not a double-click
    host.Click(start.x, start.y);
    win::PumpPending();
    EXPECT_EQ(Selection(), (std::pair<DWORD, DWORD>{0, 0}));
    host.AdvanceTime(2000);
    // Shift goes down as a key of its own before the click. The selection then grows from the
    // anchor that the plain click left at 0.
    host.KeyDown(VK_SHIFT);
    host.ButtonDown(host::MouseButton::Left, far.x, far.y);
    host.ButtonUp(host::MouseButton::Left, far.x, far.y);
    host.KeyUp(VK_SHIFT);
    win::PumpPending();
    EXPECT_EQ(Selection(), (std::pair<DWORD, DWORD>{0, 10}));
}

TEST_F(EditField, DoubleClickSelectsAWord) {
    Make(ES_AUTOHSCROLL, "ab cd");
    RECT rc{};
    GetClientRect(edit, &rc);
    const POINT at = ClientToSurface(2, rc.bottom / 2);
    host.Click(at.x, at.y);
    // The host's clock does not move between the two clicks, so they count as a double-click.
    host.Click(at.x, at.y);
    win::PumpPending();
    EXPECT_EQ(Selection(), (std::pair<DWORD, DWORD>{0, 2}));
}

TEST_F(EditField, MessagesOfThePrograms) {
    Make(ES_AUTOHSCROLL, "start");
    EXPECT_EQ(GetWindowTextLengthA(edit), 5);
    SetWindowTextA(edit, "4294967295");
    EXPECT_EQ(Text(), "4294967295");
    EXPECT_EQ(Changes(), 1);
    // An end of -1 means the end of the text, here 10.
    SendMessageA(edit, EM_SETSEL, 2, static_cast<LPARAM>(-1));
    EXPECT_EQ(Selection(), (std::pair<DWORD, DWORD>{2, 10}));
    // Without pointers the answer comes packed, start in the low word and end in the high word.
    EXPECT_EQ(SendMessageA(edit, EM_GETSEL, 0, 0), MAKELRESULT(2, 10));
    // Replaces characters 2 to 10, so only "42" is left in front of the "!".
    SendMessageA(edit, EM_REPLACESEL, 0, reinterpret_cast<LPARAM>("!"));
    EXPECT_EQ(Text(), "42!");
    SendMessageA(edit, EM_SETREADONLY, TRUE, 0);
    host.TypeText("z");
    win::PumpPending();
    EXPECT_EQ(Text(), "42!");
    // The dialog manager learns that the field takes characters and arrows and selects on Tab.
    const LRESULT code = SendMessageA(edit, WM_GETDLGCODE, 0, 0);
    EXPECT_EQ(code & (DLGC_WANTCHARS | DLGC_WANTARROWS | DLGC_HASSETSEL), DLGC_WANTCHARS | DLGC_WANTARROWS | DLGC_HASSETSEL);
    // A single-line field must leave keys such as Enter and Escape to the dialog.
    EXPECT_EQ(code & DLGC_WANTALLKEYS, 0);
}

TEST_F(EditField, MultiLineTextMovesBetweenLines) {
    Make(ES_MULTILINE | ES_AUTOHSCROLL | ES_WANTRETURN, "", 150);
    // Make gives a height meant for one line; two lines need more room.
    MoveWindow(edit, 10, 10, 150, 60, TRUE);
    host.TypeText("one");
    Press(VK_RETURN);
    host.TypeText("two");
    win::PumpPending();
    EXPECT_EQ(Text(), "one\r\ntwo");
    Press(VK_UP);
    Press(VK_END);
    // The break takes two positions, 3 and 4, so the first line ends at 3 and the second starts at
    // 5.
    EXPECT_EQ(Selection(), (std::pair<DWORD, DWORD>{3, 3}));
    Press(VK_RIGHT);  // over the line break at once
    EXPECT_EQ(Selection(), (std::pair<DWORD, DWORD>{5, 5}));
    // The caret is already on the last line, so it is Shift+End that carries the selection to 8,
    // the end of "two".
    Press(VK_DOWN, SHIFT);
    Press(VK_END, SHIFT);
    EXPECT_EQ(Selection(), (std::pair<DWORD, DWORD>{5, 8}));
}

}  // namespace

namespace {

// Does not use Make, which asks for the sunken edge itself. Here only WS_BORDER is given, and the
// field has to turn it into that edge.
TEST_F(EditField, BorderedFieldIsDrawnSunken) {
    parent = MakeFrame();
    edit = CreateWindowExA(0, "EDIT", "", WS_CHILD | WS_VISIBLE | WS_BORDER, 10, 10, 100, 24, parent, nullptr, nullptr,
                           nullptr);
    win::PumpPending();
    EXPECT_EQ(GetWindowLongA(edit, GWL_EXSTYLE) & WS_EX_CLIENTEDGE, static_cast<LONG>(WS_EX_CLIENTEDGE));
    // A window DC counts from the outer corner, so the border can be read: row 0 is its top and
    // row 23 the last of 24.
    HDC dc = GetWindowDC(edit);
    EXPECT_EQ(GetPixel(dc, 5, 0), GetSysColor(COLOR_BTNSHADOW));     // outer shadow at the top
    EXPECT_EQ(GetPixel(dc, 5, 23), GetSysColor(COLOR_BTNHIGHLIGHT)); // outer light at the bottom
    ReleaseDC(edit, dc);
    RECT client{};
    GetClientRect(edit, &client);
    // The edge is taken off on both sides; with an edge of 2 the client area is 96 wide.
    EXPECT_EQ(client.right, 100 - 2 * GetSystemMetrics(SM_CXEDGE));
}

}  // namespace

namespace {

TEST_F(EditField, ContextMenuOffersOnlyWhatCanBeDone) {
    Make(ES_AUTOHSCROLL, "alpha beta");
    SendMessageA(edit, EM_SETSEL, 6, 10);
    // Shift+F10 opens the field's menu; C chooses Copy.
    host.PressKey(VK_F10, 0, SHIFT);
    host.PressKey('C', 'c');
    // The whole key sequence is queued before the pump, so the keys are there for the menu to read
    // once it is open.
    win::PumpPending();
    ASSERT_FALSE(host.ClipboardItems().empty());
    EXPECT_EQ(std::string(host.ClipboardItems().front().bytes.begin(), host.ClipboardItems().front().bytes.end()),
              "beta");
    // In a read-only field Cut is grayed: its mnemonic does nothing, Escape closes the menu.
    SendMessageA(edit, EM_SETREADONLY, TRUE, 0);
    host.PressKey(VK_F10, 0, SHIFT);
    host.PressKey('T', 't');
    // The grayed item leaves the menu open, and without Escape the next Shift+F10 would go to this
    // menu instead of the field.
    host.PressKey(VK_ESCAPE);
    win::PumpPending();
    EXPECT_EQ(Text(), "alpha beta");
    // Select All from the menu.
    host.PressKey(VK_F10, 0, SHIFT);
    host.PressKey('A', 'a');
    win::PumpPending();
    EXPECT_EQ(Selection(), (std::pair<DWORD, DWORD>{0, 10}));
}

}  // namespace
