// MessageBoxA: a small modal dialog of the dialog manager with an icon, the text and a row of
// buttons; Enter presses the default button, Escape cancels (or closes a box that has only
// OK), and the buttons' mnemonics work.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "platform/win/dialog.h"
#include "platform/win/dialog/dialog_state.h"
#include "platform/win/gdi.h"
#include "platform/win/internal/extension.h"
#include "platform/win/message.h"
#include "platform/win/metrics.h"
#include "platform/win/resource.h"
#include "platform/win/window.h"

namespace win::dialog {
namespace {

// Builds a message box as an in-memory dialog template and runs it modally. MessageBoxA measures
// the text in pixels, lays out icon, text and buttons, converts the positions to dialog units and
// passes a BoxData to BoxProc, which keeps a copy in the window and ends the dialog with the id of
// the chosen button. The icon is a small window class of its own, painted with GDI calls, that
// reads which picture to draw from its window style. ButtonsFor serves both the layout and the
// command handling, so the two agree on which ids exist.
constexpr const char* ICON_CLASS = "#MessageBoxIcon";
constexpr int ICON_SIZE = 32;
constexpr int MARGIN = 11;         // pixels around the content
constexpr int BUTTON_GAP = 6;      // pixels between buttons
constexpr int MAX_TEXT_WIDTH = 420;
constexpr int ID_ICON = 20;
constexpr int ID_TEXT = 0xFFFF;

struct BoxButton {
    int id;
    const char* text;
};

// The order is the left-to-right order on screen and also the index that the default-button flags
// select. An unknown type falls back to a single OK, so the list is never empty and callers may
// index it.
std::vector<BoxButton> ButtonsFor(UINT type) {
    switch (type & MB_TYPEMASK) {
    case MB_OKCANCEL: return {{IDOK, "OK"}, {IDCANCEL, "Cancel"}};
    case MB_ABORTRETRYIGNORE: return {{IDABORT, "&Abort"}, {IDRETRY, "&Retry"}, {IDIGNORE, "&Ignore"}};
    case MB_YESNOCANCEL: return {{IDYES, "&Yes"}, {IDNO, "&No"}, {IDCANCEL, "Cancel"}};
    case MB_YESNO: return {{IDYES, "&Yes"}, {IDNO, "&No"}};
    case MB_RETRYCANCEL: return {{IDRETRY, "&Retry"}, {IDCANCEL, "Cancel"}};
    default: return {{IDOK, "OK"}};
    }
}

// Passed by pointer through the dialog's init parameter and copied into the window's own data,
// where later messages find it.
struct BoxData {
    UINT type = 0;
    int defaultId = IDOK;
};

// ---- The icon -----------------------------------------------------------------------------

void Span(HDC dc, int x0, int x1, int y, COLORREF c) {
    // Fills one row; x1 is exclusive, as in any GDI rectangle.
    HBRUSH b = CreateSolidBrush(c);
    const RECT r{x0, y, x1, y + 1};
    FillRect(dc, &r, b);
    DeleteObject(b);
}

void Disc(HDC dc, int cx, int cy, double radius, COLORREF c) {
    for (int y = static_cast<int>(cy - radius); y <= static_cast<int>(cy + radius); ++y) {
        // Rows are sampled at their centre. With cy 16 and radius 15, row 1 has dy -14.5 and half
        // 4, so it covers x 12 to 19; row 31 has dy 15.5 and is skipped.
        const double dy = y + 0.5 - cy;
        if (std::fabs(dy) > radius) continue;
        const int half = static_cast<int>(std::sqrt(radius * radius - dy * dy) + 0.5);
        Span(dc, cx - half, cx + half, y, c);
    }
}

void Glyph(HDC dc, const char* text, COLORREF c, RECT r) {
    // The previous font is selected back before returning, so the caller's context keeps its own.
    HGDIOBJ old = SelectObject(dc, GetStockObject(SYSTEM_FONT));
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, c);
    DrawTextA(dc, text, -1, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    SelectObject(dc, old);
}

void PaintIcon(HDC dc, UINT icon) {
    const RECT all{0, 0, ICON_SIZE, ICON_SIZE};
    FillRect(dc, &all, GetSysColorBrush(COLOR_BTNFACE));
    switch (icon) {
    case MB_ICONHAND: {
        // A black disc under a slightly smaller coloured one leaves a thin black outline.
        Disc(dc, 16, 16, 15, RGB(0, 0, 0));
        Disc(dc, 16, 16, 14, RGB(255, 0, 0));
        // A white cross of two thick diagonals.
        for (int i = 0; i < 13; ++i) {
            const RECT a{9 + i, 9 + i, 12 + i, 11 + i};
            const RECT b{20 - i, 9 + i, 23 - i, 11 + i};
            FillRect(dc, &a, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
            FillRect(dc, &b, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
        }
        break;
    }
    case MB_ICONEXCLAMATION: {
        for (int y = 2; y < 30; ++y) {
            // The triangle widens by one pixel on each side every two rows: half is 1 at row 2 and
            // 14 at row 29. The yellow span is inset by two pixels on each side, and the first and
            // last two rows or so stay black as the border.
            const int half = (y - 2) / 2 + 1;
            Span(dc, 16 - half - 1, 16 + half + 1, y, RGB(0, 0, 0));
            if (y > 3 && y < 29) Span(dc, 16 - half + 1, 16 + half - 1, y, RGB(255, 255, 0));
        }
        Glyph(dc, "!", RGB(0, 0, 0), RECT{0, 8, 32, 30});
        break;
    }
    default: {
        Disc(dc, 16, 16, 15, RGB(0, 0, 0));
        Disc(dc, 16, 16, 14, RGB(255, 255, 255));
        Glyph(dc, icon == MB_ICONQUESTION ? "?" : "i", RGB(0, 0, 255), RECT{0, 0, 32, 32});
        break;
    }
    }
}

LRESULT IconProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_PAINT) {
        PAINTSTRUCT ps{};
        HDC dc = BeginPaint(hwnd, &ps);
        // The MB_ICON bits were put into the window style when the template was built, so the
        // control needs no data of its own.
        if (dc) PaintIcon(dc, static_cast<UINT>(GetWindowLongA(hwnd, GWL_STYLE)) & 0xF0);
        EndPaint(hwnd, &ps);
        return 0;
    }
    // Reports the background as erased because PaintIcon fills the whole icon square itself;
    // erasing first would only flicker.
    if (msg == WM_ERASEBKGND) return 1;
    // Marks the icon as static, so the keyboard code does not treat it as something to press.
    if (msg == WM_GETDLGCODE) return DLGC_STATIC;
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

void EnsureIconClass() {
    WNDCLASSA existing{};
    if (GetClassInfoA(nullptr, ICON_CLASS, &existing)) return;
    WNDCLASSA wc{};
    wc.lpfnWndProc = IconProc;
    wc.lpszClassName = ICON_CLASS;
    RegisterClassA(&wc);
}

// ---- The box ------------------------------------------------------------------------------

INT_PTR BoxProc(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_INITDIALOG: {
        BoxData* data = win::internal::WindowData<BoxData>(dlg);
        // lParam points at a local variable of MessageBoxA, so the contents are copied into the
        // window instead of keeping the pointer.
        if (data) *data = *reinterpret_cast<const BoxData*>(lParam);
        const int id = data ? data->defaultId : IDOK;
        // The default id is set before the focus moves, since FocusControl works out the button
        // looks from it.
        SendMessageA(dlg, DM_SETDEFID, static_cast<WPARAM>(id), 0);
        if (const HWND button = GetDlgItem(dlg, id)) FocusControl(dlg, button, false);
        // FALSE tells the dialog manager that the focus has already been set here.
        return FALSE;
    }
    case WM_COMMAND: {
        const int id = LOWORD(wParam);
        const BoxData* data = win::internal::WindowData<BoxData>(dlg);
        const UINT type = data ? data->type : MB_OK;
        const std::vector<BoxButton> buttons = ButtonsFor(type);
        // Escape and the close box send IDCANCEL even when there is no such button. A Yes/No box
        // therefore ignores them and stays open until one of its buttons is chosen.
        const bool known = std::any_of(buttons.begin(), buttons.end(), [id](const BoxButton& b) { return b.id == id; });
        if (known) {
            EndDialog(dlg, id);
        } else if (id == IDCANCEL && (type & MB_TYPEMASK) == MB_OK) {
            EndDialog(dlg, IDOK);  // a box with only OK closes with OK
        }
        return TRUE;
    }
    default:
        return FALSE;
    }
}

// Rounds up, so that converting back never yields fewer pixels than asked for. With a base width
// of 6, 11 pixels become (44 + 5) / 6 = 8 units, which is 12 pixels again.
short ToDluX(int px, const BaseUnits& u) { return static_cast<short>((px * 4 + u.x - 1) / u.x); }
short ToDluY(int px, const BaseUnits& u) { return static_cast<short>((px * 8 + u.y - 1) / u.y); }

}  // namespace
}  // namespace win::dialog

int MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type) {
    using namespace win::dialog;
    EnsureIconClass();
    const std::string message = text ? text : "";
    const std::vector<BoxButton> buttons = ButtonsFor(type);

    win::DialogResource t;
    t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT | DS_CENTER;
    t.caption = caption ? caption : "Error";
    t.pointSize = 8;
    t.faceName = "MS Sans Serif";

    // Measure in pixels with the font the dialog will have.
    LOGFONTA lf{};
    // A negative height asks for character height rather than cell height. 8 points at 96 dots per
    // inch give 768 / 72, rounded to 11, so lfHeight is -11.
    lf.lfHeight = -MulDivRound(t.pointSize, 96, 72);
    lf.lfWeight = FW_NORMAL;
    // The structure starts zeroed and the last byte is not written, so the name stays terminated
    // even if it is cut.
    std::strncpy(lf.lfFaceName, t.faceName.c_str(), LF_FACESIZE - 1);
    HFONT font = CreateFontIndirectA(&lf);
    const BaseUnits units = BaseUnitsOfFont(font);
    RECT textRect{0, 0, MAX_TEXT_WIDTH, 0};
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, font);
    // DT_CALCRECT draws nothing: it wraps the text at the rectangle's width and stores the size
    // needed. DT_NOPREFIX matches the SS_NOPREFIX of the text control, so ampersands are measured
    // as they will be shown.
    DrawTextA(dc, message.c_str(), static_cast<int>(message.size()), &textRect,
              DT_CALCRECT | DT_WORDBREAK | DT_EXPANDTABS | DT_NOPREFIX);
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(font);

    const UINT icon = type & MB_ICONMASK;
    const int textLeft = icon ? MARGIN + ICON_SIZE + MARGIN : MARGIN + 4;
    const int textW = std::max(1, static_cast<int>(textRect.right));
    const int textH = std::max(units.y, static_cast<int>(textRect.bottom));
    int textTop = MARGIN;
    // Text shorter than the icon is centred beside it: a 13 pixel line starts at 11 + (32 - 13) /
    // 2 = 20.
    if (icon && textH < ICON_SIZE) textTop = MARGIN + (ICON_SIZE - textH) / 2;
    const int contentBottom = std::max(textTop + textH, icon ? MARGIN + ICON_SIZE : 0);

    const int buttonW = MulDivRound(50, units.x, 4);
    const int buttonH = MulDivRound(14, units.y, 8);
    // Gaps lie between buttons, one fewer than there are buttons: two of 75 pixels need 150 + 6 =
    // 156.
    const int rowW = static_cast<int>(buttons.size()) * buttonW + (static_cast<int>(buttons.size()) - 1) * BUTTON_GAP;
    // The widest of the text row, the button row and a 160 pixel minimum decides the width.
    const int clientW = std::max({textLeft + textW + MARGIN, rowW + 2 * MARGIN, 160});
    const int buttonTop = contentBottom + MARGIN + 4;
    const int clientH = buttonTop + buttonH + MARGIN;
    t.cx = ToDluX(clientW, units);
    t.cy = ToDluY(clientH, units);

    // The flag bits shifted down give a zero-based index, limited to the last button: asking for
    // the third button of an OK/Cancel box selects Cancel.
    const int defIndex = std::min<int>(static_cast<int>((type & MB_DEFMASK) >> 8), static_cast<int>(buttons.size()) - 1);
    int x = (clientW - rowW) / 2;
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        win::DialogItemResource b;
        b.className = "BUTTON";
        // The ids and labels come from the same list that BoxProc checks commands against.
        b.text = buttons[i].text;
        b.id = buttons[i].id;
        b.x = ToDluX(x, units);
        b.y = ToDluY(buttonTop, units);
        b.cx = 50;
        b.cy = 14;
        // WS_GROUP on the first button starts the group that the arrow keys move through.
        b.style = WS_CHILD | WS_VISIBLE | WS_TABSTOP | (static_cast<int>(i) == defIndex ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON) |
                  (i == 0 ? WS_GROUP : 0);
        t.items.push_back(b);
        x += buttonW + BUTTON_GAP;
    }
    if (icon) {
        win::DialogItemResource i;
        i.className = ICON_CLASS;
        i.id = ID_ICON;
        i.x = ToDluX(MARGIN, units);
        i.y = ToDluY(MARGIN, units);
        i.cx = ToDluX(ICON_SIZE, units);
        i.cy = ToDluY(ICON_SIZE, units);
        // The icon flag travels in the style's low bits, where IconProc reads it back.
        i.style = WS_CHILD | WS_VISIBLE | icon;
        t.items.push_back(i);
    }
    win::DialogItemResource s;
    s.className = "STATIC";
    s.text = message;
    s.id = ID_TEXT;
    s.x = ToDluX(textLeft, units);
    s.y = ToDluY(textTop, units);
    // One spare unit keeps the control slightly wider than the measured text, so the last word of
    // a line does not wrap differently.
    s.cx = static_cast<short>(ToDluX(textW, units) + 1);
    s.cy = ToDluY(textH, units);
    s.style = WS_CHILD | WS_VISIBLE | SS_LEFT | SS_NOPREFIX | WS_GROUP;
    t.items.push_back(s);

    BoxData data;
    data.type = type;
    data.defaultId = buttons[static_cast<std::size_t>(defIndex)].id;
    // The call returns after the box has ended, so the local template and data outlive their use.
    const INT_PTR result = DialogBoxIndirectParamA(nullptr, &t, owner, BoxProc, reinterpret_cast<LPARAM>(&data));
    // A negative result means the dialog could not be run; callers see it as 0, which is not the
    // id of any button.
    return result < 0 ? 0 : static_cast<int>(result);
}
