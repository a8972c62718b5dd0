// Device contexts for windows, made by the drawing module for the window system's painting.
#pragma once

#include "platform/win/types.h"

namespace win::internal {

// A device context on a window's client area (clientArea true) or whole window, clipped to
// what is visible of it and, when `clip` is given, to that rectangle (in the DC's own
// coordinates). Released with ReleaseDC like any window DC.
HDC CreateWindowDc(HWND hwnd, bool clientArea, const RECT* clip);

}  // namespace win::internal
