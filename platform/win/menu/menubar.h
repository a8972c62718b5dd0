// The menu bar's geometry on a window, shared by the non-client part and menu sessions.
#pragma once

#include <vector>

#include "platform/win/types.h"

namespace win::menu {

// The bar item rectangles of a window's menu bar in screen coordinates; empty when the
// window shows no bar.
std::vector<RECT> BarItemsOnScreen(HWND frame);

// Repaints the bar of a window (after the highlight moved).
void RedrawBar(HWND frame);

}  // namespace win::menu
