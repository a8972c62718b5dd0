// The classic look of menus: the font, the geometry of popup items and bar items, and their
// drawing. Popup windows and the menu bar share it, so what is hit-tested is what is drawn.
#pragma once

#include <string>
#include <vector>

#include "platform/win/menu/menu_table.h"
#include "platform/win/types.h"

namespace win::menu {

HFONT MenuFont();

constexpr int POPUP_FRAME = 3;      // raised edge plus one pixel of padding
constexpr int CHECK_COLUMN = 18;    // room for the check mark left of the text
constexpr int ARROW_COLUMN = 16;    // room for a submenu arrow right of the text
constexpr int ACCEL_GAP = 16;       // between the text and the accelerator column
constexpr int SEPARATOR_HEIGHT = 9;
constexpr int BAR_ITEM_PADDING = 6; // left and right of a bar item's text

int MenuLineHeight();
int PopupItemHeight();

// Item rectangles of a popup in its window's coordinates, and the window size.
struct PopupLayout {
    std::vector<RECT> items;
    SIZE size{0, 0};
    int accelX = 0;  // where the accelerator column starts, in window coordinates
};
PopupLayout LayoutPopup(const Menu& menu);

// Bar item rectangles in window coordinates for a bar starting at `origin` (its top-left)
// that is `width` wide; items wrap into further rows of SM_CYMENU. rows is at least 1.
struct BarLayout {
    std::vector<RECT> items;
    int rows = 1;
};
BarLayout LayoutBar(const Menu& menu, POINT origin, int width);

void DrawPopup(HDC dc, const Menu& menu, const PopupLayout& layout, int selected);
// selected: the highlighted bar item, or -1.
void DrawBar(HDC dc, const Menu& menu, const RECT& barRect, const BarLayout& layout, int selected);

}  // namespace win::menu
