// The classic three-dimensional look: edges, frame controls (push buttons, scroll arrows)
// and the dotted focus rectangle, in the system colours.
#include <algorithm>

#include "platform/gfx/raster.h"
#include "platform/win/gdi.h"
#include "platform/win/gdi/device.h"
#include "platform/win/metrics.h"

using namespace win::gdi;

namespace {

// Draws the classic raised and sunken look straight onto a device: edge rings, push buttons,
// scroll arrows and the focus rectangle. Each public call opens a Device from the HDC and fails on
// a null rectangle before it paints. Edges, faces and arrows are built from thin logical
// rectangles passed to Fill, which skips a device that cannot draw, converts to buffer
// coordinates, paints and then marks the area as touched. The focus rectangle bypasses Fill,
// because it inverts existing pixels instead of setting a colour.
void Fill(const Device& d, const RECT& logical, COLORREF color) {
    if (!d.CanDraw()) return;
    const RECT r = d.ToBuffer(logical);
    d.Fill(r, ToPixel(color));
    d.Touch(r);
}

// One ring of an edge: top and left in `light`, bottom and right in `dark`.
void Ring(const Device& d, const RECT& r, UINT sides, COLORREF light, COLORREF dark) {
    if (r.right <= r.left || r.bottom <= r.top) return;
    // The light strips stop one pixel short, so the top-right and bottom-left corners belong to
    // the dark strips. For a 10 by 10 ring at the origin, the top covers x 0 to 8 and the bottom x
    // 0 to 9.
    if (sides & BF_TOP) Fill(d, RECT{r.left, r.top, r.right - 1, r.top + 1}, light);
    if (sides & BF_LEFT) Fill(d, RECT{r.left, r.top, r.left + 1, r.bottom - 1}, light);
    if (sides & BF_BOTTOM) Fill(d, RECT{r.left, r.bottom - 1, r.right, r.bottom}, dark);
    if (sides & BF_RIGHT) Fill(d, RECT{r.right - 1, r.top, r.right, r.bottom}, dark);
}

// Moves in only the sides that were drawn, so the next ring or the middle fill still reaches the
// sides left open. With BF_LEFT and BF_TOP, {0, 0, 20, 20} becomes {1, 1, 20, 20}.
RECT Shrink(RECT r, UINT sides) {
    if (sides & BF_LEFT) ++r.left;
    if (sides & BF_TOP) ++r.top;
    if (sides & BF_RIGHT) --r.right;
    if (sides & BF_BOTTOM) --r.bottom;
    return r;
}

// Works from the outside in on a copy of the rectangle; the caller's rectangle changes only when
// BF_ADJUST is set. If both the raised and the sunken bit of a ring are given, raised wins.
void DrawEdgeOn(const Device& d, RECT& rect, UINT edge, UINT flags) {
    RECT r = rect;
    const UINT sides = flags & BF_RECT;
    if (edge & (BDR_RAISEDOUTER | BDR_SUNKENOUTER)) {
        if (edge & BDR_RAISEDOUTER) Ring(d, r, sides, GetSysColor(COLOR_3DLIGHT), GetSysColor(COLOR_3DDKSHADOW));
        else Ring(d, r, sides, GetSysColor(COLOR_BTNSHADOW), GetSysColor(COLOR_BTNHIGHLIGHT));
        r = Shrink(r, sides);
    }
    if (edge & (BDR_RAISEDINNER | BDR_SUNKENINNER)) {
        if (edge & BDR_RAISEDINNER) Ring(d, r, sides, GetSysColor(COLOR_BTNHIGHLIGHT), GetSysColor(COLOR_BTNSHADOW));
        else Ring(d, r, sides, GetSysColor(COLOR_3DDKSHADOW), GetSysColor(COLOR_3DLIGHT));
        r = Shrink(r, sides);
    }
    // By now r excludes the rings drawn, so the face colour cannot cover them. A 20 by 20
    // rectangle with both rings on all sides leaves {2, 2, 18, 18}.
    if (flags & BF_MIDDLE) Fill(d, r, GetSysColor(COLOR_BTNFACE));
    if (flags & BF_ADJUST) rect = r;
}

// A filled triangle pointing in `direction` (DFCS_SCROLLUP ... DFCS_SCROLLRIGHT), centred.
void Arrow(const Device& d, const RECT& r, UINT direction, int shift, COLORREF color) {
    const int w = r.right - r.left, h = r.bottom - r.top;
    const int size = std::min(w, h);
    // The depth is the number of rows, growing with the shorter side but at least 1. A side of 16
    // gives 14 / 4 + 1 = 4 rows, of 1, 3, 5 and 7 pixels.
    const int depth = std::max(1, (size - 2) / 4 + (size >= 8 ? 1 : 0));
    const int cx = r.left + (w - 1) / 2 + shift, cy = r.top + (h - 1) / 2 + shift;
    for (int i = 0; i < depth; ++i) {
        // Row i from the tip has 2i + 1 pixels.
        const int offset = i - depth / 2;
        // Offset runs from the tip to the base around the centre, for depth 4 from -2 to 1. Down
        // and right subtract it, which mirrors the up and left shapes.
        switch (direction) {
            case DFCS_SCROLLUP: Fill(d, RECT{cx - i, cy + offset, cx + i + 1, cy + offset + 1}, color); break;
            case DFCS_SCROLLDOWN: Fill(d, RECT{cx - i, cy - offset, cx + i + 1, cy - offset + 1}, color); break;
            case DFCS_SCROLLLEFT: Fill(d, RECT{cx + offset, cy - i, cx + offset + 1, cy + i + 1}, color); break;
            default: Fill(d, RECT{cx - offset, cy - i, cx - offset + 1, cy + i + 1}, color); break;
        }
    }
}

}  // namespace

BOOL DrawEdge(HDC hdc, LPRECT rect, UINT edge, UINT flags) {
    Device d;
    if (!OpenDevice(hdc, d) || rect == nullptr) return FALSE;
    DrawEdgeOn(d, *rect, edge, flags);
    return TRUE;
}

BOOL DrawFrameControl(HDC hdc, LPRECT rect, UINT type, UINT state) {
    Device d;
    if (!OpenDevice(hdc, d) || rect == nullptr) return FALSE;
    RECT r = *rect;
    const bool pushed = (state & DFCS_PUSHED) != 0;
    if (type == DFC_BUTTON) {
        // The low five bits hold the control's subtype and the higher ones state flags such as
        // DFCS_PUSHED, so the subtype is masked out before comparing. Button kinds other than the
        // push button are refused before anything is painted.
        if ((state & 0x1F) != DFCS_BUTTONPUSH) return FALSE;
        Fill(d, r, GetSysColor(COLOR_BTNFACE));
        DrawEdgeOn(d, r, pushed ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT);
        return TRUE;
    }
    if (type == DFC_SCROLL) {
        const UINT direction = state & 0x1F;
        // This check is what lets Arrow treat its default case as the right arrow.
        if (direction > DFCS_SCROLLRIGHT) return FALSE;
        Fill(d, r, GetSysColor(COLOR_BTNFACE));
        if (pushed) {
            // A pressed arrow button is flat with a shadow frame, its arrow one pixel down-right.
            const COLORREF shadow = GetSysColor(COLOR_BTNSHADOW);
            Fill(d, RECT{r.left, r.top, r.right, r.top + 1}, shadow);
            Fill(d, RECT{r.left, r.bottom - 1, r.right, r.bottom}, shadow);
            Fill(d, RECT{r.left, r.top, r.left + 1, r.bottom}, shadow);
            Fill(d, RECT{r.right - 1, r.top, r.right, r.bottom}, shadow);
        } else {
            RECT e = r;
            DrawEdgeOn(d, e, EDGE_RAISED, BF_RECT);
        }
        const int shift = pushed ? 1 : 0;
        if (state & DFCS_INACTIVE) {
            // The highlight copy goes first, one pixel further down and right, and the shadow
            // arrow then covers most of it, which gives the engraved look. In the opposite order
            // the highlight would hide the shadow.
            Arrow(d, r, direction, shift + 1, GetSysColor(COLOR_BTNHIGHLIGHT));
            Arrow(d, r, direction, shift, GetSysColor(COLOR_BTNSHADOW));
        } else {
            Arrow(d, r, direction, shift, GetSysColor(COLOR_BTNTEXT));
        }
        return TRUE;
    }
    return FALSE;
}

BOOL DrawFocusRect(HDC hdc, LPCRECT rect) {
    Device d;
    if (!OpenDevice(hdc, d) || rect == nullptr) return FALSE;
    if (!d.CanDraw()) return TRUE;
    const RECT r = d.ToBuffer(*rect);
    if (r.right <= r.left || r.bottom <= r.top) return TRUE;
    // Every other pixel of the border is inverted, so a second call removes the rectangle.
    gfx::PixelBuffer& pixels = d.Pixels();
    const gfx::Rect clip = ToGfx(d.clip);
    auto dot = [&](int x, int y) {
        // The parity comes from buffer coordinates, not from the distance to the corner, so
        // repeating the same rectangle hits the same pixels. On row 0 these are x = 0, 2, 4 and so
        // on.
        if (((x + y) & 1) == 0) gfx::InvertRect(pixels, clip, gfx::Rect{x, y, x + 1, y + 1});
    };
    for (int x = r.left; x < r.right; ++x) {
        dot(x, r.top);
        // In a rectangle one pixel high, top and bottom are the same row; inverting it twice would
        // leave nothing visible. The column loop guards a width of one in the same way.
        if (r.bottom - 1 != r.top) dot(x, r.bottom - 1);
    }
    // The corner rows are left out because the loop above has already inverted them.
    for (int y = r.top + 1; y < r.bottom - 1; ++y) {
        dot(r.left, y);
        if (r.right - 1 != r.left) dot(r.right - 1, y);
    }
    d.Touch(r);
    return TRUE;
}
