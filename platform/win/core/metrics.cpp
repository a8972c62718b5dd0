// System metrics, the classic colour scheme, rectangle helpers.
#include <algorithm>
#include <array>

#include "platform/win/desktop.h"
#include "platform/win/gdi.h"
#include "platform/win/internal/extension.h"
#include "platform/win/internal/state.h"
#include "platform/win/metrics.h"

using namespace win::internal;

// The screen size is asked of the host at each call, so a changed resolution shows at once; the
// other sizes are fixed pixel counts. An index not listed gives 0, which callers cannot tell from
// a real size of 0.
int GetSystemMetrics(int index) {
    switch (index) {
    case SM_CXSCREEN: {
        const host::Rect r = State().host->ScreenRect();
        return r.right - r.left;
    }
    case SM_CYSCREEN: {
        const host::Rect r = State().host->ScreenRect();
        return r.bottom - r.top;
    }
    case SM_CXVSCROLL: case SM_CYHSCROLL: case SM_CYVSCROLL: case SM_CXHSCROLL:
    case SM_CYVTHUMB: case SM_CXHTHUMB: return 16;
    case SM_CYCAPTION: return 19;
    case SM_CXBORDER: case SM_CYBORDER: return 1;
    case SM_CXDLGFRAME: case SM_CYDLGFRAME: return 3;
    case SM_CXFRAME: case SM_CYFRAME: return 4;
    case SM_CXEDGE: case SM_CYEDGE: return 2;
    case SM_CXICON: case SM_CYICON: case SM_CXCURSOR: case SM_CYCURSOR: return 32;
    case SM_CXSMICON: case SM_CYSMICON: return 16;
    case SM_CYMENU: return 19;
    // The full width and height of the area around the first click. IsDoubleClick halves it, so 4
    // allows 2 pixels to either side.
    case SM_CXDOUBLECLK: case SM_CYDOUBLECLK: return 4;
    case SM_CXDRAG: case SM_CYDRAG: return 4;
    default: return 0;
    }
}

namespace {

// Indexed directly by the COLOR_ constants, so the order must follow their values. An entry left
// out would shift the later ones and leave black at the end, as missing elements are zero.
constexpr std::array<COLORREF, COLOR_INFOBK + 1> CLASSIC_COLOURS = {
    RGB(192, 192, 192),  // COLOR_SCROLLBAR
    RGB(0, 128, 128),    // COLOR_BACKGROUND
    RGB(0, 0, 128),      // COLOR_ACTIVECAPTION
    RGB(128, 128, 128),  // COLOR_INACTIVECAPTION
    RGB(192, 192, 192),  // COLOR_MENU
    RGB(255, 255, 255),  // COLOR_WINDOW
    RGB(0, 0, 0),        // COLOR_WINDOWFRAME
    RGB(0, 0, 0),        // COLOR_MENUTEXT
    RGB(0, 0, 0),        // COLOR_WINDOWTEXT
    RGB(255, 255, 255),  // COLOR_CAPTIONTEXT
    RGB(192, 192, 192),  // COLOR_ACTIVEBORDER
    RGB(192, 192, 192),  // COLOR_INACTIVEBORDER
    RGB(128, 128, 128),  // COLOR_APPWORKSPACE
    RGB(0, 0, 128),      // COLOR_HIGHLIGHT
    RGB(255, 255, 255),  // COLOR_HIGHLIGHTTEXT
    RGB(192, 192, 192),  // COLOR_BTNFACE
    RGB(128, 128, 128),  // COLOR_BTNSHADOW
    RGB(128, 128, 128),  // COLOR_GRAYTEXT
    RGB(0, 0, 0),        // COLOR_BTNTEXT
    RGB(192, 192, 192),  // COLOR_INACTIVECAPTIONTEXT
    RGB(255, 255, 255),  // COLOR_BTNHIGHLIGHT
    RGB(0, 0, 0),        // COLOR_3DDKSHADOW
    RGB(192, 192, 192),  // COLOR_3DLIGHT
    RGB(0, 0, 0),        // COLOR_INFOTEXT
    RGB(255, 255, 225),  // COLOR_INFOBK
};

// One solid brush per system colour and desktop, made when first asked for. The brushes are
// the desktop's: whoever is handed one does not delete it.
struct SysColorBrushes {
    // A null slot means that the brush has not been made yet.
    std::array<HBRUSH, COLOR_INFOBK + 1> brushes{};
};

}  // namespace

// An index outside the table gives 0, which is also the value of black.
COLORREF GetSysColor(int index) {
    if (index < 0 || index > COLOR_INFOBK) {
        return 0;
    }
    return CLASSIC_COLOURS[static_cast<std::size_t>(index)];
}

HBRUSH GetSysColorBrush(int index) {
    if (index < 0 || index > COLOR_INFOBK) {
        return nullptr;
    }
    // A reference into the table, so the assignment below stores the brush for later calls. If
    // creation yields null the slot stays empty and the next call tries again.
    HBRUSH& brush = ModuleState<SysColorBrushes>().brushes[static_cast<std::size_t>(index)];
    if (brush == nullptr) {
        brush = CreateSolidBrush(GetSysColor(index));
    }
    return brush;
}

BOOL SetRect(LPRECT rect, int left, int top, int right, int bottom) {
    if (rect == nullptr) return FALSE;
    *rect = RECT{left, top, right, bottom};
    return TRUE;
}

BOOL SetRectEmpty(LPRECT rect) { return SetRect(rect, 0, 0, 0, 0); }

BOOL CopyRect(LPRECT dst, LPCRECT src) {
    if (dst == nullptr || src == nullptr) return FALSE;
    *dst = *src;
    return TRUE;
}

// Null counts as empty, and so does a rectangle whose edges meet or are reversed.
BOOL IsRectEmpty(LPCRECT rect) {
    return rect == nullptr || rect->right <= rect->left || rect->bottom <= rect->top ? TRUE : FALSE;
}

// Left and top belong to the rectangle, right and bottom do not: {0,0,10,10} holds (9,9) but not
// (10,10). Neighbours that share an edge therefore share no point.
BOOL PtInRect(LPCRECT rect, POINT p) {
    return rect != nullptr && p.x >= rect->left && p.x < rect->right && p.y >= rect->top && p.y < rect->bottom ? TRUE : FALSE;
}

BOOL OffsetRect(LPRECT rect, int dx, int dy) {
    if (rect == nullptr) return FALSE;
    rect->left += dx;
    rect->right += dx;
    rect->top += dy;
    rect->bottom += dy;
    return TRUE;
}

// Negative amounts shrink: {0,0,10,10} by -1,-1 becomes {1,1,9,9}. Both sides move, so the width
// changes by twice dx. Shrinking too far reverses the edges, which IsRectEmpty reports as empty.
BOOL InflateRect(LPRECT rect, int dx, int dy) {
    if (rect == nullptr) return FALSE;
    rect->left -= dx;
    rect->right += dx;
    rect->top -= dy;
    rect->bottom += dy;
    return TRUE;
}

BOOL IntersectRect(LPRECT dst, LPCRECT a, LPCRECT b) {
    if (dst == nullptr || a == nullptr || b == nullptr) return FALSE;
    // Worked out in full before dst is written, so dst may be the same rectangle as a or b.
    // Rectangles that merely touch, such as {0,0,5,5} and {5,0,9,5}, give FALSE and a zeroed dst.
    const RECT r{std::max(a->left, b->left), std::max(a->top, b->top), std::min(a->right, b->right), std::min(a->bottom, b->bottom)};
    if (r.left >= r.right || r.top >= r.bottom) {
        *dst = RECT{0, 0, 0, 0};
        return FALSE;
    }
    *dst = r;
    return TRUE;
}

BOOL UnionRect(LPRECT dst, LPCRECT a, LPCRECT b) {
    if (dst == nullptr || a == nullptr || b == nullptr) return FALSE;
    const bool emptyA = IsRectEmpty(a) != FALSE;
    const bool emptyB = IsRectEmpty(b) != FALSE;
    if (emptyA && emptyB) {
        *dst = RECT{0, 0, 0, 0};
        return FALSE;
    }
    // An empty rectangle is left out rather than joined: the union of {0,0,0,0} and {50,50,60,60}
    // is the second one, not a box reaching back to the origin.
    if (emptyA) { *dst = *b; return TRUE; }
    if (emptyB) { *dst = *a; return TRUE; }
    *dst = RECT{std::min(a->left, b->left), std::min(a->top, b->top), std::max(a->right, b->right), std::max(a->bottom, b->bottom)};
    return TRUE;
}

// Compares edges, not areas, so two empty rectangles at different places are unequal. A null on
// either side gives FALSE, even when both are null.
BOOL EqualRect(LPCRECT a, LPCRECT b) {
    return a != nullptr && b != nullptr && a->left == b->left && a->top == b->top && a->right == b->right &&
                   a->bottom == b->bottom
               ? TRUE
               : FALSE;
}
