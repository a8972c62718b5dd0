// The "BUTTON" class: push buttons and default push buttons (and plain check boxes), pressed
// with the mouse or the Space bar, telling the parent with BN_CLICKED.
#include "platform/win/controls/control_classes.h"
#include "platform/win/dialog/dialog_state.h"
#include "platform/win/gdi.h"
#include "platform/win/input.h"
#include "platform/win/internal/extension.h"
#include "platform/win/message.h"
#include "platform/win/metrics.h"
#include "platform/win/window.h"

namespace win::controls {
namespace {

// Turns mouse, Space bar and BM_ messages into a pressed look and a BN_CLICKED for the parent.
// ButtonProc fetches the window's ButtonData, changes it and invalidates the window; the later
// WM_PAINT draws from that data through PaintPush or PaintCheck. A press sets the pushed look, and
// a release clears it before Click toggles an automatic check box and notifies the parent. The
// kind of button is read from the window style each time it is needed, so BM_SETSTYLE can change
// it at run time.
constexpr LRESULT BST_PUSHED = 0x0004;
constexpr LRESULT BST_FOCUS = 0x0008;

// The look and the mouse gesture are kept apart: dragging off the button clears pushed while
// tracking stays set, so moving back over it presses it again.
struct ButtonData {
    HFONT font = nullptr;
    bool pushed = false;     // drawn pressed
    bool tracking = false;   // the mouse button went down on it
    // Set by the Space press and required by its release, so a Space pressed in another window and
    // released here does not click.
    bool spaceDown = false;
    bool focused = false;
    // BM_SETCHECK stores its wParam here as it is; BM_GETSTATE ors the value into its result.
    UINT check = 0;
};

// The bits under BS_TYPEMASK hold one number for the kind, not separate flags, so they are
// compared with == and not tested bit by bit.
DWORD TypeOf(HWND hwnd) { return static_cast<DWORD>(GetWindowLongA(hwnd, GWL_STYLE)) & BS_TYPEMASK; }
bool IsPush(DWORD type) { return type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON; }
bool IsCheck(DWORD type) { return type == BS_CHECKBOX || type == BS_AUTOCHECKBOX; }

// Repainted with the next paint pass, after its parent's, which may draw over it.
void Redraw(HWND hwnd) { InvalidateRect(hwnd, nullptr, FALSE); }

void SetPushed(HWND hwnd, ButtonData& d, bool pushed) {
    // An unchanged state returns early, so mouse moves during a press repaint only when the
    // pointer crosses the edge.
    if (d.pushed == pushed) return;
    d.pushed = pushed;
    Redraw(hwnd);
}

void Click(HWND hwnd, ButtonData& d) {
    // Only the automatic kind toggles itself; a BS_CHECKBOX keeps its mark until someone sends
    // BM_SETCHECK. The toggle comes before the notification, so a parent that asks for the check
    // state in its handler gets the new one.
    if (TypeOf(hwnd) == BS_AUTOCHECKBOX) {
        d.check = d.check ? 0 : 1;
        Redraw(hwnd);
    }
    // Kept last because the parent's handler runs inside this call, and d is not touched after it.
    NotifyParent(hwnd, BN_CLICKED);
}

void PaintPush(HWND hwnd, HDC dc, const ButtonData& d, RECT rc) {
    const bool isDefault = TypeOf(hwnd) == BS_DEFPUSHBUTTON;
    FillRect(dc, &rc, GetSysColorBrush(COLOR_BTNFACE));
    if (isDefault) {
        // The default button carries a black frame around its raised edge.
        FrameRect(dc, &rc, GetSysColorBrush(COLOR_WINDOWFRAME));
        // Shrinks the working copy so that edge, text and focus rectangle fall inside the frame:
        // 0,0,75,23 becomes 1,1,74,22.
        InflateRect(&rc, -1, -1);
    }
    if (d.pushed) {
        FrameRect(dc, &rc, GetSysColorBrush(COLOR_BTNSHADOW));
    } else {
        RECT edge = rc;
        DrawFrameControl(dc, &edge, DFC_BUTTON, DFCS_BUTTONPUSH);
    }
    const std::string text = WindowText(hwnd);
    RECT textRect = rc;
    // The label moves one pixel right and down with the pressed face.
    if (d.pushed) OffsetRect(&textRect, 1, 1);
    SetBkMode(dc, TRANSPARENT);
    HGDIOBJ oldFont = d.font ? SelectObject(dc, d.font) : nullptr;
    const UINT format = DT_CENTER | DT_VCENTER | DT_SINGLELINE;
    if (!IsWindowEnabled(hwnd)) {
        // Disabled text is drawn twice, first in the highlight colour one pixel right and down,
        // then in the shadow colour on top, which makes it look engraved. The order matters, as
        // the second pass must cover the first.
        RECT shifted = textRect;
        OffsetRect(&shifted, 1, 1);
        SetTextColor(dc, GetSysColor(COLOR_BTNHIGHLIGHT));
        DrawTextA(dc, text.c_str(), static_cast<int>(text.size()), &shifted, format);
        SetTextColor(dc, GetSysColor(COLOR_BTNSHADOW));
    } else {
        SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
    }
    DrawTextA(dc, text.c_str(), static_cast<int>(text.size()), &textRect, format);
    if (d.focused) {
        RECT focus = rc;
        InflateRect(&focus, -3, -3);
        DrawFocusRect(dc, &focus);
    }
    // Puts the earlier font back so the control's font does not stay selected in the device
    // context.
    if (oldFont) SelectObject(dc, oldFont);
}

void PaintCheck(HWND hwnd, HDC dc, const ButtonData& d, RECT rc) {
    FillRect(dc, &rc, ControlBrush(hwnd, dc, WM_CTLCOLORBTN, COLOR_BTNFACE));
    const int box = 13;
    // Centres the 13-pixel box vertically: in a client area 20 high the top is (20 - 13) / 2 = 3
    // and the bottom 16.
    RECT b{rc.left, rc.top + (rc.bottom - rc.top - box) / 2, rc.left + box, 0};
    b.bottom = b.top + box;
    FillRect(dc, &b, GetSysColorBrush(d.pushed ? COLOR_BTNFACE : COLOR_WINDOW));
    RECT edge = b;
    DrawEdge(dc, &edge, EDGE_SUNKEN, BF_RECT);
    if (d.check) {
        // A check mark of 7 by 7 pixels inside the box.
        static constexpr int TOP[7] = {2, 3, 4, 3, 2, 1, 0};
        for (int i = 0; i < 7; ++i) {
            // Each stroke is one pixel wide and three high. Relative to the box, i = 0 covers rows
            // 5 to 7, i = 2 the lowest rows 7 to 9, and i = 6 the highest rows 3 to 5.
            const RECT stroke{b.left + 3 + i, b.top + 3 + TOP[i], b.left + 4 + i, b.top + 6 + TOP[i]};
            FillRect(dc, &stroke, GetSysColorBrush(COLOR_WINDOWTEXT));
        }
    }
    const std::string text = WindowText(hwnd);
    RECT t{b.right + 4, rc.top, rc.right, rc.bottom};
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(IsWindowEnabled(hwnd) ? COLOR_BTNTEXT : COLOR_GRAYTEXT));
    HGDIOBJ oldFont = d.font ? SelectObject(dc, d.font) : nullptr;
    DrawTextA(dc, text.c_str(), static_cast<int>(text.size()), &t, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
    if (d.focused) {
        // DT_CALCRECT measures without drawing, so the focus rectangle can hug the label with one
        // pixel to spare. For text 16 high in a client area of 20, it runs from 0 + 2 - 1 = 1 to 1
        // + 16 + 2 = 19.
        RECT calc{0, 0, 0, 0};
        DrawTextA(dc, text.c_str(), static_cast<int>(text.size()), &calc, DT_SINGLELINE | DT_CALCRECT);
        RECT focus{t.left - 1, t.top + (t.bottom - t.top - calc.bottom) / 2 - 1, 0, 0};
        focus.right = focus.left + calc.right + 2;
        focus.bottom = focus.top + calc.bottom + 2;
        DrawFocusRect(dc, &focus);
    }
    if (oldFont) SelectObject(dc, oldFont);
}

bool InsideClient(HWND hwnd, LPARAM lParam) {
    RECT rc{};
    GetClientRect(hwnd, &rc);
    // The coordinates are signed: with the mouse captured, a pointer left of or above the button
    // gives negative values.
    const POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    return PtInRect(&rc, p) != FALSE;
}

LRESULT ButtonProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    ButtonData* d = win::internal::WindowData<ButtonData>(hwnd);
    if (d == nullptr) return DefWindowProcA(hwnd, msg, wParam, lParam);
    switch (msg) {
    case WM_GETDLGCODE: {
        const DWORD type = TypeOf(hwnd);
        if (type == BS_DEFPUSHBUTTON) return DLGC_BUTTON | DLGC_DEFPUSHBUTTON;
        if (type == BS_PUSHBUTTON) return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
        return DLGC_BUTTON;
    }
    case WM_SETFONT:
        d->font = reinterpret_cast<HFONT>(wParam);
        if (lParam) Redraw(hwnd);
        return 0;
    case WM_GETFONT:
        return reinterpret_cast<LRESULT>(d->font);
    case WM_SETTEXT: {
        const LRESULT r = DefWindowProcA(hwnd, msg, wParam, lParam);
        Redraw(hwnd);
        return r;
    }
    case BM_SETSTYLE: {
        const DWORD style = static_cast<DWORD>(GetWindowLongA(hwnd, GWL_STYLE));
        // Replaces the type bits alone and keeps the rest of the style, such as WS_VISIBLE and
        // WS_DISABLED.
        SetWindowLongA(hwnd, GWL_STYLE, static_cast<LONG>((style & ~BS_TYPEMASK) | (static_cast<DWORD>(wParam) & BS_TYPEMASK)));
        if (lParam) Redraw(hwnd);
        return 0;
    }
    case BM_GETSTATE:
        return (d->pushed ? BST_PUSHED : 0) | (d->focused ? BST_FOCUS : 0) | static_cast<LRESULT>(d->check);
    case BM_SETSTATE:
        SetPushed(hwnd, *d, wParam != 0);
        return 0;
    case BM_GETCHECK:
        return static_cast<LRESULT>(d->check);
    case BM_SETCHECK:
        if (IsCheck(TypeOf(hwnd))) {
            d->check = static_cast<UINT>(wParam);
            Redraw(hwnd);
        }
        return 0;
    case BM_CLICK:
        if (IsWindowEnabled(hwnd)) Click(hwnd, *d);
        return 0;
    case WM_LBUTTONDOWN:
    // The class has CS_DBLCLKS, so the second press of a quick pair arrives as a double click;
    // without this case fast clicking would lose it.
    case WM_LBUTTONDBLCLK:
        SetFocus(hwnd);
        // The capture brings the moves and the release here even when the pointer has left the
        // button.
        SetCapture(hwnd);
        d->tracking = true;
        SetPushed(hwnd, *d, true);
        return 0;
    case WM_MOUSEMOVE:
        if (d->tracking) SetPushed(hwnd, *d, InsideClient(hwnd, lParam));
        return 0;
    case WM_LBUTTONUP: {
        if (!d->tracking) return 0;
        // Cleared before ReleaseCapture, which sends WM_CAPTURECHANGED; that handler then sees no
        // press left to cancel.
        d->tracking = false;
        const bool inside = InsideClient(hwnd, lParam);
        SetPushed(hwnd, *d, false);
        if (GetCapture() == hwnd) ReleaseCapture();
        // Only a release over the button counts as a click.
        if (inside) Click(hwnd, *win::internal::WindowData<ButtonData>(hwnd));
        return 0;
    }
    case WM_CAPTURECHANGED:
        // Losing the capture in mid-press cancels it without a click.
        if (d->tracking) {
            d->tracking = false;
            SetPushed(hwnd, *d, false);
        }
        return 0;
    case WM_KEYDOWN:
        // Bit 30 is set when the key was already down, so auto-repeat does not start another
        // press.
        if (wParam == static_cast<WPARAM>(VK_SPACE) && !(lParam & (1 << 30))) {
            d->spaceDown = true;
            SetPushed(hwnd, *d, true);
            return 0;
        }
        return DefWindowProcA(hwnd, msg, wParam, lParam);
    case WM_KEYUP:
        if (wParam == static_cast<WPARAM>(VK_SPACE) && d->spaceDown) {
            d->spaceDown = false;
            SetPushed(hwnd, *d, false);
            Click(hwnd, *d);
            return 0;
        }
        return DefWindowProcA(hwnd, msg, wParam, lParam);
    case WM_SETFOCUS:
        d->focused = true;
        Redraw(hwnd);
        if (const HWND dialog = win::dialog::OwningDialog(GetParent(hwnd))) win::dialog::UpdateDefaultLook(dialog, hwnd);
        return 0;
    case WM_KILLFOCUS:
        d->focused = false;
        // Losing the focus cancels a Space press, so its later release does not click.
        d->spaceDown = false;
        d->pushed = false;
        Redraw(hwnd);
        return 0;
    case WM_ENABLE:
        Redraw(hwnd);
        return 0;
    case WM_ERASEBKGND:
        // Claims the background as erased; the paint code fills the whole client area, and erasing
        // first would only flicker.
        return 1;
    case WM_PAINT:
        return HandlePaint(hwnd, [&](HDC dc) {
            RECT rc{};
            GetClientRect(hwnd, &rc);
            const DWORD type = TypeOf(hwnd);
            if (IsPush(type)) PaintPush(hwnd, dc, *d, rc);
            else if (IsCheck(type)) PaintCheck(hwnd, dc, *d, rc);
            else FillRect(dc, &rc, GetSysColorBrush(COLOR_BTNFACE));
        });
    default:
        return DefWindowProcA(hwnd, msg, wParam, lParam);
    }
}

}  // namespace

void RegisterButtonClass() {
    RegisterControlClass("BUTTON", ButtonProc, CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW, IDC_ARROW);
}

}  // namespace win::controls
