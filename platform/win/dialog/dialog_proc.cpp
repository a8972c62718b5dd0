// The dialog window class and the default dialog procedure.
#include <memory>

#include "platform/win/dialog.h"
#include "platform/win/dialog/dialog_state.h"
#include "platform/win/gdi.h"
#include "platform/win/internal/extension.h"
#include "platform/win/input.h"
#include "platform/win/message.h"
#include "platform/win/metrics.h"
#include "platform/win/window.h"

namespace win::dialog {
namespace {

// The window data slot; empty for windows that are not dialogs.
struct DialogSlot {
    // Owned by the window's slot. Pointers handed out by FindDialog and AttachDialog are borrowed
    // and die when the state is reset or replaced.
    std::unique_ptr<DialogState> state;
};

// Adds nothing of its own, so a window of this class and a window procedure that calls DefDlgProcA
// itself get the same handling.
LRESULT DialogClassProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    return DefDlgProcA(hwnd, msg, wParam, lParam);
}

// Messages whose answer the dialog procedure returns directly instead of through
// DWLP_MSGRESULT.
bool ReturnsDirectly(UINT msg) {
    // For these the procedure's return value is itself the answer, such as the brush for a
    // WM_CTLCOLOR message, so DefDlgProcA must not replace it with msgResult.
    return msg == WM_INITDIALOG || msg == WM_CTLCOLOREDIT || msg == WM_CTLCOLORDLG ||
           msg == WM_CTLCOLORBTN || msg == WM_CTLCOLORSTATIC;
}

// Moves the default look along with the id. The old button has to be looked up before defaultId is
// overwritten, and each button is restyled only if its WM_GETDLGCODE answer shows a push button in
// the opposite state, which leaves other control types alone.
void SetDefaultButton(HWND dlg, DialogState& state, int id) {
    const HWND oldButton = GetDlgItem(dlg, state.defaultId);
    state.defaultId = id;
    if (oldButton && (SendMessageA(oldButton, WM_GETDLGCODE, 0, 0) & DLGC_DEFPUSHBUTTON))
        SendMessageA(oldButton, BM_SETSTYLE, BS_PUSHBUTTON, TRUE);
    const HWND newButton = GetDlgItem(dlg, id);
    if (newButton && (SendMessageA(newButton, WM_GETDLGCODE, 0, 0) & DLGC_UNDEFPUSHBUTTON))
        SendMessageA(newButton, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
}

bool IsInside(HWND dlg, HWND hwnd) { return hwnd && (hwnd == dlg || IsChild(dlg, hwnd)); }

void RestoreFocus(HWND dlg, DialogState& state) {
    HWND target = state.lastFocus;
    // The remembered control may have been destroyed or moved to another parent since, so it is
    // checked before use. The fallback with a null start yields the first reachable tab stop.
    if (!target || !IsWindow(target) || !IsChild(dlg, target)) target = GetNextDlgTabItem(dlg, nullptr, FALSE);
    if (target) FocusControl(dlg, target, false);
}

}  // namespace

DialogState* FindDialog(HWND hwnd) {
    if (hwnd == nullptr) return nullptr;
    DialogSlot* slot = win::internal::WindowData<DialogSlot>(hwnd);
    return slot ? slot->state.get() : nullptr;
}

DialogState* AttachDialog(HWND hwnd) {
    DialogSlot* slot = win::internal::WindowData<DialogSlot>(hwnd);
    if (slot == nullptr) return nullptr;
    // Replaces and frees any state the window already had, so pointers obtained earlier must not
    // be used after this.
    slot->state = std::make_unique<DialogState>();
    return slot->state.get();
}

void DetachDialog(HWND hwnd) {
    if (DialogSlot* slot = win::internal::WindowData<DialogSlot>(hwnd)) slot->state.reset();
}

void EnsureDialogClass() {
    WNDCLASSA existing{};
    // Makes repeated calls harmless: the class is registered only when the lookup does not find
    // it.
    if (GetClassInfoA(nullptr, DIALOG_CLASS, &existing)) return;
    WNDCLASSA wc{};
    wc.style = CS_DBLCLKS | CS_SAVEBITS;
    wc.lpfnWndProc = DialogClassProc;
    wc.cbWndExtra = DLGWINDOWEXTRA;
    wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    wc.lpszClassName = DIALOG_CLASS;
    RegisterClassA(&wc);
}

HWND OwningDialog(HWND hwnd) {
    // The walk begins with hwnd itself, so a dialog is its own owner and a control inside a nested
    // dialog gets the inner one.
    for (HWND h = hwnd; h; h = GetParent(h))
        if (FindDialog(h)) return h;
    return nullptr;
}

void FocusControl(HWND dialog, HWND control, bool selectText) {
    if (control == nullptr) return;
    // The focus moves even when the window has no dialog state; the steps after the lookup are
    // bookkeeping for real dialogs. The state is fetched after SetFocus because focus handlers run
    // during that call and may change it.
    SetFocus(control);
    DialogState* state = FindDialog(dialog);
    if (state == nullptr) return;
    state->lastFocus = control;
    const LRESULT code = SendMessageA(control, WM_GETDLGCODE, 0, 0);
    if (selectText && (code & DLGC_HASSETSEL)) SendMessageA(control, EM_SETSEL, 0, -1);
    UpdateDefaultLook(dialog, control);
}

void UpdateDefaultLook(HWND dialog, HWND focus) {
    const DialogState* state = FindDialog(dialog);
    if (state == nullptr || focus == nullptr) return;
    // A focused push button is the one Enter presses, so it takes the default look; when
    // the focus is elsewhere the dialog's default button has it.
    const LRESULT code = SendMessageA(focus, WM_GETDLGCODE, 0, 0);
    const bool focusIsButton = (code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) != 0;
    // Copied before the loop so that nothing is read through state once messages are being sent to
    // the children.
    const int defaultId = state->defaultId;
    for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        const LRESULT c = SendMessageA(child, WM_GETDLGCODE, 0, 0);
        if (!(c & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON))) continue;
        // With the focus on Cancel and OK as the default id, Cancel gains the look and OK loses
        // it; when the focus goes to an edit field, the id decides again and OK gets it back.
        const bool shouldBeDefault = focusIsButton ? child == focus : GetDlgCtrlID(child) == defaultId;
        const bool isDefault = (c & DLGC_DEFPUSHBUTTON) != 0;
        // Buttons that already look right get no message, which spares them a redraw.
        if (shouldBeDefault != isDefault)
            SendMessageA(child, BM_SETSTYLE, shouldBeDefault ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON, TRUE);
    }
}

}  // namespace win::dialog

using win::dialog::DialogState;

LRESULT DefDlgProcA(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam) {
    DialogState* state = win::dialog::FindDialog(dlg);
    // A new dialog has no state until its first message, when it copies the pending one.
    // WM_NCDESTROY is left out because a window on its way out must not use up a state meant for a
    // dialog being created.
    if (state == nullptr && msg != WM_NCDESTROY) {
        if (DialogState* pending = win::dialog::TakePendingDialogState()) {
            state = win::dialog::AttachDialog(dlg);
            if (state) *state = *pending;
        }
    }
    if (state == nullptr) return DefWindowProcA(dlg, msg, wParam, lParam);

    if (state->proc) {
        // Reset before each call so that a handled message without a result of its own answers 0
        // rather than the value of an earlier message.
        state->msgResult = 0;
        const INT_PTR handled = state->proc(dlg, msg, wParam, lParam);
        // The procedure may have destroyed the dialog, which frees the state, so the old pointer
        // cannot be trusted. If the state is gone, msgResult went with it and the procedure's own
        // return value is used.
        state = win::dialog::FindDialog(dlg);
        if (handled) {
            if (win::dialog::ReturnsDirectly(msg) || state == nullptr) return handled;
            return state->msgResult;
        }
        if (state == nullptr) return DefWindowProcA(dlg, msg, wParam, lParam);
    }

    switch (msg) {
    case WM_INITDIALOG:
        return 0;
    case WM_ERASEBKGND: {
        RECT rc{};
        GetClientRect(dlg, &rc);
        FillRect(reinterpret_cast<HDC>(wParam), &rc, GetSysColorBrush(COLOR_BTNFACE));
        return 1;
    }
    case WM_SETFONT:
        state->font = reinterpret_cast<HFONT>(wParam);
        return 0;
    case WM_GETFONT:
        return reinterpret_cast<LRESULT>(state->font);
    case WM_CLOSE: {
        // Closing a dialog is pressing its Cancel button, unless that button is disabled.
        const HWND cancel = GetDlgItem(dlg, IDCANCEL);
        // A dialog without a Cancel button still gets the command, with a null control handle. It
        // is posted, so the procedure handles it after WM_CLOSE has returned.
        if (cancel == nullptr || IsWindowEnabled(cancel))
            PostMessageA(dlg, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), reinterpret_cast<LPARAM>(cancel));
        return 0;
    }
    case DM_GETDEFID:
        return MAKELRESULT(static_cast<WORD>(state->defaultId), static_cast<WORD>(DC_HASDEFID));
    case DM_SETDEFID:
        win::dialog::SetDefaultButton(dlg, *state, static_cast<int>(wParam));
        return TRUE;
    case WM_NEXTDLGCTL: {
        HWND target = nullptr;
        // A nonzero low word of lParam means wParam is the handle of the control to focus;
        // otherwise wParam is a direction, nonzero for the previous tab stop.
        if (LOWORD(static_cast<std::uintptr_t>(lParam))) target = reinterpret_cast<HWND>(wParam);
        else target = GetNextDlgTabItem(dlg, GetFocus(), wParam != 0 ? TRUE : FALSE);
        if (target) win::dialog::FocusControl(dlg, target, true);
        return 0;
    }
    case WM_SETFOCUS:
        win::dialog::RestoreFocus(dlg, *state);
        return 0;
    case WM_ACTIVATE:
        if (LOWORD(wParam) == WA_INACTIVE) {
            const HWND focus = GetFocus();
            // Remembered for RestoreFocus on the next activation. The dialog window itself is not
            // recorded, since the focus should return to a control.
            if (win::dialog::IsInside(dlg, focus) && focus != dlg) state->lastFocus = focus;
        } else {
            win::dialog::RestoreFocus(dlg, *state);
        }
        return 0;
    case WM_NCDESTROY: {
        // The font handle is read out first because DetachDialog frees the state that holds it. A
        // font the dialog does not own is left to its owner.
        const HFONT font = state->ownsFont ? state->font : nullptr;
        win::dialog::DetachDialog(dlg);
        if (font) DeleteObject(font);
        return DefWindowProcA(dlg, msg, wParam, lParam);
    }
    default:
        return DefWindowProcA(dlg, msg, wParam, lParam);
    }
}
