// The window scroll bars' share of the non-client area: room in the frame, the classic
// look (arrow buttons, checkered track, raised thumb) and the mouse.
#include "platform/win/internal/nonclient.h"

#include "platform/win/gdi.h"
#include "platform/win/gdi/patterns.h"
#include "platform/win/metrics.h"
#include "platform/win/scrollbar/scroll_state.h"
#include "platform/win/scrollbar/scroll_track.h"
#include "platform/win/window.h"

namespace win::internal {
namespace {

using scrollbar::Bar;
using scrollbar::Layout;
using scrollbar::Zone;

// Right and bottom edges are excluded, so touching rectangles do not share a point.
bool Contains(const RECT& r, POINT p) { return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom; }

// A rectangle `from`..`to` pixels along the bar.
RECT Along(const Layout& l, int from, int to) {
    if (l.vertical) return RECT{l.bar.left, l.bar.top + from, l.bar.right, l.bar.top + to};
    return RECT{l.bar.left + from, l.bar.top, l.bar.left + to, l.bar.bottom};
}

void PaintBar(HWND hwnd, HDC dc, int which, const scrollbar::WindowBars& bars) {
    RECT rect;
    if (!scrollbar::BarRect(hwnd, which, rect)) return;
    const Bar& bar = which == SB_VERT ? bars.vert : bars.horz;
    const bool vertical = which == SB_VERT;
    const Layout l = scrollbar::ComputeLayout(rect, vertical, bar, bar.tracking ? bar.trackPos : bar.pos);
    const bool disabled = scrollbar::IsDisabled(bar);
    // One pressedBar and pressedZone pair serves both bars; without this test, pressing one would
    // also draw the other pushed.
    const Zone pressed = bars.pressedBar == which ? static_cast<Zone>(bars.pressedZone) : Zone::None;

    // An arrow is drawn inactive when the whole bar is disabled or when only its own direction is.
    auto arrow = [&](int from, int to, UINT direction, Zone zone, UINT disableBit) {
        RECT r = Along(l, from, to);
        UINT state = direction;
        if (disabled || (bar.disabledArrows & disableBit)) state |= DFCS_INACTIVE;
        if (pressed == zone) state |= DFCS_PUSHED;
        DrawFrameControl(dc, &r, DFC_SCROLL, state);
    };
    arrow(0, l.arrow, vertical ? DFCS_SCROLLUP : DFCS_SCROLLLEFT, Zone::LineUp, ESB_DISABLE_LTUP);
    arrow(l.Length() - l.arrow, l.Length(), vertical ? DFCS_SCROLLDOWN : DFCS_SCROLLRIGHT, Zone::LineDown,
          ESB_DISABLE_RTDN);

    const COLORREF face = GetSysColor(COLOR_BTNFACE);
    const COLORREF light = GetSysColor(COLOR_BTNHIGHLIGHT);
    const COLORREF dark = GetSysColor(COLOR_3DDKSHADOW);
    const COLORREF shadow = GetSysColor(COLOR_BTNSHADOW);
    const int trackEnd = l.trackStart + l.trackLength;
    // A disabled bar, one with nothing to scroll and one too short for a thumb end here with a
    // plain track.
    if (l.thumbLength == 0) {
        gdi::FillChecker(dc, Along(l, l.trackStart, trackEnd), light, face);
        return;
    }
    // The track is painted around the thumb, not beneath it: with a track of 16..216 and a thumb
    // of 50 pixels at 76, the page areas are 16..76 and 126..216.
    const int thumbEnd = l.thumbStart + l.thumbLength;
    // A pressed page area shows dark until it is released.
    gdi::FillChecker(dc, Along(l, l.trackStart, l.thumbStart), pressed == Zone::PageUp ? dark : light,
                     pressed == Zone::PageUp ? shadow : face);
    gdi::FillChecker(dc, Along(l, thumbEnd, trackEnd), pressed == Zone::PageDown ? dark : light,
                     pressed == Zone::PageDown ? shadow : face);
    // The thumb looks the same while it is dragged; a pressed Zone::Thumb changes nothing in the
    // drawing.
    RECT thumb = Along(l, l.thumbStart, thumbEnd);
    DrawFrameControl(dc, &thumb, DFC_BUTTON, DFCS_BUTTONPUSH);
}

// Holds no data of its own: what it needs comes from the window's style and WindowBars, so one
// instance can serve all windows.
class ScrollBars final : public INonClientPart {
public:
    // Must agree with BarRect, which expects the bars directly right of and below the client area.
    // If the room is not taken here, BarRect can find the bar outside the window and report it as
    // absent.
    void CalcSize(HWND hwnd, RECT& client) override {
        const auto style = static_cast<DWORD>(GetWindowLongA(hwnd, GWL_STYLE));
        // A bar takes its room only when the frame has it to give.
        if (style & WS_VSCROLL) {
            const int cx = GetSystemMetrics(SM_CXVSCROLL);
            // With a 17-pixel bar, a client width of 300 becomes 283 and a width of exactly 17
            // becomes 0, while 10 is left alone.
            if (client.right - client.left >= cx) client.right -= cx;
        }
        if (style & WS_HSCROLL) {
            const int cy = GetSystemMetrics(SM_CYHSCROLL);
            if (client.bottom - client.top >= cy) client.bottom -= cy;
        }
    }

    void Paint(HWND hwnd, HDC windowDc) override {
        const scrollbar::WindowBars* bars = scrollbar::BarsOf(hwnd);
        if (bars == nullptr) return;
        PaintBar(hwnd, windowDc, SB_VERT, *bars);
        PaintBar(hwnd, windowDc, SB_HORZ, *bars);
        RECT v, h;
        // Both bars stop at the client area's edges, which leaves a square where they would meet
        // that neither of them paints.
        if (scrollbar::BarRect(hwnd, SB_VERT, v) && scrollbar::BarRect(hwnd, SB_HORZ, h)) {
            const RECT corner{v.left, h.top, v.right, h.bottom};
            // FillRect accepts a system colour index plus one in place of a brush handle; the
            // added one keeps colour 0 distinct from a null handle.
            FillRect(windowDc, &corner, reinterpret_cast<HBRUSH>(static_cast<std::uintptr_t>(COLOR_BTNFACE + 1)));
        }
    }

    // Takes `p` in window coordinates, as BarRect produces them. The corner square belongs to
    // neither bar and gives HTNOWHERE.
    LRESULT HitTest(HWND hwnd, POINT p) override {
        RECT r;
        if (scrollbar::BarRect(hwnd, SB_VERT, r) && Contains(r, p)) return HTVSCROLL;
        if (scrollbar::BarRect(hwnd, SB_HORZ, r) && Contains(r, p)) return HTHSCROLL;
        return HTNOWHERE;
    }

    bool OnMouse(HWND hwnd, UINT msg, LRESULT hitCode, POINT p) override {
        if (hitCode != HTVSCROLL && hitCode != HTHSCROLL) return false;
        // The second press of a fast pair arrives as a double-click; treating it as a press lets
        // quick clicks on an arrow scroll once each.
        if (msg == WM_NCLBUTTONDOWN || msg == WM_NCLBUTTONDBLCLK) {
            // Blocks until tracking ends, and handlers run meanwhile may have destroyed hwnd, so
            // nothing here uses it afterwards.
            scrollbar::Track(hwnd, hitCode == HTVSCROLL ? SB_VERT : SB_HORZ, p);
            return true;
        }
        return false;
    }
};

}  // namespace

// The object is created on the first call and shared by later ones, so it does not depend on the
// order in which static objects are initialised.
INonClientPart& ScrollBarsPart() {
    static ScrollBars part;
    return part;
}

}  // namespace win::internal
