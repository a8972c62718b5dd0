// Dialogs from templates: the window, its font and its controls, WM_INITDIALOG and the
// focus rule, and the modal loop.
#include <algorithm>
#include <cstring>

#include "platform/win/controls.h"
#include "platform/win/dialog.h"
#include "platform/win/dialog/dialog_state.h"
#include "platform/win/gdi.h"
#include "platform/win/input.h"
#include "platform/win/message.h"
#include "platform/win/metrics.h"
#include "platform/win/resource.h"
#include "platform/win/window.h"

namespace win::dialog {
namespace {

// The font a template asks for with DS_SETFONT; the caller owns it.
HFONT CreateTemplateFont(const DialogResource& t) {
    LOGFONTA lf{};
    lf.lfHeight = -MulDivRound(t.pointSize, 96, 72);
    lf.lfWeight = FW_NORMAL;
    lf.lfCharSet = DEFAULT_CHARSET;
    lf.lfPitchAndFamily = VARIABLE_PITCH | FF_SWISS;
    std::strncpy(lf.lfFaceName, t.faceName.c_str(), LF_FACESIZE - 1);
    return CreateFontIndirectA(&lf);
}

// Where the dialog window goes: its template position relative to the owner's client area,
// or centred over the owner (or the screen) when the template asks for it or gives (0, 0);
// always kept on the screen.
RECT PlaceDialog(const DialogResource& t, const BaseUnits& units, HWND parent, DWORD style) {
    const RECT dlu{t.x, t.y, t.x + t.cx, t.y + t.cy};
    const RECT client = DialogUnitsToPixels(dlu, units);
    RECT frame{0, 0, client.right - client.left, client.bottom - client.top};
    AdjustWindowRectEx(&frame, style, FALSE, t.exStyle);
    const int w = frame.right - frame.left;
    const int h = frame.bottom - frame.top;
    if (style & WS_CHILD) return RECT{client.left, client.top, client.left + w, client.top + h};

    int x = client.left + frame.left;
    int y = client.top + frame.top;
    const HWND owner = parent ? GetAncestorTopLevel(parent) : nullptr;
    const int screenW = GetSystemMetrics(SM_CXSCREEN);
    const int screenH = GetSystemMetrics(SM_CYSCREEN);
    if ((t.style & DS_CENTER) || (t.x == 0 && t.y == 0)) {
        RECT around{0, 0, screenW, screenH};
        if (owner && IsWindowVisible(owner)) GetWindowRect(owner, &around);
        x = around.left + ((around.right - around.left) - w) / 2;
        y = around.top + ((around.bottom - around.top) - h) / 2;
    } else if (parent && !(t.style & DS_ABSALIGN)) {
        POINT p{client.left, client.top};
        ClientToScreen(parent, &p);
        x = p.x + frame.left;
        y = p.y + frame.top;
    }
    if (screenW > 0 && screenH > 0) {
        x = std::max(0, std::min(x, screenW - w));
        y = std::max(0, std::min(y, screenH - h));
    }
    return RECT{x, y, x + w, y + h};
}

// The state a new dialog window takes on at its first message.
DialogState* pendingState = nullptr;

}  // namespace

DialogState* TakePendingDialogState() {
    DialogState* s = pendingState;
    pendingState = nullptr;
    return s;
}

HWND CreateFromTemplate(HINSTANCE instance, const DialogResource& t, HWND parent, DLGPROC proc,
                        LPARAM initParam, bool modal) {
    EnsureDialogClass();
    EnsureStandardControls();

    DialogState initial;
    initial.proc = proc;
    initial.initParam = initParam;
    initial.modal = modal;
    if (t.style & DS_SETFONT) {
        initial.font = CreateTemplateFont(t);
        initial.ownsFont = initial.font != nullptr;
    }
    if (initial.font == nullptr) initial.font = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
    initial.units = BaseUnitsOfFont(initial.font);

    DWORD style = t.style & ~WS_VISIBLE;
    // A dialog without a parent is a top-level popup.
    if (!(style & WS_CHILD)) style |= WS_POPUP;
    const RECT place = PlaceDialog(t, initial.units, parent, style);
    const HWND owner = (style & WS_CHILD) ? parent : (parent ? GetAncestorTopLevel(parent) : nullptr);

    pendingState = &initial;
    const HWND dlg = CreateWindowExA(t.exStyle | WS_EX_CONTROLPARENT, DIALOG_CLASS, t.caption.c_str(), style,
                                     place.left, place.top, place.right - place.left,
                                     place.bottom - place.top, owner, nullptr, instance, nullptr);
    if (pendingState == &initial) pendingState = nullptr;
    if (dlg == nullptr) {
        if (initial.ownsFont) DeleteObject(initial.font);
        return nullptr;
    }
    DialogState* state = FindDialog(dlg);
    if (state == nullptr) {
        // The window never reached the dialog procedure (its class was replaced).
        if (initial.ownsFont) DeleteObject(initial.font);
        DestroyWindow(dlg);
        return nullptr;
    }
    const HFONT font = state->font;
    if (t.style & DS_SETFONT) SendMessageA(dlg, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);

    bool defaultFound = false;
    for (const DialogItemResource& item : t.items) {
        const RECT r = DialogUnitsToPixels(RECT{item.x, item.y, item.x + item.cx, item.y + item.cy}, state->units);
        // The three-dimensional look: a bordered control is drawn with a sunken client edge.
        DWORD style = (item.style | WS_CHILD) & ~WS_POPUP;
        DWORD exStyle = item.exStyle;
        if (style & WS_BORDER) {
            style &= ~WS_BORDER;
            exStyle |= WS_EX_CLIENTEDGE;
        }
        const HWND ctl = CreateWindowExA(exStyle, item.className.c_str(), item.text.c_str(), style, r.left, r.top, r.right - r.left,
                                         r.bottom - r.top, dlg,
                                         reinterpret_cast<HMENU>(static_cast<std::intptr_t>(item.id)), instance,
                                         nullptr);
        if (ctl == nullptr || !IsWindow(dlg)) {
            // A control that cannot be made leaves no half-built dialog behind.
            if (IsWindow(dlg)) DestroyWindow(dlg);
            return nullptr;
        }
        // Only a template that names a font hands it to its controls.
        if (t.style & DS_SETFONT) SendMessageA(ctl, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
        if (!defaultFound && (SendMessageA(ctl, WM_GETDLGCODE, 0, 0) & DLGC_DEFPUSHBUTTON)) {
            state = FindDialog(dlg);
            if (state) state->defaultId = item.id;
            defaultFound = true;
        }
    }

    const HWND firstTab = GetNextDlgTabItem(dlg, nullptr, FALSE);
    const LRESULT focusDefault =
        SendMessageA(dlg, WM_INITDIALOG, reinterpret_cast<WPARAM>(firstTab), initParam);
    if (!IsWindow(dlg)) return nullptr;
    if (focusDefault && firstTab && IsWindow(firstTab)) FocusControl(dlg, firstTab, true);
    if ((t.style & WS_VISIBLE) && !modal) ShowWindow(dlg, SW_SHOWNORMAL);
    return dlg;
}

INT_PTR RunModal(HWND dlg, HWND parent) {
    const HWND owner = parent ? GetAncestorTopLevel(parent) : nullptr;
    // The owner is disabled only if it was enabled: a nested dialog's owner is the outer
    // dialog, and the outermost caller's window is enabled again only by the loop that
    // disabled it.
    const bool disabledOwner = owner && IsWindowEnabled(owner);
    if (disabledOwner) EnableWindow(owner, FALSE);

    DialogState* state = FindDialog(dlg);
    if (state && !state->ended) {
        ShowWindow(dlg, SW_SHOWNORMAL);
        state = FindDialog(dlg);
        if (state && state->lastFocus && IsWindow(state->lastFocus) && GetFocus() != state->lastFocus)
            SetFocus(state->lastFocus);
    }
    MSG msg{};
    bool quit = false;
    for (;;) {
        state = FindDialog(dlg);
        if (state == nullptr || state->ended) break;
        if (!GetMessageA(&msg, nullptr, 0, 0)) {
            quit = true;
            break;
        }
        if (!IsDialogMessageA(dlg, &msg)) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
    }
    state = FindDialog(dlg);
    const INT_PTR result = (state && state->ended) ? state->result : -1;
    if (disabledOwner && IsWindow(owner)) EnableWindow(owner, TRUE);
    if (IsWindow(dlg)) DestroyWindow(dlg);
    if (disabledOwner && IsWindow(owner)) SetActiveWindow(owner);
    // The quit request belongs to the outer loop.
    if (quit) PostQuitMessage(static_cast<int>(msg.wParam));
    return result;
}

}  // namespace win::dialog

namespace {

const win::DialogResource* TemplateByName(LPCSTR name) {
    UINT id = 0;
    return win::ResourceIdFromName(name, id) ? win::FindDialogResource(id) : nullptr;
}

}  // namespace

HWND CreateDialogIndirectParamA(HINSTANCE instance, const void* dialogTemplate, HWND parent, DLGPROC proc,
                                LPARAM initParam) {
    if (dialogTemplate == nullptr) return nullptr;
    return win::dialog::CreateFromTemplate(instance, *static_cast<const win::DialogResource*>(dialogTemplate),
                                           parent, proc, initParam, false);
}

HWND CreateDialogParamA(HINSTANCE instance, LPCSTR templateName, HWND parent, DLGPROC proc, LPARAM initParam) {
    const win::DialogResource* t = TemplateByName(templateName);
    return t ? win::dialog::CreateFromTemplate(instance, *t, parent, proc, initParam, false) : nullptr;
}

INT_PTR DialogBoxIndirectParamA(HINSTANCE instance, const void* dialogTemplate, HWND parent, DLGPROC proc,
                                LPARAM initParam) {
    if (dialogTemplate == nullptr) return -1;
    const HWND dlg = win::dialog::CreateFromTemplate(
        instance, *static_cast<const win::DialogResource*>(dialogTemplate), parent, proc, initParam, true);
    return dlg ? win::dialog::RunModal(dlg, parent) : -1;
}

INT_PTR DialogBoxParamA(HINSTANCE instance, LPCSTR templateName, HWND parent, DLGPROC proc, LPARAM initParam) {
    const win::DialogResource* t = TemplateByName(templateName);
    return t ? DialogBoxIndirectParamA(instance, t, parent, proc, initParam) : -1;
}

BOOL EndDialog(HWND dialog, INT_PTR result) {
    win::dialog::DialogState* state = win::dialog::FindDialog(dialog);
    if (state == nullptr) return FALSE;
    state->ended = true;
    state->result = result;
    if (state->modal) ShowWindow(dialog, SW_HIDE);
    return TRUE;
}
