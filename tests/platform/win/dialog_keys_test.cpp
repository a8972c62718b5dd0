// More of the dialog manager's keyboard: mnemonics, arrow keys within a group, closing, and
// a dialog that ends while it initialises.
#include "tests/platform/win/dialog_fixture.h"

using dialogtest::DialogTest;
using dialogtest::EndOnCommand;

namespace {

win::DialogItemResource Item(const char* cls, const char* text, int id, short y, DWORD style) {
    win::DialogItemResource item;
    item.className = cls;
    item.text = text;
    item.id = id;
    item.x = 7;
    item.y = y;
    item.cx = 60;
    item.cy = 14;
    item.style = WS_CHILD | WS_VISIBLE | style;
    return item;
}

// A label with a mnemonic before an edit field, a group of three buttons, OK and Cancel.
win::DialogResource KeysTemplate() {
    win::DialogResource t;
    t.style = WS_POPUP | WS_CAPTION | DS_MODALFRAME | DS_SETFONT;
    t.cx = 120;
    t.cy = 160;
    t.caption = "Keys";
    t.faceName = "MS Sans Serif";
    t.items = {
        Item("STATIC", "&Name:", -1, 5, WS_GROUP),
        Item("EDIT", "", 10, 20, WS_BORDER | WS_TABSTOP | WS_GROUP),
        Item("BUTTON", "&One", 21, 40, WS_TABSTOP | WS_GROUP),
        Item("BUTTON", "&Two", 22, 58, 0),
        Item("BUTTON", "Th&ree", 23, 76, 0),
        Item("BUTTON", "OK", IDOK, 100, WS_TABSTOP | WS_GROUP | BS_DEFPUSHBUTTON),
        Item("BUTTON", "Cancel", IDCANCEL, 120, WS_TABSTOP),
    };
    return t;
}

class DialogKeys : public DialogTest {
protected:
    DialogKeys() : t(KeysTemplate()) {
        dlg = CreateDialogIndirectParamA(nullptr, &t, owner, Record, 0);
        ShowWindow(dlg, SW_SHOW);
        win::PumpPending();
        commands.clear();
    }
    ~DialogKeys() override {
        if (IsWindow(dlg)) DestroyWindow(dlg);
    }
    void Run() {
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
            if (!IsDialogMessageA(dlg, &msg)) {
                TranslateMessage(&msg);
                DispatchMessageA(&msg);
            }
    }
    static INT_PTR Record(HWND, UINT msg, WPARAM wParam, LPARAM) {
        if (msg == WM_COMMAND && HIWORD(wParam) == BN_CLICKED) commands.push_back(LOWORD(wParam));
        return msg == WM_INITDIALOG ? TRUE : FALSE;
    }
    static inline std::vector<int> commands;
    win::DialogResource t;
    HWND dlg = nullptr;
};

TEST_F(DialogKeys, MnemonicOfALabelFocusesTheFieldAfterIt) {
    host.PressKey('N', 'n', host::KeyModifiers{false, false, true});  // Alt+N
    Run();
    EXPECT_EQ(GetFocus(), GetDlgItem(dlg, 10));
    // In the edit field a plain letter is typed, not taken as a mnemonic.
    host.PressKey('T', 't');
    Run();
    EXPECT_EQ(dialogtest::TextOf(GetDlgItem(dlg, 10)), "t");
    EXPECT_TRUE(commands.empty());
}

TEST_F(DialogKeys, MnemonicOfAButtonPressesIt) {
    host.PressKey('R', 'r', host::KeyModifiers{false, false, true});  // Alt+R: "Th&ree"
    Run();
    EXPECT_EQ(commands, (std::vector<int>{23}));
    EXPECT_EQ(GetFocus(), GetDlgItem(dlg, 23));
    // With a button focused, the letter alone is enough.
    host.PressKey('T', 't');
    Run();
    EXPECT_EQ(commands, (std::vector<int>{23, 22}));
}

TEST_F(DialogKeys, ArrowsMoveWithinTheGroupAndWrap) {
    SendMessageA(dlg, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(GetDlgItem(dlg, 21)), TRUE);
    ASSERT_EQ(GetFocus(), GetDlgItem(dlg, 21));
    const struct {
        int key;
        int focus;
    } steps[] = {{VK_DOWN, 22}, {VK_RIGHT, 23}, {VK_DOWN, 21}, {VK_UP, 23}, {VK_LEFT, 22}};
    for (const auto& s : steps) {
        host.PressKey(s.key);
        Run();
        EXPECT_EQ(GetFocus(), GetDlgItem(dlg, s.focus)) << s.key;
    }
    // A focused push button is the default one; the dialog's default gives up its look.
    EXPECT_EQ(SendMessageA(GetDlgItem(dlg, 22), WM_GETDLGCODE, 0, 0) & DLGC_DEFPUSHBUTTON, DLGC_DEFPUSHBUTTON);
    EXPECT_EQ(SendMessageA(GetDlgItem(dlg, IDOK), WM_GETDLGCODE, 0, 0) & DLGC_DEFPUSHBUTTON, 0);
    // Tab leaves the group for the next tab stop.
    host.PressKey(VK_TAB);
    Run();
    EXPECT_EQ(GetFocus(), GetDlgItem(dlg, IDOK));
    EXPECT_EQ(SendMessageA(GetDlgItem(dlg, IDOK), WM_GETDLGCODE, 0, 0) & DLGC_DEFPUSHBUTTON, DLGC_DEFPUSHBUTTON);
    EXPECT_TRUE(commands.empty());
}

TEST_F(DialogKeys, DisabledControlsAreSkippedAndDisabledCancelRefusesEscape) {
    EnableWindow(GetDlgItem(dlg, 10), FALSE);
    EXPECT_EQ(GetNextDlgTabItem(dlg, nullptr, FALSE), GetDlgItem(dlg, 21));
    EXPECT_EQ(GetNextDlgTabItem(dlg, GetDlgItem(dlg, 21), TRUE), GetDlgItem(dlg, IDCANCEL));
    EnableWindow(GetDlgItem(dlg, IDCANCEL), FALSE);
    host.PressKey(VK_ESCAPE);
    Run();
    EXPECT_TRUE(commands.empty());
}

TEST_F(DialogKeys, CloseMeansCancel) {
    SendMessageA(dlg, WM_CLOSE, 0, 0);
    win::PumpPending();
    EXPECT_EQ(commands, (std::vector<int>{IDCANCEL}));
    EXPECT_TRUE(IsWindow(dlg));  // closing is the dialog procedure's business
}

INT_PTR EndAtOnce(HWND dlg, UINT msg, WPARAM, LPARAM) {
    if (msg == WM_INITDIALOG) {
        EndDialog(dlg, 42);
        return TRUE;
    }
    return FALSE;
}

TEST_F(DialogTest, DialogEndedWhileInitialisingRunsNoLoop) {
    const win::DialogResource t = dialogtest::Template100();
    EXPECT_EQ(DialogBoxIndirectParamA(nullptr, &t, owner, EndAtOnce, 0), 42);
    EXPECT_EQ(step, 0u);  // the script was never asked for input
    EXPECT_TRUE(IsWindowEnabled(owner));
}

}  // namespace

namespace {

TEST_F(DialogKeys, ClickingAButtonOrAFieldMovesTheDefaultLook) {
    auto isDefault = [&](int id) {
        return (SendMessageA(GetDlgItem(dlg, id), WM_GETDLGCODE, 0, 0) & DLGC_DEFPUSHBUTTON) != 0;
    };
    auto press = [&](int id) {
        RECT r{};
        GetWindowRect(GetDlgItem(dlg, id), &r);
        RECT d{};
        GetWindowRect(dlg, &d);
        host.AdvanceTime(1000);
        host.Click((r.left + r.right) / 2 - d.left, (r.top + r.bottom) / 2 - d.top, host::MouseButton::Left,
                   win::SurfaceOf(dlg));
        Run();
    };
    press(22);
    EXPECT_TRUE(isDefault(22));
    EXPECT_FALSE(isDefault(IDOK));
    press(10);  // the edit field: the dialog's own default button gets the look back
    EXPECT_EQ(GetFocus(), GetDlgItem(dlg, 10));
    EXPECT_FALSE(isDefault(22));
    EXPECT_TRUE(isDefault(IDOK));
}

}  // namespace

namespace {

TEST_F(DialogTest, CheckBoxesThroughTheDialogHelpers) {
    win::DialogResource t = dialogtest::Template100();
    t.items[1].className = "BUTTON";
    t.items[1].id = 30;
    t.items[1].style = WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX;
    const HWND dlg = CreateDialogIndirectParamA(nullptr, &t, owner, EndOnCommand, 0);
    ASSERT_NE(dlg, nullptr);
    EXPECT_EQ(IsDlgButtonChecked(dlg, 30), 0u);
    ASSERT_TRUE(CheckDlgButton(dlg, 30, 1));
    EXPECT_EQ(IsDlgButtonChecked(dlg, 30), 1u);
    // A click on an automatic check box flips it.
    SendDlgItemMessageA(dlg, 30, BM_CLICK, 0, 0);
    EXPECT_EQ(IsDlgButtonChecked(dlg, 30), 0u);
    EXPECT_EQ(SendDlgItemMessageA(dlg, 4242, BM_GETCHECK, 0, 0), 0);
    const LONG units = GetDialogBaseUnits();
    EXPECT_GT(LOWORD(static_cast<DWORD>(units)), 3);
    EXPECT_GT(HIWORD(static_cast<DWORD>(units)), 8);
    DestroyWindow(dlg);
}

}  // namespace
