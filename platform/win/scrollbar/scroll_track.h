// Mouse tracking on a window scroll bar, from the button press to its release.
#pragma once

#include "platform/win/types.h"

namespace win::scrollbar {

// The timer that repeats arrow and page scrolling while the button is held.
constexpr UINT_PTR REPEAT_TIMER_ID = 0x7FFF5C01;
constexpr UINT REPEAT_DELAY_MS = 400;
constexpr UINT REPEAT_INTERVAL_MS = 50;

// Runs a modal loop from a button press at `windowPoint` (window coordinates) on bar `which`
// of hwnd until the button is released or the capture is lost: arrows and page areas send
// WM_VSCROLL / WM_HSCROLL line and page codes at once and then repeatedly while held, the
// thumb sends SB_THUMBTRACK as it moves and SB_THUMBPOSITION on release; every press ends
// with SB_ENDSCROLL. Other messages arriving meanwhile are dispatched as usual.
void Track(HWND hwnd, int which, POINT windowPoint);

}  // namespace win::scrollbar
