/*
 * Carries one mouse press on a scroll bar through to its end inside a nested message loop, turning
 * it into WM_VSCROLL or WM_HSCROLL messages. Run picks the zone, takes the capture and either
 * records the grab point or sends the first step; Loop feeds mouse moves to MoveThumb or Press and
 * timer ticks to Repeat; Finish puts the shared bar state back to rest. The drag position lives in
 * Bar, where painting reads it. Sent messages run the window's own code, so bars and layouts are
 * looked up again afterwards.
 */
#include "platform/win/scrollbar/scroll_track.h"

#include "platform/win/input.h"
#include "platform/win/message.h"
#include "platform/win/scrollbar/scroll_state.h"
#include "platform/win/window.h"

namespace win::scrollbar {
namespace {

// Horizontal bars use the same values, as SB_LINELEFT equals SB_LINEUP and so on. Callers pass
// arrow and page zones; thumb codes are sent directly.
WORD CodeFor(Zone zone) {
    switch (zone) {
        case Zone::LineUp: return SB_LINEUP;
        case Zone::LineDown: return SB_LINEDOWN;
        case Zone::PageUp: return SB_PAGEUP;
        default: return SB_PAGEDOWN;
    }
}

// The client area's top-left in window coordinates, to place captured mouse messages.
POINT ClientOffset(HWND hwnd) {
    RECT window{};
    POINT origin{0, 0};
    GetWindowRect(hwnd, &window);
    ClientToScreen(hwnd, &origin);
    return POINT{origin.x - window.left, origin.y - window.top};
}

class Tracker {
public:
    Tracker(HWND hwnd, int which) : hwnd_(hwnd), which_(which), message_(which == SB_VERT ? WM_VSCROLL : WM_HSCROLL) {}

    void Run(POINT p) {
        Bar* bar = BarOf(hwnd_, which_);
        Layout layout;
        if (bar == nullptr || IsDisabled(*bar) || !CurrentLayout(*bar, layout)) return;
        zone_ = ZoneAt(layout, p);
        if (zone_ == Zone::None) return;
        if ((zone_ == Zone::LineUp && (bar->disabledArrows & ESB_DISABLE_LTUP)) ||
            (zone_ == Zone::LineDown && (bar->disabledArrows & ESB_DISABLE_RTDN)))
            return;
        mouse_ = p;
        SetCapture(hwnd_);
        if (zone_ == Zone::Thumb) {
            // Remembers where on the thumb it was grabbed, so that it does not jump to the mouse.
            // With thumbStart 76 a press at 90 gives 14; moving to 100 then puts the thumb 100 -
            // 14 - 16 = 70 pixels into a track that starts at 16.
            grab_ = Along(p, layout) - layout.thumbStart;
            bar->tracking = true;
            bar->trackPos = bar->pos;
        } else {
            // The first step goes out at once; the longer initial delay keeps a short click from
            // scrolling twice.
            Send(CodeFor(zone_), 0);
            SetTimer(hwnd_, REPEAT_TIMER_ID, REPEAT_DELAY_MS, nullptr);
        }
        Press(true);
        Loop();
        Finish();
    }

private:
    bool CurrentLayout(const Bar& bar, Layout& layout) const {
        RECT rect;
        if (!BarRect(hwnd_, which_, rect)) return false;
        layout = ComputeLayout(rect, which_ == SB_VERT, bar, bar.tracking ? bar.trackPos : bar.pos);
        return true;
    }
    int Along(POINT p, const Layout& l) const { return l.vertical ? p.y - l.bar.top : p.x - l.bar.left; }

    // The message carries only the low 16 bits of the position: 70000 arrives as 4464. The full
    // value stays in Bar::trackPos during a drag.
    void Send(WORD code, int pos) {
        SendMessageA(hwnd_, message_, MAKEWPARAM(code, static_cast<WORD>(pos)), 0);
    }

    // Draws the pressed part pushed while the mouse is on it, released when it leaves.
    void Press(bool down) {
        WindowBars* bars = BarsOf(hwnd_);
        if (bars == nullptr) return;
        const int zone = down ? static_cast<int>(zone_) : 0;
        const int bar = down ? which_ : -1;
        // Mouse moves come often, so nothing is drawn unless the pushed state changes.
        if (bars->pressedZone == zone && bars->pressedBar == bar) return;
        bars->pressedZone = zone;
        bars->pressedBar = bar;
        RedrawBars(hwnd_);
    }

    bool StillOnZone() {
        Bar* bar = BarOf(hwnd_, which_);
        Layout layout;
        return bar != nullptr && CurrentLayout(*bar, layout) && ZoneAt(layout, mouse_) == zone_;
    }

    void Repeat() {
        // Setting the same timer id again replaces the initial delay with the short repeat
        // interval.
        SetTimer(hwnd_, REPEAT_TIMER_ID, REPEAT_INTERVAL_MS, nullptr);
        // Page scrolling stops once the thumb has reached the mouse.
        const bool on = StillOnZone();
        Press(on);
        if (on) Send(CodeFor(zone_), 0);
    }

    void MoveThumb() {
        Bar* bar = BarOf(hwnd_, which_);
        Layout layout;
        if (bar == nullptr || !CurrentLayout(*bar, layout)) return;
        const int offset = Along(mouse_, layout) - grab_ - layout.trackStart;
        const int pos = PositionForThumb(layout, *bar, offset);
        if (pos == bar->trackPos) return;
        // Stored before the message is sent, so that a handler asking for the track position gets
        // the new one.
        bar->trackPos = pos;
        RedrawBars(hwnd_);
        Send(SB_THUMBTRACK, pos);
    }

    void Loop() {
        const POINT client = ClientOffset(hwnd_);
        while (true) {
            MSG msg{};
            if (!GetMessageA(&msg, nullptr, 0, 0)) {
                PostQuitMessage(static_cast<int>(msg.wParam));  // for the loop outside
                return;
            }
            if (msg.hwnd == hwnd_ && (msg.message == WM_MOUSEMOVE || msg.message == WM_LBUTTONUP)) {
                // Captured mouse messages carry client coordinates, while layouts use window
                // coordinates.
                mouse_ = POINT{GET_X_LPARAM(msg.lParam) + client.x, GET_Y_LPARAM(msg.lParam) + client.y};
                if (zone_ == Zone::Thumb) MoveThumb();
                else if (msg.message == WM_MOUSEMOVE) Press(StillOnZone());
                // The release is handled as a last move first, so the thumb ends where the button
                // came up.
                if (msg.message == WM_LBUTTONUP) return;
            } else if (msg.hwnd == hwnd_ && msg.message == WM_TIMER && msg.wParam == REPEAT_TIMER_ID) {
                Repeat();
            } else if (msg.message >= WM_MOUSEFIRST && msg.message <= WM_MOUSELAST) {
                // Other buttons and the wheel are ignored while the bar is tracked.
            } else {
                TranslateMessage(&msg);
                DispatchMessageA(&msg);
            }
            // Any dispatched or sent message may have destroyed the window or moved the capture,
            // so both are checked after each turn.
            if (!IsWindow(hwnd_) || GetCapture() != hwnd_) return;
        }
    }

    void Finish() {
        if (!IsWindow(hwnd_)) return;
        KillTimer(hwnd_, REPEAT_TIMER_ID);
        // Released only if still held here, so that a capture taken by another window survives.
        if (GetCapture() == hwnd_) ReleaseCapture();
        Press(false);
        if (zone_ == Zone::Thumb) {
            Bar* bar = BarOf(hwnd_, which_);
            const int pos = bar ? bar->trackPos : 0;
            Send(SB_THUMBPOSITION, pos);
            // Looked up again because the handler may have destroyed the window. Clearing tracking
            // makes the thumb follow pos, so it springs back unless the handler stored a new
            // position.
            if ((bar = BarOf(hwnd_, which_)) != nullptr) {
                bar->tracking = false;
                bar->trackPos = bar->pos;
            }
        }
        Send(SB_ENDSCROLL, 0);
        RedrawBars(hwnd_);
    }

    HWND hwnd_;
    int which_;
    UINT message_;
    Zone zone_ = Zone::None;
    POINT mouse_{0, 0};
    int grab_ = 0;
};

}  // namespace

void Track(HWND hwnd, int which, POINT windowPoint) { Tracker(hwnd, which).Run(windowPoint); }

}  // namespace win::scrollbar
