// Drawing and geometry of popup menus and the menu bar, in the classic look.
#include <algorithm>

#include "platform/win/gdi.h"
#include "platform/win/menu/menu_draw.h"
#include "platform/win/metrics.h"

namespace win::menu {
namespace {

// A memory DC with the menu font, for measuring.
class MeasureDc {
public:
    // Without a DC the object still works: Width then gives 0 for every text, and a layout is made
    // from the fixed paddings alone.
    MeasureDc() : dc_(CreateCompatibleDC(nullptr)) {
        if (dc_) old_ = SelectObject(dc_, MenuFont());
    }
    ~MeasureDc() {
        if (dc_) {
            // The font must be out of the DC before the DC is deleted. It is a stock object, so it
            // is not deleted itself.
            SelectObject(dc_, old_);
            DeleteDC(dc_);
        }
    }
    // A copy would delete the same DC a second time.
    MeasureDc(const MeasureDc&) = delete;
    MeasureDc& operator=(const MeasureDc&) = delete;
    int Width(const std::string& text) const {
        if (!dc_ || text.empty()) return 0;
        RECT r{0, 0, 0, 0};
        // DT_CALCRECT only sizes `r` and draws nothing. DrawLabel also leaves out DT_NOPREFIX, so
        // an ampersand marking a mnemonic is treated alike in measuring and drawing.
        DrawTextA(dc_, text.c_str(), static_cast<int>(text.size()), &r, DT_SINGLELINE | DT_CALCRECT);
        return r.right - r.left;
    }

private:
    HDC dc_;
    HGDIOBJ old_ = nullptr;
};

// Leaves the DC's text colour and background mode changed. The caller must have selected the menu
// font and, for a selected item, filled the highlight already, because the text is drawn
// transparently over it.
void DrawLabel(HDC dc, const std::string& text, RECT r, UINT align, bool grayed, bool selected) {
    const int n = static_cast<int>(text.size());
    // DT_VCENTER takes effect only together with DT_SINGLELINE.
    const UINT format = DT_SINGLELINE | DT_VCENTER | align;
    SetBkMode(dc, TRANSPARENT);
    if (grayed && !selected) {
        // Grayed text is embossed: a highlight copy one pixel down and right, the shadow on top.
        RECT shifted = r;
        OffsetRect(&shifted, 1, 1);
        SetTextColor(dc, GetSysColor(COLOR_BTNHIGHLIGHT));
        DrawTextA(dc, text.c_str(), n, &shifted, format);
        SetTextColor(dc, GetSysColor(COLOR_BTNSHADOW));
    } else if (grayed) {
        SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
    } else {
        SetTextColor(dc, GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_MENUTEXT));
    }
    DrawTextA(dc, text.c_str(), n, &r, format);
}

void FillSolid(HDC dc, const RECT& r, COLORREF color) {
    HBRUSH brush = CreateSolidBrush(color);
    FillRect(dc, &r, brush);
    DeleteObject(brush);
}

// A check mark of 7 by 7 pixels with its corner at the centre left of `box`.
void DrawCheck(HDC dc, const RECT& box, COLORREF color) {
    const int cx = box.left + (box.right - box.left - 7) / 2;
    const int cy = box.top + (box.bottom - box.top - 7) / 2;
    // The top of each column's stroke, relative to `cy`. Strokes are 3 pixels high, so the lowest,
    // at 4, ends at 7, the full height: a short arm falls over three columns and a longer one
    // climbs over the rest.
    static constexpr int COLUMN_TOP[7] = {2, 3, 4, 3, 2, 1, 0};
    for (int i = 0; i < 7; ++i) {
        const RECT stroke{cx + i, cy + COLUMN_TOP[i], cx + i + 1, cy + COLUMN_TOP[i] + 3};
        FillSolid(dc, stroke, color);
    }
}

// A solid triangle pointing right, 4 pixels wide and 7 high, centred in `box`.
void DrawArrow(HDC dc, const RECT& box, COLORREF color) {
    const int x = box.left + (box.right - box.left - 4) / 2;
    const int y = box.top + (box.bottom - box.top - 7) / 2;
    for (int i = 0; i < 4; ++i) {
        // Each column loses a pixel at both ends: the heights are 7, 5, 3 and 1, with the tip on
        // the middle row.
        const RECT column{x + i, y + i, x + i + 1, y + 7 - i};
        FillSolid(dc, column, color);
    }
}

}  // namespace

// Measuring and drawing both take their font from here, so the computed widths fit the drawn text.
HFONT MenuFont() { return static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT)); }

int MenuLineHeight() {
    HDC dc = CreateCompatibleDC(nullptr);
    if (!dc) return 13;
    HGDIOBJ old = SelectObject(dc, MenuFont());
    TEXTMETRICA tm{};
    const int h = GetTextMetricsA(dc, &tm) ? static_cast<int>(tm.tmHeight) : 13;
    SelectObject(dc, old);
    DeleteDC(dc);
    return h;
}

// The text line gets 4 pixels of room unless the system's menu height asks for more: a line of 13
// gives 17, until SM_CYMENU exceeds 19.
int PopupItemHeight() { return std::max(MenuLineHeight() + 4, GetSystemMetrics(SM_CYMENU) - 2); }

// Works in two passes, since every item's rectangle needs the width of the widest label and
// accelerator. Separators get a rectangle too, so that index i in the layout is index i in the
// menu.
PopupLayout LayoutPopup(const Menu& menu) {
    PopupLayout layout;
    MeasureDc measure;
    int labelWidth = 0;
    int accelWidth = 0;
    for (const MenuItem& item : menu.items) {
        if (item.IsSeparator()) continue;
        labelWidth = std::max(labelWidth, measure.Width(LabelPart(item.text)));
        accelWidth = std::max(accelWidth, measure.Width(AcceleratorPart(item.text)));
    }
    // The gap before the accelerator column is counted only when some item has an accelerator.
    const int width = POPUP_FRAME * 2 + CHECK_COLUMN + labelWidth + (accelWidth ? ACCEL_GAP + accelWidth : 0) +
                      ARROW_COLUMN;
    layout.accelX = POPUP_FRAME + CHECK_COLUMN + labelWidth + ACCEL_GAP;
    const int itemHeight = PopupItemHeight();
    int y = POPUP_FRAME;
    for (const MenuItem& item : menu.items) {
        const int h = item.IsSeparator() ? SEPARATOR_HEIGHT : itemHeight;
        layout.items.push_back(RECT{POPUP_FRAME, y, width - POPUP_FRAME, y + h});
        y += h;
    }
    layout.size = SIZE{std::max(width, 40), y + POPUP_FRAME};
    return layout;
}

// Places the items from left to right, wrapping into further rows within `width`. The rectangles
// are in the coordinates of `origin`, one for each menu item in order.
BarLayout LayoutBar(const Menu& menu, POINT origin, int width) {
    BarLayout layout;
    MeasureDc measure;
    const int rowHeight = GetSystemMetrics(SM_CYMENU);
    int x = origin.x;
    int row = 0;
    for (const MenuItem& item : menu.items) {
        const int w = measure.Width(LabelPart(item.text)) + 2 * BAR_ITEM_PADDING;
        // An item that does not fit starts the next row, unless it is the first of its row.
        if (x > origin.x && x + w > origin.x + width) {
            // With `origin.x` 0 and `width` 100, items 60 and 50 wide would end at 110, so the
            // second goes to x 0 of the next row. An item wider than the bar stays alone in its
            // row.
            ++row;
            x = origin.x;
        }
        const int top = origin.y + row * rowHeight;
        layout.items.push_back(RECT{x, top, x + w, top + rowHeight});
        x += w;
    }
    // `row` counts from 0, so a menu without items still takes one row.
    layout.rows = row + 1;
    return layout;
}

// Draws with the popup's top-left corner at 0, 0. `layout` must be computed from the same menu in
// its present state; a `selected` that is no item's index, such as -1, highlights nothing.
void DrawPopup(HDC dc, const Menu& menu, const PopupLayout& layout, int selected) {
    RECT frame{0, 0, layout.size.cx, layout.size.cy};
    FillRect(dc, &frame, GetSysColorBrush(COLOR_MENU));
    DrawEdge(dc, &frame, EDGE_RAISED, BF_RECT);
    HGDIOBJ oldFont = SelectObject(dc, MenuFont());
    for (std::size_t i = 0; i < menu.items.size() && i < layout.items.size(); ++i) {
        const MenuItem& item = menu.items[i];
        const RECT& r = layout.items[i];
        if (item.IsSeparator()) {
            // The groove is a shadow line with a highlight line below it, meeting at the middle:
            // for a separator from 10 to 18 they are rows 13 and 14.
            const int mid = (r.top + r.bottom) / 2 - 1;
            FillSolid(dc, RECT{r.left + 1, mid, r.right - 1, mid + 1}, GetSysColor(COLOR_BTNSHADOW));
            FillSolid(dc, RECT{r.left + 1, mid + 1, r.right - 1, mid + 2}, GetSysColor(COLOR_BTNHIGHLIGHT));
            continue;
        }
        const bool isSelected = static_cast<int>(i) == selected;
        const bool grayed = (item.flags & MF_GRAYED) != 0;
        if (isSelected) FillSolid(dc, r, GetSysColor(COLOR_HIGHLIGHT));
        // For the check mark and the arrow only. DrawLabel chooses the text colours itself,
        // because grayed text that is not selected takes two.
        const COLORREF ink = isSelected ? GetSysColor(grayed ? COLOR_GRAYTEXT : COLOR_HIGHLIGHTTEXT)
                                        : GetSysColor(grayed ? COLOR_GRAYTEXT : COLOR_MENUTEXT);
        if (item.flags & MF_CHECKED) DrawCheck(dc, RECT{r.left, r.top, r.left + CHECK_COLUMN, r.bottom}, ink);
        RECT text{r.left + CHECK_COLUMN, r.top, r.right - ARROW_COLUMN, r.bottom};
        DrawLabel(dc, LabelPart(item.text), text, DT_LEFT, grayed, isSelected);
        const std::string accel = AcceleratorPart(item.text);
        // Accelerators line up in their own column.
        const RECT accelRect{layout.accelX, r.top, r.right - ARROW_COLUMN, r.bottom};
        if (!accel.empty()) DrawLabel(dc, accel, accelRect, DT_LEFT, grayed, isSelected);
        if (item.popup) DrawArrow(dc, RECT{r.right - ARROW_COLUMN, r.top, r.right, r.bottom}, ink);
    }
    SelectObject(dc, oldFont);
}

// `barRect` serves only for the background; the items are drawn where `layout` puts them, so both
// must be in the same coordinates.
void DrawBar(HDC dc, const Menu& menu, const RECT& barRect, const BarLayout& layout, int selected) {
    FillRect(dc, &barRect, GetSysColorBrush(COLOR_MENU));
    HGDIOBJ oldFont = SelectObject(dc, MenuFont());
    for (std::size_t i = 0; i < menu.items.size() && i < layout.items.size(); ++i) {
        const MenuItem& item = menu.items[i];
        const RECT& r = layout.items[i];
        const bool isSelected = static_cast<int>(i) == selected;
        if (isSelected) FillSolid(dc, r, GetSysColor(COLOR_HIGHLIGHT));
        // The rectangle is the label's width plus padding on both sides, so centring leaves
        // BAR_ITEM_PADDING at each end.
        DrawLabel(dc, LabelPart(item.text), r, DT_CENTER, (item.flags & MF_GRAYED) != 0, isSelected);
    }
    SelectObject(dc, oldFont);
}

}  // namespace win::menu
