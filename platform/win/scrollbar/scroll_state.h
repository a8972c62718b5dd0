// The per-window state of the two window scroll bars, and their geometry in the window.
#pragma once

#include "platform/win/types.h"

namespace win::scrollbar {

struct Bar {
    int minPos = 0;
    int maxPos = 100;
    UINT page = 0;
    int pos = 0;
    int trackPos = 0;
    bool tracking = false;     // the thumb is being dragged: it is drawn at trackPos
    UINT disabledArrows = 0;   // ESB_DISABLE_LTUP | ESB_DISABLE_RTDN
    bool noScrollDisabled = false;  // shown disabled by SIF_DISABLENOSCROLL
};

struct WindowBars {
    Bar horz;
    Bar vert;
    // The part being pressed, for drawing it pushed.
    int pressedBar = -1;  // SB_HORZ, SB_VERT or -1
    int pressedZone = 0;  // a Zone value
};

// The window's bars; null when hwnd is no window.
WindowBars* BarsOf(HWND hwnd);
Bar* BarOf(HWND hwnd, int which);

// Whether the bar is shown (its WS_VSCROLL / WS_HSCROLL style bit).
bool IsShown(HWND hwnd, int which);
// Whether the bar accepts no input at all.
bool IsDisabled(const Bar& bar);
// The largest position the thumb can reach: maxPos - max(page, 1) + 1, at least minPos.
int LastPosition(const Bar& bar);

// Regions of a bar along its length.
enum class Zone { None = 0, LineUp, PageUp, Thumb, PageDown, LineDown };

struct Layout {
    RECT bar{0, 0, 0, 0};         // window coordinates
    bool vertical = true;
    int arrow = 0;                // length of each arrow button
    int thumbStart = 0;           // offset of the thumb along the bar from bar start
    int thumbLength = 0;          // 0 when there is no thumb
    int trackStart = 0;           // offset of the track (after the first arrow)
    int trackLength = 0;
    int Length() const { return vertical ? bar.bottom - bar.top : bar.right - bar.left; }
};

// The bar's rectangle in window coordinates; false when it is not shown.
bool BarRect(HWND hwnd, int which, RECT& rect);
// The layout of a shown bar, the thumb at `position`.
Layout ComputeLayout(const RECT& bar, bool vertical, const Bar& state, int position);
Zone ZoneAt(const Layout& layout, POINT windowPoint);
// The position whose thumb starts `thumbOffset` pixels into the track.
int PositionForThumb(const Layout& layout, const Bar& state, int thumbOffset);

// Repaints the shown bars of hwnd straight away (the mouse's pressing and dragging, which
// loops until the button is released, shows each change as it happens).
void RedrawBars(HWND hwnd);
// A change of the bars' state: they are drawn at the window's next frame paint (WM_NCPAINT,
// before its next WM_PAINT or when the queue is next asked for paints), so a burst of changes
// is drawn once. What the calls return and GetScrollInfo reads is the new state at once.
void InvalidateBars(HWND hwnd);
// Shows or hides bars by their style bits (WS_HSCROLL, WS_VSCROLL) and lets the frame be
// computed again when that changed anything.
void SetStyleBits(HWND hwnd, DWORD bits, bool shown);
void SetShown(HWND hwnd, int which, bool shown);

}  // namespace win::scrollbar
