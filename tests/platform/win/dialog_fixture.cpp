/*
 * Builds dialog templates in memory and drives the dialogs made from them with scripted input. The
 * constructor opens an owner window on the fixture's desktop and installs an idle handler; a test
 * queues steps with Then or ThenKeys and starts a modal dialog. When the dialog's loop runs out of
 * messages, the handler runs the next step, whose key presses become the loop's next input, until
 * a button's command reaches EndOnCommand and ends the dialog. The steps share script and step, so
 * resetting one for a new run means resetting both.
 */
#include "tests/platform/win/dialog_fixture.h"

namespace dialogtest {
namespace {

// Position and size are dialog units, not pixels: x and cx count quarters of the font's base
// width, y and cy eighths of its height.
win::DialogItemResource Item(const char* cls, const char* text, int id, short x, short y, short cx, short cy,
                             DWORD style) {
    win::DialogItemResource item;
    item.className = cls;
    item.text = text;
    item.id = id;
    item.x = x;
    item.y = y;
    item.cx = cx;
    item.cy = cy;
    item.style = style;
    return item;
}

constexpr DWORD CHILD = WS_CHILD | WS_VISIBLE;
// DS_SETFONT makes pointSize and faceName count. WS_VISIBLE is left out, so a modeless dialog
// stays hidden until ShowWindow, which the test of hidden dialogs relies on.
constexpr DWORD DIALOG_STYLE = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT;

win::DialogResource Frame(UINT id, const char* caption, short cx, short cy) {
    win::DialogResource t;
    t.id = id;
    t.style = DIALOG_STYLE;
    t.cx = cx;
    t.cy = cy;
    t.caption = caption;
    t.pointSize = 8;
    t.faceName = "MS Sans Serif";
    return t;
}

}  // namespace

win::DialogResource Template130() {
    win::DialogResource t = Frame(130, "Set Highlighting Addresses", 186, 165);
    // The item order is the tab order, and tests pick items by index: 0 is OK, 2 is the first
    // number field.
    t.items = {
        Item("BUTTON", "OK", IDOK, 129, 144, 50, 14, CHILD | WS_TABSTOP | BS_DEFPUSHBUTTON),
        Item("BUTTON", "Cancel", IDCANCEL, 73, 144, 50, 14, CHILD | WS_TABSTOP),
        Item("EDIT", "", 1000, 83, 89, 96, 14, CHILD | WS_BORDER | WS_TABSTOP | ES_NUMBER | ES_AUTOHSCROLL),
        Item("EDIT", "", 1001, 83, 110, 96, 14, CHILD | WS_BORDER | WS_TABSTOP | ES_NUMBER | ES_AUTOHSCROLL),
        Item("STATIC", "Start Address", -1, 7, 92, 66, 8, CHILD | WS_GROUP),
        Item("STATIC", "End-Address", -1, 7, 113, 66, 8, CHILD | WS_GROUP),
        Item("STATIC",
             "Set the start  && end-address for the selection that should be highlighted...\n\ne.g.\nstart:12\n "
             "end:23\n\n -1 = 4294967295: turn off",
             -1, 7, 7, 172, 71, CHILD | WS_GROUP | SS_SUNKEN | SS_CENTER),
    };
    return t;
}

win::DialogResource Template131(const std::string& customClass) {
    win::DialogResource t = Frame(131, "Testdialog for Hex-Controls", 280, 273);
    const char* c = customClass.c_str();
    t.items = {
        Item("BUTTON", "OK", IDOK, 223, 252, 50, 14, CHILD | WS_TABSTOP | BS_DEFPUSHBUTTON),
        Item("BUTTON", "Cancel", IDCANCEL, 167, 252, 50, 14, CHILD | WS_TABSTOP),
        Item("STATIC",
             "You can use the control as singleline (windowstyle: ES_MULTILINE).\nJust place an edit control and "
             "connect it with the CCorvaneBase-Class (DDX) or place a customcontrol and set classname = "
             "CCorvaneBase_SC (don't use DDX then!)  Enjoy!",
             -1, 7, 7, 266, 54, CHILD | WS_GROUP | SS_SUNKEN | SS_CENTER),
        Item("EDIT", "", 1001, 108, 73, 133, 14, CHILD | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL),
        Item("STATIC", "Edit-Control", -1, 7, 76, 79, 8, CHILD | WS_GROUP),
        Item("STATIC", "Custom-Control", -1, 7, 147, 94, 8, CHILD | WS_GROUP | SS_LEFTNOWORDWRAP),
        Item("EDIT", "", 1003, 108, 92, 165, 40, CHILD | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL | ES_MULTILINE),
        Item(c, "HexSingleline2", 1002, 109, 144, 164, 14, CHILD | WS_BORDER | WS_TABSTOP),
        Item(c, "HexMultiline2", 1005, 109, 164, 164, 44, CHILD | WS_BORDER | WS_TABSTOP | ES_MULTILINE),
        Item("BUTTON", "...", 1004, 248, 73, 25, 14, CHILD | WS_TABSTOP),
        Item("BUTTON", "Highlight...", 1006, 109, 213, 164, 14, CHILD | WS_TABSTOP),
        Item("STATIC", "multiline:\n-show address\n-hide ascii\n-auto bytes/row", -1, 43, 98, 57, 34, CHILD | WS_GROUP),
        Item("STATIC", "multiline:\n-hide address\n-hide ascii\n-auto bytes/row", -1, 43, 173, 57, 34, CHILD | WS_GROUP),
    };
    return t;
}

win::DialogResource Template100() {
    win::DialogResource t = Frame(100, "About CorvaneCtrl", 235, 60);
    // There is no Cancel button, yet Escape still produces IDCANCEL, as the nested dialog test
    // expects.
    t.items = {
        Item("STATIC", "#128", -1, 11, 17, 21, 20, CHILD | SS_ICON),
        Item("STATIC", "CorvaneCtrl Version 1.1", -1, 40, 10, 119, 8, CHILD | WS_GROUP | SS_NOPREFIX),
        Item("BUTTON", "OK", IDOK, 178, 7, 50, 14, CHILD | WS_GROUP | WS_TABSTOP | BS_DEFPUSHBUTTON),
    };
    return t;
}

DialogTest::DialogTest() {
    WNDCLASSA wc{};
    wc.lpfnWndProc = DefWindowProcA;
    wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<std::uintptr_t>(COLOR_WINDOW + 1));
    wc.lpszClassName = "DialogTestOwner";
    RegisterClassA(&wc);
    owner = CreateWindowExA(0, "DialogTestOwner", "Owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 640, 480, nullptr,
                            nullptr, nullptr, nullptr);
    win::PumpPending();
    // The index moves on before the step runs, so a loop started inside a step gets the following
    // step, not the same one again.
    desktop.SetIdleHandler([this] {
        if (step >= script.size()) return false;
        script[step++]();
        return true;
    });
}

void DialogTest::ThenKeys(std::vector<int> keys) {
    // The keys are captured by value because the step runs after this call has returned. They go
    // in together as one step.
    Then([this, keys] {
        for (int k : keys) host.PressKey(k);
    });
}

// BN_CLICKED is 0, which is also the high word of the command Escape produces, so Escape ends the
// dialog with IDCANCEL. Edit notifications such as EN_CHANGE have another high word and fall
// through.
INT_PTR EndOnCommand(HWND dlg, UINT msg, WPARAM wParam, LPARAM) {
    if (msg == WM_INITDIALOG) return TRUE;
    if (msg == WM_COMMAND && HIWORD(wParam) == BN_CLICKED) {
        EndDialog(dlg, LOWORD(wParam));
        return TRUE;
    }
    return FALSE;
}

// Text beyond 511 characters is cut off, as the buffer keeps room for the terminator.
std::string TextOf(HWND hwnd) {
    char buffer[512] = {};
    GetWindowTextA(hwnd, buffer, sizeof buffer);
    return buffer;
}

}  // namespace dialogtest
