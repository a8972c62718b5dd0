// Dialogs from templates: layout in dialog units, focus and tab order, Enter and Escape,
// controls that want every key, failing custom controls, and the modal loop.
#include <algorithm>
#include <cstring>

#include "tests/platform/win/dialog_fixture.h"

using dialogtest::DialogTest;
using dialogtest::EndOnCommand;

namespace {

// Rounds to the nearest whole pixel, halves upwards, for values that are not negative: 186 units
// at a base width of 7 are 1302 / 4 = 325.5, and (1302 + 2) / 4 gives 326.
int Round(int value, int base, int divisor) { return (value * base + divisor / 2) / divisor; }

// The dialog font's base units, measured the way dialog units are defined: the average width
// of the letters of both alphabets, and the character height.
SIZE BaseUnits(HFONT font) {
    HDC dc = CreateCompatibleDC(nullptr);
    // The font belongs to the dialog, so it is only borrowed here: the old one is selected back
    // before the context is deleted, and the font itself is not.
    HGDIOBJ old = SelectObject(dc, font);
    SIZE extent{};
    GetTextExtentPoint32A(dc, "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz", 52, &extent);
    TEXTMETRICA tm{};
    GetTextMetricsA(dc, &tm);
    SelectObject(dc, old);
    DeleteDC(dc);
    // Dividing by 26 and then halving with 1 added rounds the average of the 52 letters: an extent
    // of 338 gives 13, then 14 / 2 = 7, for a true average of 6.5.
    return SIZE{(extent.cx / 26 + 1) / 2, tm.tmHeight};
}

// Template positions are relative to the dialog's client area, while GetWindowRect answers in
// screen coordinates, so both corners are converted.
RECT ChildRect(HWND dlg, HWND child) {
    RECT r{};
    GetWindowRect(child, &r);
    POINT tl{r.left, r.top}, br{r.right, r.bottom};
    ScreenToClient(dlg, &tl);
    ScreenToClient(dlg, &br);
    return RECT{tl.x, tl.y, br.x, br.y};
}

TEST_F(DialogTest, Template130IsLaidOutInDialogUnitsOfItsFont) {
    const win::DialogResource t = dialogtest::Template130();
    const HWND dlg = CreateDialogIndirectParamA(nullptr, &t, owner, EndOnCommand, 0);
    ASSERT_NE(dlg, nullptr);
    const HFONT font = reinterpret_cast<HFONT>(SendMessageA(dlg, WM_GETFONT, 0, 0));
    ASSERT_NE(font, nullptr);
    // The 8-point dialog face is a proportional one.
    LOGFONTA lf{};
    ASSERT_GT(GetObjectA(font, sizeof lf, &lf), 0);
    // The low two bits hold the pitch and the higher ones the font family, so the mask is needed
    // before comparing.
    EXPECT_NE(lf.lfPitchAndFamily & 3, FIXED_PITCH);
    const SIZE base = BaseUnits(font);
    EXPECT_GE(base.cx, 4);
    EXPECT_LE(base.cx, 9);
    EXPECT_EQ(base.cy, 13);

    RECT client{};
    GetClientRect(dlg, &client);
    // The template's size is that of the client area; caption and frame come on top of it, so the
    // window rectangle would not match.
    EXPECT_EQ(client.right, Round(186, base.cx, 4));
    EXPECT_EQ(client.bottom, Round(165, base.cy, 8));

    // The walk pairs children with template items by position, which holds because the controls
    // stand in the window order in the order of the template.
    HWND child = GetWindow(dlg, GW_CHILD);
    for (const win::DialogItemResource& item : t.items) {
        ASSERT_NE(child, nullptr);
        const RECT r = ChildRect(dlg, child);
        EXPECT_EQ(r.left, Round(item.x, base.cx, 4)) << item.text;
        EXPECT_EQ(r.top, Round(item.y, base.cy, 8)) << item.text;
        // The far edge is rounded as a whole, not the width added to a rounded left edge. For OK
        // with x 129, width 50 and a base width of 7, the edges are 226 and 313; a width rounded
        // by itself would be 88 and end at 314.
        EXPECT_EQ(r.right, Round(item.x + item.cx, base.cx, 4)) << item.text;
        EXPECT_EQ(r.bottom, Round(item.y + item.cy, base.cy, 8)) << item.text;
        // Every control got the dialog's font.
        EXPECT_EQ(SendMessageA(child, WM_GETFONT, 0, 0), reinterpret_cast<LRESULT>(font)) << item.text;
        child = GetWindow(child, GW_HWNDNEXT);
    }
    // Four by eight dialog units are exactly one base unit each way, so the mapping must give back
    // the measured base.
    RECT mapped{0, 0, 4, 8};
    ASSERT_TRUE(MapDialogRect(dlg, &mapped));
    EXPECT_EQ(mapped.right, base.cx);
    EXPECT_EQ(mapped.bottom, base.cy);
    DestroyWindow(dlg);
}

TEST_F(DialogTest, FocusStartsOnTheFirstTabStopAndTabFollowsTheTemplate) {
    const win::DialogResource t = dialogtest::Template130();
    const HWND dlg = CreateDialogIndirectParamA(nullptr, &t, owner, EndOnCommand, 0);
    ASSERT_NE(dlg, nullptr);
    ShowWindow(dlg, SW_SHOW);
    EXPECT_EQ(GetFocus(), GetDlgItem(dlg, IDOK));
    // Focus is on OK before the first Tab, so the list starts with Cancel. After 1001 it wraps
    // round to OK, passing over the labels, which have no WS_TABSTOP.
    const int forward[] = {IDCANCEL, 1000, 1001, IDOK, IDCANCEL};
    for (int id : forward) {
        host.PressKey(VK_TAB);
        MSG msg;
        // IsDialogMessageA sees each message first, since it turns Tab into a focus move. What it
        // has handled must not be dispatched a second time.
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
            if (!IsDialogMessageA(dlg, &msg)) DispatchMessageA(&msg);
        EXPECT_EQ(GetFocus(), GetDlgItem(dlg, id)) << "forward to " << id;
    }
    // Goes on from Cancel, where the forward pass ended: Shift+Tab reaches OK, then wraps to the
    // last field.
    const int backward[] = {IDOK, 1001, 1000};
    for (int id : backward) {
        host.PressKey(VK_TAB, 0, host::KeyModifiers{true, false, false});
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
            if (!IsDialogMessageA(dlg, &msg)) DispatchMessageA(&msg);
        EXPECT_EQ(GetFocus(), GetDlgItem(dlg, id)) << "back to " << id;
    }
    DestroyWindow(dlg);
}

TEST_F(DialogTest, EnterPressesTheDefaultButtonAndEscapeCancels) {
    const win::DialogResource t = dialogtest::Template130();
    struct Case {
        std::vector<int> keys;
        INT_PTR result;
    };
    const Case cases[] = {
        {{VK_RETURN}, IDOK},                   // focus on OK
        {{VK_TAB, VK_TAB, VK_RETURN}, IDOK},   // in an edit field: the default button
        {{VK_TAB, VK_RETURN}, IDCANCEL},       // a focused push button is the one Enter presses
        {{VK_ESCAPE}, IDCANCEL},
        {{VK_TAB, VK_TAB, VK_ESCAPE}, IDCANCEL},
    };
    for (const Case& c : cases) {
        // Both are reset for each case. With step left at 1, a new script of one step would look
        // finished, and the loop would end without its keys.
        script.clear();
        step = 0;
        ThenKeys(c.keys);
        EXPECT_EQ(DialogBoxIndirectParamA(nullptr, &t, owner, EndOnCommand, 0), c.result);
    }
}

TEST_F(DialogTest, NumberFieldRefusesLetters) {
    const win::DialogResource t = dialogtest::Template130();
    std::string typed;
    // Typing and reading are separate steps because the loop has to process the keys in between;
    // the second step runs once the queue is empty again.
    Then([&] {
        host.PressKey(VK_TAB);
        host.PressKey(VK_TAB);  // edit field 1000
        host.TypeText("1a2.b3");
    });
    Then([&] {
        typed = dialogtest::TextOf(GetDlgItem(GetActiveWindow(), 1000));
        host.PressKey(VK_ESCAPE);
    });
    EXPECT_EQ(DialogBoxIndirectParamA(nullptr, &t, owner, EndOnCommand, 0), IDCANCEL);
    // ES_NUMBER drops the letters and the point but keeps the digits around them, so "1a2.b3"
    // leaves "123".
    EXPECT_EQ(typed, "123");
}

// A control that asks for every key, and counts the tabs it gets.
int tabsReceived = 0;
LRESULT WantAllKeysProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    // This answer makes the dialog manager leave Tab and Enter alone, so they arrive here as
    // ordinary WM_KEYDOWN messages.
    if (msg == WM_GETDLGCODE) return DLGC_WANTALLKEYS;
    if (msg == WM_KEYDOWN && wParam == static_cast<WPARAM>(VK_TAB)) ++tabsReceived;
    if (msg == WM_LBUTTONDOWN) SetFocus(hwnd);
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

TEST_F(DialogTest, ControlWantingAllKeysGetsTabInsteadOfTheDialog) {
    WNDCLASSA wc{};
    wc.lpfnWndProc = WantAllKeysProc;
    wc.lpszClassName = "WantsAllKeys";
    ASSERT_NE(RegisterClassA(&wc), 0);
    win::DialogResource t = dialogtest::Template130();
    // Only the class changes. The item keeps its id and WS_TABSTOP, so it is still found as IDOK
    // and still takes the first focus.
    t.items[0].className = "WantsAllKeys";  // in place of OK: the first tab stop
    tabsReceived = 0;
    const HWND dlg = CreateDialogIndirectParamA(nullptr, &t, owner, EndOnCommand, 0);
    ASSERT_NE(dlg, nullptr);
    ShowWindow(dlg, SW_SHOW);
    const HWND wants = GetDlgItem(dlg, IDOK);
    ASSERT_EQ(GetFocus(), wants);
    host.PressKey(VK_TAB);
    host.PressKey(VK_RETURN);
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
        if (!IsDialogMessageA(dlg, &msg)) DispatchMessageA(&msg);
    EXPECT_EQ(tabsReceived, 1);
    EXPECT_EQ(GetFocus(), wants);
    EXPECT_TRUE(IsWindow(dlg));  // Enter went to the control as well, not to a button
    DestroyWindow(dlg);
}

LRESULT RefuseCreationProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    // Returning -1 from WM_CREATE makes the window's creation fail, so CreateWindowExA yields null
    // for this class.
    if (msg == WM_CREATE) return -1;
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

// Counts across dialogs, so a test sets it to 0 before it starts.
int initDialogs = 0;
INT_PTR CountInit(HWND, UINT msg, WPARAM, LPARAM) {
    if (msg == WM_INITDIALOG) ++initDialogs;
    return msg == WM_INITDIALOG ? TRUE : FALSE;
}

TEST_F(DialogTest, CustomControlWhoseCreationFailsMakesTheDialogFail) {
    WNDCLASSA wc{};
    wc.lpfnWndProc = RefuseCreationProc;
    wc.lpszClassName = "RefusesCreation";
    ASSERT_NE(RegisterClassA(&wc), 0);
    initDialogs = 0;
    // Seven ordinary controls come before the first custom one in the template, so the failure
    // strikes a dialog that is already partly built.
    const win::DialogResource failing = dialogtest::Template131("RefusesCreation");
    EXPECT_EQ(CreateDialogIndirectParamA(nullptr, &failing, owner, CountInit, 0), nullptr);
    // A modal call reports failure as -1, not as null, since 0 could be a result passed to
    // EndDialog.
    EXPECT_EQ(DialogBoxIndirectParamA(nullptr, &failing, owner, CountInit, 0), -1);
    const win::DialogResource unknown = dialogtest::Template131("NoSuchClass");
    EXPECT_EQ(CreateDialogIndirectParamA(nullptr, &unknown, owner, CountInit, 0), nullptr);
    // WM_INITDIALOG is sent after the controls exist, so a dialog that lacks one never gets that
    // far.
    EXPECT_EQ(initDialogs, 0);
    // Nothing of the abandoned dialogs stays behind, and the owner was never disabled.
    EXPECT_EQ(GetWindow(owner, GW_HWNDNEXT), nullptr);
    EXPECT_TRUE(IsWindowEnabled(owner));
    // The same template with a class that works is fine.
    const win::DialogResource working = dialogtest::Template131("STATIC");
    const HWND dlg = CreateDialogIndirectParamA(nullptr, &working, owner, CountInit, 0);
    EXPECT_NE(dlg, nullptr);
    EXPECT_EQ(initDialogs, 1);
    DestroyWindow(dlg);
}

TEST_F(DialogTest, OwnerIsDisabledWhileTheModalLoopRunsAndNestedLoopsWork) {
    const win::DialogResource t = dialogtest::Template100();
    bool ownerEnabledInside = true;
    bool outerEnabledInside = true;
    HWND outer = nullptr;
    INT_PTR innerResult = 0;
    // This step runs inside the outer dialog's loop. It queues a further step and then starts the
    // inner dialog, whose own loop picks that step up; queued after the inner call, it would come
    // too late to press Escape.
    Then([&] {
        outer = GetActiveWindow();
        ownerEnabledInside = IsWindowEnabled(owner) != FALSE;
        // A second modal dialog over the first one.
        Then([&] {
            outerEnabledInside = IsWindowEnabled(outer) != FALSE;
            host.PressKey(VK_ESCAPE);
        });
        innerResult = DialogBoxIndirectParamA(nullptr, &t, outer, EndOnCommand, 0);
        // Ending the inner dialog enables its own owner again, the outer dialog, while the window
        // below stays disabled until the outer one ends too.
        EXPECT_TRUE(IsWindowEnabled(outer));
        EXPECT_FALSE(IsWindowEnabled(owner));
        // Pressed after the inner loop has returned, so it goes to the outer dialog and gives
        // IDOK.
        host.PressKey(VK_RETURN);
    });
    EXPECT_EQ(DialogBoxIndirectParamA(nullptr, &t, owner, EndOnCommand, 0), IDOK);
    EXPECT_FALSE(ownerEnabledInside);
    EXPECT_FALSE(outerEnabledInside);
    EXPECT_EQ(innerResult, IDCANCEL);
    EXPECT_TRUE(IsWindowEnabled(owner));
    EXPECT_FALSE(IsWindow(outer));
}

TEST_F(DialogTest, DialogsFromTheResourceTableByName) {
    win::ResourceTable table;
    table.dialogs.push_back(dialogtest::Template100());
    // The table is registered by address and lives on this stack frame, so it is unregistered at
    // the end of the test.
    win::RegisterResources(&table);
    ThenKeys({VK_RETURN});
    EXPECT_EQ(DialogBoxParamA(nullptr, MAKEINTRESOURCEA(100), owner, EndOnCommand, 0), IDOK);
    // No dialog has the id 101, so no loop runs and no script step is needed.
    EXPECT_EQ(DialogBoxParamA(nullptr, MAKEINTRESOURCEA(101), owner, EndOnCommand, 0), -1);
    // A name of the form "#100" stands for the integer id 100, as MAKEINTRESOURCEA does.
    const HWND dlg = CreateDialogParamA(nullptr, "#100", owner, EndOnCommand, 0);
    EXPECT_NE(dlg, nullptr);
    DestroyWindow(dlg);
    win::RegisterResources(nullptr);
}

TEST_F(DialogTest, DialogAtTheTemplateOriginIsCentredOverItsOwner) {
    // Moving the owner off the desktop's origin separates centring over the owner from other
    // placements: its centre is now at 420, 290.
    MoveWindow(owner, 100, 50, 640, 480, TRUE);
    const win::DialogResource t = dialogtest::Template130();
    const HWND dlg = CreateDialogIndirectParamA(nullptr, &t, owner, EndOnCommand, 0);
    ASSERT_NE(dlg, nullptr);
    RECT o{}, d{};
    GetWindowRect(owner, &o);
    GetWindowRect(dlg, &d);
    // One pixel of tolerance allows for odd sizes, whose centre falls between two pixels.
    EXPECT_NEAR((d.left + d.right) / 2, (o.left + o.right) / 2, 1);
    EXPECT_NEAR((d.top + d.bottom) / 2, (o.top + o.bottom) / 2, 1);
    // Its caption is the template's, and it is owned by the owner's window.
    EXPECT_EQ(dialogtest::TextOf(dlg), "Set Highlighting Addresses");
    EXPECT_EQ(GetWindow(dlg, GW_OWNER), owner);
    DestroyWindow(dlg);
}

TEST_F(DialogTest, DialogItemIntegers) {
    win::DialogResource t = dialogtest::Template130();
    const HWND dlg = CreateDialogIndirectParamA(nullptr, &t, owner, EndOnCommand, 0);
    ASSERT_NE(dlg, nullptr);
    struct Case {
        const char* text;
        BOOL isSigned;
        BOOL ok;
        UINT value;
    };
    // The cases sit at the limits: 4294967295 is the largest unsigned value and one more
    // overflows, while 2147483648 is one too many for a signed read. Blanks around a number are
    // accepted, but trailing letters, an empty field, and a minus sign in an unsigned read are
    // failures that return 0.
    const Case cases[] = {
        {"123", FALSE, TRUE, 123},       {" 42 ", FALSE, TRUE, 42},
        {"", FALSE, FALSE, 0},           {"12a", FALSE, FALSE, 0},
        {"4294967295", FALSE, TRUE, 0xFFFFFFFFu}, {"4294967296", FALSE, FALSE, 0},
        {"-5", TRUE, TRUE, static_cast<UINT>(-5)}, {"-5", FALSE, FALSE, 0},
        {"2147483648", TRUE, FALSE, 0},
    };
    for (const Case& c : cases) {
        // ES_NUMBER filters typed characters, not text set by a call, so "12a" and "-5" do get
        // into the field.
        SetDlgItemTextA(dlg, 1000, c.text);
        // Starts as neither TRUE nor FALSE, so the comparison below fails if the call does not
        // write it.
        BOOL ok = -1;
        EXPECT_EQ(GetDlgItemInt(dlg, 1000, &ok, c.isSigned), c.value) << c.text;
        EXPECT_EQ(ok, c.ok) << c.text;
    }
    ASSERT_TRUE(SetDlgItemInt(dlg, 1001, 4294967295u, FALSE));
    char buffer[16];
    // The returned length leaves out the terminator: ten digits.
    EXPECT_EQ(GetDlgItemTextA(dlg, 1001, buffer, sizeof buffer), 10u);
    EXPECT_STREQ(buffer, "4294967295");
    EXPECT_EQ(GetDlgItemTextA(dlg, 4242, buffer, sizeof buffer), 0u);
    DestroyWindow(dlg);
}

// The first tab stop is found by the controls' own styles, so a dialog that is still hidden
// hands it to WM_INITDIALOG and focuses it with its text selected before it is shown; a
// control hidden or disabled by its own style is passed over.
struct InitSeen {
    // Both fields start with the value a test does not expect, so a WM_INITDIALOG that never comes
    // is noticed.
    HWND firstTab = nullptr;
    bool dialogVisible = true;
};

INT_PTR RecordInit(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_INITDIALOG) {
        // For WM_INITDIALOG, lParam is the last argument of the creating call, here the caller's
        // InitSeen, and wParam is the control about to get the focus. With other messages lParam
        // means something else, so the cast stays inside this branch.
        auto* seen = reinterpret_cast<InitSeen*>(lParam);
        seen->firstTab = reinterpret_cast<HWND>(wParam);
        seen->dialogVisible = IsWindowVisible(dlg) != FALSE;
        return TRUE;
    }
    return EndOnCommand(dlg, msg, wParam, lParam);
}

TEST_F(DialogTest, HiddenDialogFocusesItsFirstTabStopWithItsTextSelected) {
    struct Case {
        DWORD removed;  // taken from the first field's own style
        DWORD added;
        int firstTab;
    };
    // Untouched, the field itself comes first; made invisible or disabled, it is passed over for
    // OK, the item after it.
    const Case cases[] = {{0, 0, 1000}, {WS_VISIBLE, 0, IDOK}, {0, WS_DISABLED, IDOK}};
    for (const Case& c : cases) {
        win::DialogResource t = dialogtest::Template130();
        // The first number field first in the tab order, with text in it.
        std::rotate(t.items.begin(), t.items.begin() + 2, t.items.begin() + 3);
        // The rotation turns OK, Cancel, 1000 into 1000, OK, Cancel; this check catches a change
        // in the template's order.
        ASSERT_EQ(t.items.front().id, 1000);
        t.items.front().text = "1234";
        t.items.front().style = (t.items.front().style & ~c.removed) | c.added;
        InitSeen seen;
        const HWND dlg = CreateDialogIndirectParamA(nullptr, &t, owner, RecordInit, reinterpret_cast<LPARAM>(&seen));
        ASSERT_NE(dlg, nullptr);
        // Checked separately for the moment of WM_INITDIALOG and, below, after creation, since the
        // focus must be set without the dialog ever being shown.
        EXPECT_FALSE(seen.dialogVisible);
        EXPECT_FALSE(IsWindowVisible(dlg));
        EXPECT_EQ(seen.firstTab, GetDlgItem(dlg, c.firstTab)) << c.firstTab;
        EXPECT_EQ(GetFocus(), GetDlgItem(dlg, c.firstTab)) << c.firstTab;
        EXPECT_EQ(GetNextDlgTabItem(dlg, nullptr, FALSE), GetDlgItem(dlg, c.firstTab));
        if (c.firstTab == 1000) {
            // 99 matches neither expected end, so a message that writes nothing fails the test. A
            // full selection of "1234" runs from 0 to 4.
            DWORD start = 99, end = 99;
            SendDlgItemMessageA(dlg, 1000, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
            EXPECT_EQ(start, 0u);
            EXPECT_EQ(end, 4u);
        }
        DestroyWindow(dlg);
    }
}

// A modal dialog shows with the focus in its first field and the field's text selected, so
// that typing replaces it.
TEST_F(DialogTest, ModalDialogOpensWithItsFirstFieldSelected) {
    win::DialogResource t = dialogtest::Template130();
    std::rotate(t.items.begin(), t.items.begin() + 2, t.items.begin() + 3);
    t.items.front().text = "1234";
    HWND focus = nullptr;
    int focusId = 0;
    DWORD start = 99, end = 99;
    bool shown = false;
    // Everything is read while the dialog is up, because the windows are gone once the modal call
    // returns. That includes the control's id, which could not be asked for afterwards.
    Then([&] {
        focus = GetFocus();
        focusId = GetDlgCtrlID(focus);
        shown = IsWindowVisible(GetActiveWindow()) != FALSE;
        SendMessageA(focus, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
        host.PressKey(VK_ESCAPE);
    });
    InitSeen seen;
    EXPECT_EQ(DialogBoxIndirectParamA(nullptr, &t, owner, RecordInit, reinterpret_cast<LPARAM>(&seen)), IDCANCEL);
    ASSERT_NE(seen.firstTab, nullptr);
    EXPECT_EQ(focusId, 1000);
    EXPECT_TRUE(shown);
    // The handle is only compared here, not used: its window has been destroyed by now.
    EXPECT_EQ(focus, seen.firstTab);
    EXPECT_EQ(start, 0u);
    EXPECT_EQ(end, 4u);
}

}  // namespace
