// The non-client area: the border part and the assembly of all parts for WM_NCCALCSIZE,
// WM_NCPAINT, WM_NCHITTEST and the non-client mouse messages.
#include <algorithm>
#include <array>

#include "platform/win/gdi.h"
#include "platform/win/internal/dc.h"
#include "platform/win/internal/nonclient.h"
#include "platform/win/internal/state.h"
#include "platform/win/message.h"
#include "platform/win/metrics.h"
#include "platform/win/window.h"

namespace win::internal {

bool HostDecorated(DWORD style, DWORD, bool child) {
    if (child) {
        return false;
    }
    // A main window, or a popup with a caption, is framed by the host. (WS_CAPTION is two
    // bits: a popup with WS_BORDER alone is framed here.)
    return (style & WS_POPUP) == 0 || (style & WS_CAPTION) == WS_CAPTION;
}

// Gives the width of the frame drawn here on each side. The outer frames exclude one another,
// thick before dialog before plain, while the client edge is added to whichever applies. A popup
// with WS_THICKFRAME, no caption and a client edge gets 4 + 2 = 6; a host-framed window with a
// client edge gets 2.
void FrameThickness(DWORD style, DWORD exStyle, bool child, int& x, int& y) {
    x = y = 0;
    if (!HostDecorated(style, exStyle, child)) {
        if ((style & WS_THICKFRAME) != 0) {
            x = GetSystemMetrics(SM_CXFRAME);
            y = GetSystemMetrics(SM_CYFRAME);
        } else if ((style & WS_DLGFRAME) != 0 || (exStyle & WS_EX_DLGMODALFRAME) != 0) {
            x = GetSystemMetrics(SM_CXDLGFRAME);
            y = GetSystemMetrics(SM_CYDLGFRAME);
        } else if ((style & WS_BORDER) != 0) {
            x = GetSystemMetrics(SM_CXBORDER);
            y = GetSystemMetrics(SM_CYBORDER);
        }
    }
    if ((exStyle & WS_EX_CLIENTEDGE) != 0) {
        x += GetSystemMetrics(SM_CXEDGE);
        y += GetSystemMetrics(SM_CYEDGE);
    }
}

namespace {

// The order runs from the outside in and matters: each part takes its share from the client area
// the earlier ones left, and the first to claim a hit or a mouse message ends the search.
std::array<INonClientPart*, 3> Parts() { return {&BorderPart(), &MenuBarPart(), &ScrollBarsPart()}; }

class Border final : public INonClientPart {
public:
    void CalcSize(HWND hwnd, RECT& client) override {
        const Window* w = Find(hwnd);
        if (w == nullptr) {
            return;
        }
        int x = 0;
        int y = 0;
        // Paint must use up the same thickness as this takes away, or the drawing would run into
        // the client area or leave a gap.
        FrameThickness(w->style, w->exStyle, w->parent != nullptr, x, y);
        client.left += x;
        client.top += y;
        client.right -= x;
        client.bottom -= y;
    }

    void Paint(HWND hwnd, HDC dc) override {
        const Window* w = Find(hwnd);
        if (w == nullptr || dc == nullptr) {
            return;
        }
        // Window coordinates, with the origin at the window's own corner. Each frame drawn shrinks
        // r, so the next one lies inside it.
        RECT r{0, 0, w->rect.right - w->rect.left, w->rect.bottom - w->rect.top};
        const bool child = w->parent != nullptr;
        if (!HostDecorated(w->style, w->exStyle, child)) {
            if ((w->style & WS_THICKFRAME) != 0 || (w->style & WS_DLGFRAME) != 0 || (w->exStyle & WS_EX_DLGMODALFRAME) != 0) {
                const int thickness = (w->style & WS_THICKFRAME) != 0 ? GetSystemMetrics(SM_CXFRAME) : GetSystemMetrics(SM_CXDLGFRAME);
                DrawEdge(dc, &r, EDGE_RAISED, BF_RECT | BF_ADJUST);
                // DrawEdge has used up two pixels and moved r inward, so the count starts at 2. A
                // thick frame of 4 gets two more rings in the button colour, a dialog frame of 3
                // gets one.
                for (int i = 2; i < thickness; ++i) {
                    FrameRect(dc, &r, GetSysColorBrush(COLOR_BTNFACE));
                    InflateRect(&r, -1, -1);
                }
            } else if ((w->style & WS_BORDER) != 0) {
                FrameRect(dc, &r, GetSysColorBrush(COLOR_WINDOWFRAME));
                InflateRect(&r, -1, -1);
            }
        }
        if ((w->exStyle & WS_EX_CLIENTEDGE) != 0) {
            DrawEdge(dc, &r, EDGE_SUNKEN, BF_RECT);
        }
    }

    LRESULT HitTest(HWND hwnd, POINT p) override {
        const Window* w = Find(hwnd);
        if (w == nullptr) {
            return HTNOWHERE;
        }
        RECT inner{0, 0, w->rect.right - w->rect.left, w->rect.bottom - w->rect.top};
        const RECT outer = inner;
        // Repeats this part's own layout to find the inner edge. Points further in, menu bar and
        // scroll bars included, give HTNOWHERE and are left to the later parts.
        CalcSize(hwnd, inner);
        return PtInRect(&outer, p) && !PtInRect(&inner, p) ? HTBORDER : HTNOWHERE;
    }

    // The border handles no mouse messages; false lets DefNcMouse try the next part.
    bool OnMouse(HWND, UINT, LRESULT, POINT) override { return false; }
};

}  // namespace

INonClientPart& BorderPart() {
    static Border part;
    return part;
}

// Asks the window procedure for the client area and stores it relative to the window's corner. The
// rectangle goes out and comes back in the coordinates of w->rect.
void RecalcClient(HWND hwnd) {
    Window* w = Find(hwnd);
    if (w == nullptr) {
        return;
    }
    RECT r = w->rect;
    SendMessageA(hwnd, WM_NCCALCSIZE, FALSE, reinterpret_cast<LPARAM>(&r));
    // Looked up again because the handler may have destroyed the window.
    w = Find(hwnd);
    if (w == nullptr) {
        return;
    }
    const int width = w->rect.right - w->rect.left;
    const int height = w->rect.bottom - w->rect.top;
    RECT c{r.left - w->rect.left, r.top - w->rect.top, r.right - w->rect.left, r.bottom - w->rect.top};
    // A handler may return anything, so the result is forced inside the window. Left and top go
    // first because they are the lower limits for right and bottom. In a window 100 wide, a left
    // edge of 120 becomes 100 and so does the right: an empty client area, not a reversed one.
    c.left = std::clamp<LONG>(c.left, 0, width);
    c.top = std::clamp<LONG>(c.top, 0, height);
    c.right = std::clamp<LONG>(c.right, c.left, width);
    c.bottom = std::clamp<LONG>(c.bottom, c.top, height);
    w->client = c;
}

// The default procedure's share of the non-client messages.
LRESULT DefNcCalcSize(HWND hwnd, LPARAM lParam) {
    auto* rect = reinterpret_cast<RECT*>(lParam);  // also the first rectangle of NCCALCSIZE_PARAMS
    if (rect == nullptr) {
        return 0;
    }
    // The parts work from a zero origin; the position is added back at the end.
    const POINT origin{rect->left, rect->top};
    RECT client{0, 0, rect->right - rect->left, rect->bottom - rect->top};
    for (INonClientPart* part : Parts()) {
        part->CalcSize(hwnd, client);
    }
    // Parts may take more than there is. With a frame of 6 and a width of 4, left is 6 and right
    // is -2, which is raised to 6; RecalcClient then brings both to 4.
    client.right = std::max(client.right, client.left);
    client.bottom = std::max(client.bottom, client.top);
    *rect = RECT{client.left + origin.x, client.top + origin.y, client.right + origin.x, client.bottom + origin.y};
    return 0;
}

LRESULT DefNcPaint(HWND hwnd) {
    HDC dc = CreateWindowDc(hwnd, false, nullptr);
    if (dc == nullptr) {
        return 0;
    }
    for (INonClientPart* part : Parts()) {
        part->Paint(hwnd, dc);
    }
    // Frees the DC made above. A part that left Paint by an exception or a jump past this line
    // would leak it.
    ReleaseDC(hwnd, dc);
    return 0;
}

LRESULT DefNcHitTest(HWND hwnd, LPARAM lParam) {
    const Window* w = Find(hwnd);
    if (w == nullptr) {
        return HTNOWHERE;
    }
    const POINT origin = WindowOriginOnScreen(hwnd);
    // The macros extract signed values, so points left of or above the screen origin stay
    // negative.
    const POINT p{GET_X_LPARAM(lParam) - origin.x, GET_Y_LPARAM(lParam) - origin.y};
    const RECT box{0, 0, w->rect.right - w->rect.left, w->rect.bottom - w->rect.top};
    if (!PtInRect(&box, p)) {
        return HTNOWHERE;
    }
    // Tested before the parts, so a point in the client area is not offered to them.
    if (PtInRect(&w->client, p)) {
        return HTCLIENT;
    }
    for (INonClientPart* part : Parts()) {
        const LRESULT code = part->HitTest(hwnd, p);
        if (code != HTNOWHERE) {
            return code;
        }
    }
    // Reached when the client area is smaller than the parts account for, for example when a
    // window's own WM_NCCALCSIZE handler cuts a wider margin.
    return HTBORDER;
}

// Offers the message to the parts in window coordinates. True means that a part used it; false
// leaves it to the caller.
bool DefNcMouse(HWND hwnd, UINT msg, WPARAM hitCode, LPARAM lParam) {
    const POINT origin = WindowOriginOnScreen(hwnd);
    const POINT p{GET_X_LPARAM(lParam) - origin.x, GET_Y_LPARAM(lParam) - origin.y};
    for (INonClientPart* part : Parts()) {
        if (part->OnMouse(hwnd, msg, static_cast<LRESULT>(hitCode), p)) {
            return true;
        }
    }
    return false;
}

bool MenuKeyboardEntry(HWND topLevel, UINT character) { return MenuBarPart().OnKeyboardEntry(topLevel, character); }

}  // namespace win::internal
