// The status bar class "msctls_statusbar32": a row of panes along the bottom of its parent,
// each with a text in a sunken border.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "platform/win/controls.h"
#include "platform/win/controls/control_classes.h"
#include "platform/win/gdi.h"
#include "platform/win/internal/extension.h"
#include "platform/win/message.h"
#include "platform/win/metrics.h"
#include "platform/win/window.h"

namespace win::controls {
namespace {

// Keeps a list of panes, lays them out from their right edges and draws them in a bar that fits
// itself to the bottom of its parent. StatusProc changes the StatusData of the window and
// invalidates it; Paint then takes each rectangle from PaneRect, which also answers SB_GETRECT, so
// both agree. A separate simple pane can stand in for the whole row without the row losing its
// texts. FitToParent runs at creation, on WM_SIZE and on a new minimum height, and guards against
// the WM_SIZE that its own move causes.
constexpr int BORDER_X = 0;    // left of the first pane
constexpr int BORDER_Y = 2;    // above and below the panes
constexpr int PANE_GAP = 2;    // between panes
constexpr int TEXT_INSET = 3;  // inside a pane, left of its text

struct Pane {
    // Client x of the right edge; a negative value extends the pane to the right edge of the bar.
    int right = -1;
    std::string text;
    WPARAM kind = 0;  // SBT_NOBORDERS, SBT_POPOUT or 0
};

struct StatusData {
    HFONT font = nullptr;
    // There is at least one pane from the start, and SB_SETPARTS refuses a count of 0, so panes[0]
    // can be used without a check.
    std::vector<Pane> panes = std::vector<Pane>(1);
    Pane simple;
    bool simpleMode = false;
    int minHeight = 0;
    bool sizing = false;
};

int LineHeight(HWND hwnd, HFONT font) {
    HDC dc = GetDC(hwnd);
    if (!dc) return 13;
    HGDIOBJ old = font ? SelectObject(dc, font) : nullptr;
    TEXTMETRICA tm{};
    // The same fallback height serves when no DC or no metrics can be had, so the bar never
    // collapses to nothing.
    const int h = GetTextMetricsA(dc, &tm) ? static_cast<int>(tm.tmHeight) : 13;
    if (old) SelectObject(dc, old);
    ReleaseDC(hwnd, dc);
    return h;
}

HFONT FontOf(const StatusData& d) { return d.font ? d.font : static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT)); }

int BarHeight(HWND hwnd, const StatusData& d) {
    // A line height of 13 gives 13 + 4 + 4 = 21 pixels, unless the minimum height is larger.
    return std::max(d.minHeight, LineHeight(hwnd, FontOf(d)) + 2 * BORDER_Y + 4);
}

RECT PaneRect(HWND hwnd, const StatusData& d, int index) {
    RECT rc{};
    GetClientRect(hwnd, &rc);
    // The simple pane takes the full width, and the index is not looked at.
    if (d.simpleMode) return RECT{rc.left + BORDER_X, rc.top + BORDER_Y, rc.right, rc.bottom - BORDER_Y + 1};
    int left = rc.left + BORDER_X;
    // Each pane starts a gap after the edge of the one before. In a bar 300 wide, edges 100, 200
    // and -1 give 0..100, 102..200 and 202..300.
    for (int i = 0; i < index; ++i) {
        const int r = d.panes[static_cast<std::size_t>(i)].right;
        left = (r < 0 ? static_cast<int>(rc.right) : r) + PANE_GAP;
    }
    const int r = d.panes[static_cast<std::size_t>(index)].right;
    const int right = r < 0 ? static_cast<int>(rc.right) : std::min(r, static_cast<int>(rc.right));
    // An edge left of the pane's start gives a pane of width 0, not a reversed rectangle.
    return RECT{left, rc.top + BORDER_Y, std::max(left, right), rc.bottom - BORDER_Y + 1};
}

// Lays the bar along the bottom of its parent, the whole width.
void FitToParent(HWND hwnd, StatusData& d) {
    const DWORD style = static_cast<DWORD>(GetWindowLongA(hwnd, GWL_STYLE));
    if (style & (CCS_NORESIZE | CCS_NOPARENTALIGN)) return;
    const HWND parent = GetParent(hwnd);
    // MoveWindow sends WM_SIZE before it returns, and that message calls this function again;
    // `sizing` ends the inner call at once.
    if (!parent || d.sizing) return;
    RECT pc{};
    GetClientRect(parent, &pc);
    const int h = BarHeight(hwnd, d);
    d.sizing = true;
    MoveWindow(hwnd, 0, pc.bottom - h, pc.right, h, TRUE);
    // The data is looked up again, as handlers that run during the move could destroy the window
    // and `d` with it.
    if (StatusData* again = win::internal::WindowData<StatusData>(hwnd)) again->sizing = false;
}

void DrawPane(HDC dc, const Pane& pane, RECT r) {
    if (!(pane.kind & SBT_NOBORDERS))
        DrawEdge(dc, &r, (pane.kind & SBT_POPOUT) ? BDR_RAISEDINNER : BDR_SUNKENOUTER, BF_RECT | BF_ADJUST);
    r.left += TEXT_INSET;
    r.right -= 1;
    // A tab centres the text after it; a second tab puts the rest on the right.
    std::string parts[3];
    int part = 0;
    for (char c : pane.text) {
        // Only the first two tabs split the text: "a\tb\tc" gives "a" left, "b" centred and "c"
        // right, and a third tab stays in the last part.
        if (c == '\t' && part < 2) ++part;
        else parts[part] += c;
    }
    const UINT base = DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX;
    DrawTextA(dc, parts[0].c_str(), static_cast<int>(parts[0].size()), &r, base | DT_LEFT);
    DrawTextA(dc, parts[1].c_str(), static_cast<int>(parts[1].size()), &r, base | DT_CENTER);
    DrawTextA(dc, parts[2].c_str(), static_cast<int>(parts[2].size()), &r, base | DT_RIGHT);
}

void Paint(HWND hwnd, HDC dc, const StatusData& d) {
    RECT rc{};
    GetClientRect(hwnd, &rc);
    FillRect(dc, &rc, GetSysColorBrush(COLOR_BTNFACE));
    // FontOf falls back to a stock font, so there is a font to select even before WM_SETFONT.
    HGDIOBJ old = SelectObject(dc, FontOf(d));
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
    if (d.simpleMode) {
        DrawPane(dc, d.simple, PaneRect(hwnd, d, 0));
    } else {
        for (std::size_t i = 0; i < d.panes.size(); ++i) DrawPane(dc, d.panes[i], PaneRect(hwnd, d, static_cast<int>(i)));
    }
    SelectObject(dc, old);
}

Pane* PaneAt(StatusData& d, WPARAM index) {
    // The low byte holds the pane number and the bits above it the drawing type, so SB_SETTEXTA
    // can pass its wParam whole.
    const WPARAM i = index & 0xFF;
    if (i == SB_SIMPLEID) return &d.simple;
    return i < d.panes.size() ? &d.panes[i] : nullptr;
}

LRESULT TextResult(const Pane& p) {
    // The low word is the text length, capped at 0xFFFF, and the high word the drawing type moved
    // down 8 bits: "Ready" with SBT_POPOUT (0x200) gives 5 and 2.
    return MAKELRESULT(static_cast<WORD>(std::min<std::size_t>(p.text.size(), 0xFFFF)), static_cast<WORD>(p.kind >> 8));
}

LRESULT StatusProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    StatusData* d = win::internal::WindowData<StatusData>(hwnd);
    if (d == nullptr) return DefWindowProcA(hwnd, msg, wParam, lParam);
    switch (msg) {
    case WM_CREATE: {
        const auto* cs = reinterpret_cast<const CREATESTRUCTA*>(lParam);
        // A resource number in place of a title is not a readable string, so it is passed over.
        if (cs && cs->lpszName && !IS_INTRESOURCE(cs->lpszName)) d->panes[0].text = cs->lpszName;
        FitToParent(hwnd, *d);
        return 0;
    }
    case WM_SIZE:
        // The size in the message is not used: the bar measures its parent anew, so a parent can
        // simply pass on its own WM_SIZE.
        FitToParent(hwnd, *d);
        InvalidateRect(hwnd, nullptr, FALSE);
        return 0;
    case WM_SETFONT:
        d->font = reinterpret_cast<HFONT>(wParam);
        if (lParam) InvalidateRect(hwnd, nullptr, FALSE);
        return 0;
    case WM_GETFONT:
        return reinterpret_cast<LRESULT>(FontOf(*d));  // the font the panes are drawn with
    case WM_SETTEXT:
        d->panes[0].text = lParam ? reinterpret_cast<const char*>(lParam) : "";
        InvalidateRect(hwnd, nullptr, FALSE);
        // The default handling stores the window text as well, so that it matches the first pane.
        return DefWindowProcA(hwnd, msg, wParam, lParam);
    case SB_SETPARTS: {
        const int count = static_cast<int>(wParam);
        const int* rights = reinterpret_cast<const int*>(lParam);
        if (count <= 0 || count > 256 || rights == nullptr) return FALSE;
        // Built beside the old list, whose texts and types are carried over by index. Going from 3
        // panes to 2 drops the third text; going to 4 adds an empty pane.
        std::vector<Pane> panes(static_cast<std::size_t>(count));
        for (int i = 0; i < count; ++i) {
            panes[static_cast<std::size_t>(i)].right = rights[i];
            if (static_cast<std::size_t>(i) < d->panes.size()) {
                panes[static_cast<std::size_t>(i)].text = d->panes[static_cast<std::size_t>(i)].text;
                panes[static_cast<std::size_t>(i)].kind = d->panes[static_cast<std::size_t>(i)].kind;
            }
        }
        d->panes = std::move(panes);
        InvalidateRect(hwnd, nullptr, FALSE);
        return TRUE;
    }
    case SB_GETPARTS: {
        int* out = reinterpret_cast<int*>(lParam);
        const std::size_t n = std::min(static_cast<std::size_t>(wParam), d->panes.size());
        for (std::size_t i = 0; out && i < n; ++i) out[i] = d->panes[i].right;
        // The full number of panes, even when fewer edges were asked for or no buffer was given,
        // so a caller can ask for the count first.
        return static_cast<LRESULT>(d->panes.size());
    }
    case SB_SETTEXTA: {
        // The simple pane's text can be set while the row is showing; it is kept until SB_SIMPLE
        // switches to it.
        Pane* p = PaneAt(*d, wParam);
        if (p == nullptr) return FALSE;
        p->text = lParam ? reinterpret_cast<const char*>(lParam) : "";
        p->kind = wParam & (SBT_NOBORDERS | SBT_POPOUT);
        InvalidateRect(hwnd, nullptr, FALSE);
        return TRUE;
    }
    case SB_GETTEXTA: {
        const Pane* p = PaneAt(*d, wParam);
        if (p == nullptr) return 0;
        if (char* out = reinterpret_cast<char*>(lParam)) {
            std::memcpy(out, p->text.c_str(), p->text.size() + 1);
        }
        return TextResult(*p);
    }
    case SB_GETTEXTLENGTHA: {
        const Pane* p = PaneAt(*d, wParam);
        return p ? TextResult(*p) : 0;
    }
    case SB_GETRECT: {
        RECT* out = reinterpret_cast<RECT*>(lParam);
        // The index is checked only for the row, as PaneRect would otherwise read past the end of
        // the list.
        if (out == nullptr || (!d->simpleMode && wParam >= d->panes.size())) return FALSE;
        *out = PaneRect(hwnd, *d, static_cast<int>(wParam));
        return TRUE;
    }
    case SB_GETBORDERS: {
        int* out = reinterpret_cast<int*>(lParam);
        if (out == nullptr) return FALSE;
        out[0] = BORDER_X;
        out[1] = BORDER_Y;
        out[2] = PANE_GAP;
        return TRUE;
    }
    case SB_SETMINHEIGHT:
        d->minHeight = static_cast<int>(wParam);
        // Applies the new height at once; without it the bar would keep its old size until the
        // next WM_SIZE.
        FitToParent(hwnd, *d);
        return 0;
    case SB_SIMPLE:
        // Only the flag changes, so switching back brings the row up with its texts as they were.
        d->simpleMode = wParam != 0;
        InvalidateRect(hwnd, nullptr, FALSE);
        return 0;
    case WM_ERASEBKGND:
        // Paint covers the whole client area, so there is nothing to erase first.
        return 1;
    case WM_PAINT:
        return HandlePaint(hwnd, [&](HDC dc) { Paint(hwnd, dc, *d); });
    default:
        return DefWindowProcA(hwnd, msg, wParam, lParam);
    }
}

}  // namespace

void RegisterStatusBarClass() {
    // The redraw styles matter here because panes that reach the right edge change with the bar's
    // width.
    RegisterControlClass(STATUSCLASSNAMEA, StatusProc, CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW, IDC_ARROW);
}

}  // namespace win::controls
