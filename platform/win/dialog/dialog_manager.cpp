// The dialog manager's keyboard interface: Tab and Shift+Tab through the tab stops, arrow
// keys within a group, Enter for the default button, Escape for Cancel, and mnemonics; each
// offered to the focused control first through WM_GETDLGCODE.
#include <cctype>
#include <string>
#include <vector>

#include "platform/win/controls/control_classes.h"
#include "platform/win/dialog.h"
#include "platform/win/dialog/dialog_state.h"
#include "platform/win/input.h"
#include "platform/win/message.h"
#include "platform/win/window.h"

namespace win::dialog {
namespace {

std::vector<HWND> Controls(HWND dlg) {
    std::vector<HWND> list;
    for (HWND child = GetWindow(dlg, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        list.push_back(child);
    return list;
}

DWORD StyleOf(HWND hwnd) { return static_cast<DWORD>(GetWindowLongA(hwnd, GWL_STYLE)); }

// A control the keyboard can reach by its own state: visible and enabled by its own style,
// whatever its dialog's state, so that the first tab stop is found (and focused) while a
// dialog is still hidden during its creation.
bool Reachable(HWND hwnd) { return (StyleOf(hwnd) & (WS_VISIBLE | WS_DISABLED)) == WS_VISIBLE; }

int IndexOf(const std::vector<HWND>& list, HWND hwnd) {
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i] == hwnd) return static_cast<int>(i);
    return -1;
}

// The direct child of the dialog that holds hwnd.
HWND DirectChild(HWND dlg, HWND hwnd) {
    while (hwnd && GetParent(hwnd) != dlg) hwnd = GetParent(hwnd);
    return hwnd;
}

// A control whose text has the mnemonic: a button is pressed, a static label hands the focus
// to the next tab stop after it, anything else takes the focus.
bool ActivateMnemonic(HWND dlg, char ch) {
    const char wanted = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    if (wanted == 0) return false;
    const std::vector<HWND> list = Controls(dlg);
    for (std::size_t i = 0; i < list.size(); ++i) {
        const HWND ctl = list[i];
        if (!Reachable(ctl)) continue;
        const LRESULT code = SendMessageA(ctl, WM_GETDLGCODE, 0, 0);
        if (code & DLGC_STATIC) {
            if (StyleOf(ctl) & SS_NOPREFIX) continue;
            if (win::controls::MnemonicOf(win::controls::WindowText(ctl)) != wanted) continue;
            for (std::size_t j = i + 1; j < list.size(); ++j) {
                if ((StyleOf(list[j]) & WS_TABSTOP) && Reachable(list[j])) {
                    FocusControl(dlg, list[j], true);
                    return true;
                }
            }
            return true;
        }
        if (code & (DLGC_WANTCHARS | DLGC_HASSETSEL)) continue;  // edit fields show no mnemonics
        if (win::controls::MnemonicOf(win::controls::WindowText(ctl)) != wanted) continue;
        FocusControl(dlg, ctl, true);
        if (code & (DLGC_BUTTON | DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) SendMessageA(ctl, BM_CLICK, 0, 0);
        return true;
    }
    return false;
}

void PressButton(HWND dlg, int id, HWND button) {
    if (button && !IsWindowEnabled(button)) {
        MessageBeep(0);
        return;
    }
    SendMessageA(dlg, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(id), BN_CLICKED), reinterpret_cast<LPARAM>(button));
}

}  // namespace
}  // namespace win::dialog

using namespace win::dialog;

HWND GetNextDlgTabItem(HWND dlg, HWND control, BOOL previous) {
    const std::vector<HWND> list = Controls(dlg);
    if (list.empty()) return nullptr;
    const int n = static_cast<int>(list.size());
    int start = IndexOf(list, DirectChild(dlg, control));
    if (start < 0) start = previous ? 0 : n - 1;  // so that the first step lands on an end
    for (int step = 1; step <= n; ++step) {
        const int i = ((start + (previous ? -step : step)) % n + n) % n;
        if ((StyleOf(list[static_cast<std::size_t>(i)]) & WS_TABSTOP) && Reachable(list[static_cast<std::size_t>(i)]))
            return list[static_cast<std::size_t>(i)];
    }
    return control;
}

HWND GetNextDlgGroupItem(HWND dlg, HWND control, BOOL previous) {
    const std::vector<HWND> list = Controls(dlg);
    const int n = static_cast<int>(list.size());
    const int at = IndexOf(list, DirectChild(dlg, control));
    if (at < 0) return nullptr;
    // The group runs from the nearest WS_GROUP control at or before `at` up to the next one.
    int first = at;
    while (first > 0 && !(StyleOf(list[static_cast<std::size_t>(first)]) & WS_GROUP)) --first;
    int last = at;
    while (last + 1 < n && !(StyleOf(list[static_cast<std::size_t>(last + 1)]) & WS_GROUP)) ++last;
    const int size = last - first + 1;
    for (int step = 1; step < size; ++step) {
        const int offset = ((at - first) + (previous ? -step : step)) % size;
        const HWND h = list[static_cast<std::size_t>(first + (offset + size) % size)];
        if (Reachable(h)) return h;
    }
    return list[static_cast<std::size_t>(at)];
}

BOOL IsDialogMessageA(HWND dlg, LPMSG msg) {
    if (dlg == nullptr || msg == nullptr || !IsWindow(dlg)) return FALSE;
    if (msg->hwnd != dlg && !IsChild(dlg, msg->hwnd)) return FALSE;

    const HWND target = msg->hwnd;
    switch (msg->message) {
    case WM_KEYDOWN: {
        const LRESULT code = SendMessageA(target, WM_GETDLGCODE, msg->wParam, reinterpret_cast<LPARAM>(msg));
        if (code & DLGC_WANTALLKEYS) break;
        switch (static_cast<int>(msg->wParam)) {
        case VK_TAB: {
            if (code & DLGC_WANTTAB) break;
            const HWND focus = GetFocus();
            const HWND next = GetNextDlgTabItem(dlg, IsChild(dlg, focus) ? focus : nullptr,
                                                GetKeyState(VK_SHIFT) < 0 ? TRUE : FALSE);
            if (next) FocusControl(dlg, next, true);
            return TRUE;
        }
        case VK_LEFT:
        case VK_UP:
        case VK_RIGHT:
        case VK_DOWN: {
            if (code & DLGC_WANTARROWS) break;
            const HWND focus = GetFocus();
            if (!IsChild(dlg, focus)) return TRUE;
            const bool back = msg->wParam == static_cast<WPARAM>(VK_LEFT) || msg->wParam == static_cast<WPARAM>(VK_UP);
            const HWND next = GetNextDlgGroupItem(dlg, focus, back ? TRUE : FALSE);
            if (next && next != focus) FocusControl(dlg, next, false);
            return TRUE;
        }
        case VK_RETURN: {
            const HWND focus = GetFocus();
            if (IsChild(dlg, focus) && (code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) && focus == target) {
                PressButton(dlg, GetDlgCtrlID(focus), focus);
                return TRUE;
            }
            const LRESULT def = SendMessageA(dlg, DM_GETDEFID, 0, 0);
            const int id = HIWORD(static_cast<std::uintptr_t>(def)) == DC_HASDEFID ? LOWORD(static_cast<std::uintptr_t>(def)) : IDOK;
            PressButton(dlg, id, GetDlgItem(dlg, id));
            return TRUE;
        }
        case VK_ESCAPE:
            PressButton(dlg, IDCANCEL, GetDlgItem(dlg, IDCANCEL));
            return TRUE;
        default:
            break;
        }
        break;
    }
    case WM_CHAR: {
        const LRESULT code = SendMessageA(target, WM_GETDLGCODE, msg->wParam, reinterpret_cast<LPARAM>(msg));
        if (code & (DLGC_WANTCHARS | DLGC_WANTALLKEYS)) break;
        if (ActivateMnemonic(dlg, static_cast<char>(msg->wParam))) return TRUE;
        break;
    }
    case WM_SYSCHAR:
        if (ActivateMnemonic(dlg, static_cast<char>(msg->wParam))) return TRUE;
        break;
    default:
        break;
    }
    TranslateMessage(msg);
    DispatchMessageA(msg);
    return TRUE;
}
