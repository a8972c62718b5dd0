// The "STATIC" class: text (left, centred, right, without word wrap; "&" prefixes unless
// SS_NOPREFIX), icons from the resources (SS_ICON), and a half-sunken border (SS_SUNKEN).
#include <cstdlib>

#include "platform/win/controls/control_classes.h"
#include "platform/win/gdi.h"
#include "platform/win/internal/extension.h"
#include "platform/win/message.h"
#include "platform/win/metrics.h"
#include "platform/win/resource.h"
#include "platform/win/window.h"

namespace win::controls {
namespace {

// Shows either a text or an icon, chosen by the type bits of the window style, which are read
// again at each use. StaticProc keeps the font and icon handles in the window's StaticData, while
// the text itself stays with the default window procedure. For an icon static the window text is
// instead the name of an icon resource, looked up at creation and at each WM_SETTEXT. Messages
// that change what is seen invalidate the window, and Paint then draws it whole.
struct StaticData {
    HFONT font = nullptr;
    HICON icon = nullptr;
};

DWORD StyleOf(HWND hwnd) { return static_cast<DWORD>(GetWindowLongA(hwnd, GWL_STYLE)); }

HICON IconFromName(LPCSTR name) {
    if (name == nullptr) return nullptr;
    UINT id = 0;
    // An integer resource is a number in a pointer's place and cannot be read as a string, so
    // IS_INTRESOURCE must be tested before name[0]. Names that begin with '#' take the same path
    // to a numeric id.
    if (IS_INTRESOURCE(name) || name[0] == '#') {
        if (!win::ResourceIdFromName(name, id)) return nullptr;
        return LoadIconA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(static_cast<WORD>(id)));
    }
    return LoadIconA(GetModuleHandleA(nullptr), name);
}

// An icon static takes the size of the icon, as a template gives it only a place.
void FitToIcon(HWND hwnd) {
    RECT r{};
    GetClientRect(hwnd, &r);
    const int w = GetSystemMetrics(SM_CXICON);
    const int h = GetSystemMetrics(SM_CYICON);
    // A client rectangle starts at 0, 0, so right and bottom are its width and height. A window
    // that already fits is left alone.
    if (r.right != w || r.bottom != h)
        SetWindowPos(hwnd, nullptr, 0, 0, w, h, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

UINT TextFormat(DWORD style) {
    UINT format = DT_EXPANDTABS;
    switch (style & SS_TYPEMASK) {
    case SS_CENTER: format |= DT_CENTER | DT_WORDBREAK; break;
    case SS_RIGHT: format |= DT_RIGHT | DT_WORDBREAK; break;
    case SS_LEFTNOWORDWRAP: format |= DT_LEFT; break;
    // Plain left-aligned text comes here, and so does any type without its own case.
    default: format |= DT_LEFT | DT_WORDBREAK; break;
    }
    if (style & SS_NOPREFIX) format |= DT_NOPREFIX;
    return format;
}

void Paint(HWND hwnd, HDC dc, const StaticData& d) {
    const DWORD style = StyleOf(hwnd);
    RECT rc{};
    GetClientRect(hwnd, &rc);
    FillRect(dc, &rc, ControlBrush(hwnd, dc, WM_CTLCOLORSTATIC, COLOR_BTNFACE));
    // BF_ADJUST shrinks rc to the inside of the border, so the icon or text drawn next does not
    // cover it.
    if (style & SS_SUNKEN) DrawEdge(dc, &rc, BDR_SUNKENOUTER, BF_RECT | BF_ADJUST);
    if ((style & SS_TYPEMASK) == SS_ICON) {
        if (d.icon) DrawIcon(dc, rc.left, rc.top, d.icon);
        return;
    }
    const std::string text = WindowText(hwnd);
    if (text.empty()) return;
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(IsWindowEnabled(hwnd) ? COLOR_WINDOWTEXT : COLOR_GRAYTEXT));
    HGDIOBJ oldFont = d.font ? SelectObject(dc, d.font) : nullptr;
    DrawTextA(dc, text.c_str(), static_cast<int>(text.size()), &rc, TextFormat(style));
    if (oldFont) SelectObject(dc, oldFont);
}

LRESULT StaticProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    StaticData* d = win::internal::WindowData<StaticData>(hwnd);
    // Messages that arrive while the window has no data get the default handling, so the cases
    // below can use d freely.
    if (d == nullptr) return DefWindowProcA(hwnd, msg, wParam, lParam);
    switch (msg) {
    case WM_CREATE: {
        const auto* cs = reinterpret_cast<const CREATESTRUCTA*>(lParam);
        if ((StyleOf(hwnd) & SS_TYPEMASK) == SS_ICON) {
            d->icon = IconFromName(cs ? cs->lpszName : nullptr);
            FitToIcon(hwnd);
        }
        return 0;
    }
    case WM_GETDLGCODE:
        return DLGC_STATIC;
    case WM_NCHITTEST:
        return HTTRANSPARENT;  // clicks go to the window below
    case WM_SETFONT:
        // Only the handle is kept and nothing here deletes it, so the font must outlive its use by
        // this window.
        d->font = reinterpret_cast<HFONT>(wParam);
        if (lParam) InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
    case WM_GETFONT:
        return reinterpret_cast<LRESULT>(d->font);
    case WM_SETTEXT: {
        const LRESULT r = DefWindowProcA(hwnd, msg, wParam, lParam);
        if ((StyleOf(hwnd) & SS_TYPEMASK) == SS_ICON) {
            // Looked up again because the default handling ran in between, and d may no longer be
            // valid after it.
            d = win::internal::WindowData<StaticData>(hwnd);
            if (d) d->icon = IconFromName(reinterpret_cast<LPCSTR>(lParam));
        }
        InvalidateRect(hwnd, nullptr, TRUE);
        return r;
    }
    case STM_SETICON: {
        // The previous icon is returned and not destroyed, which leaves it to the sender.
        const HICON old = d->icon;
        d->icon = reinterpret_cast<HICON>(wParam);
        InvalidateRect(hwnd, nullptr, TRUE);
        return reinterpret_cast<LRESULT>(old);
    }
    case STM_GETICON:
        return reinterpret_cast<LRESULT>(d->icon);
    case WM_ENABLE:
        // The text colour depends on the enabled state.
        InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
    case WM_ERASEBKGND:
        // Reports the background as erased, as Paint fills it; erasing here too would only
        // flicker.
        return 1;
    case WM_PAINT:
        return HandlePaint(hwnd, [&](HDC dc) { Paint(hwnd, dc, *d); });
    default:
        return DefWindowProcA(hwnd, msg, wParam, lParam);
    }
}

}  // namespace

void RegisterStaticClass() {
    // The two redraw styles repaint the whole window when its size changes, which centred,
    // right-aligned and wrapped text needs.
    RegisterControlClass("STATIC", StaticProc, CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW, IDC_ARROW);
}

}  // namespace win::controls
