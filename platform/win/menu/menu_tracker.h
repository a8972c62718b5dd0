// Menu sessions: the modal loop that runs while a popup menu or the menu bar is active, and
// the popup windows it shows.
#pragma once

#include "platform/win/types.h"

namespace win::menu {

// Shows `menu` as a popup at the screen point and runs until an item is chosen or the menu
// is dismissed. Returns the chosen command id, 0 when none.
UINT TrackPopup(HMENU menu, UINT flags, POINT screenPoint, HWND owner);

// Runs the menu bar of `frame`. item is the bar item to start on (-1: the first);
// byKeyboard opens no drop-down until asked (Alt or F10) unless mnemonic names an item,
// which is then activated. A chosen command is posted to the frame as WM_COMMAND.
void TrackBar(HWND frame, int item, bool byKeyboard, char mnemonic);

// The bar item highlighted by a running session on `frame`'s bar, -1 when none.
int BarHighlight(HWND frame);

// Where item `item` of the open popup level `level` (0: the first popup) of the running
// session is on the screen; false when there is no such item. Lets automation and tests
// point at items.
bool OpenItemScreenRect(int level, int item, RECT& screen);
// The popup window of an open level, null when none.
HWND OpenLevelWindow(int level);

// The popup window class, registered with the standard classes.
inline constexpr const char* POPUP_MENU_CLASS = "#32768";
void RegisterPopupMenuClass();

}  // namespace win::menu
