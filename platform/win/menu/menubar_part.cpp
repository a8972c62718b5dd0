// The menu bar's share of the non-client area: SM_CYMENU-high rows at the top of the client
// area of a top-level window with a menu; it draws the bar, answers HTMENU and starts a menu
// session when pressed.
#include <algorithm>
#include <cctype>

#include "platform/win/desktop.h"
#include "platform/win/gdi.h"
#include "platform/win/internal/extension.h"
#include "platform/win/internal/nonclient.h"
#include "platform/win/menu/menu_draw.h"
#include "platform/win/menu/menu_tracker.h"
#include "platform/win/menu/menubar.h"
#include "platform/win/menu.h"
#include "platform/win/metrics.h"
#include "platform/win/window.h"

namespace win::menu {
namespace {

// Where the bar lies in its window (window coordinates), as last computed for WM_NCCALCSIZE,
// and the menu shown there. The window's menu goes away with the window, as on the platform.
struct MenuBarData {
    bool shown = false;
    RECT bar{0, 0, 0, 0};
    HMENU menu = nullptr;

    MenuBarData() = default;
    MenuBarData(const MenuBarData&) = delete;
    MenuBarData& operator=(const MenuBarData&) = delete;
    // The menu last recorded by CalcSize is destroyed with this data. That is why copying is
    // deleted: a second copy would destroy the same handle again. With no current desktop the call
    // is skipped.
    ~MenuBarData() {
        if (menu != nullptr && win::CurrentDesktop() != nullptr) DestroyMenu(menu);
    }
};

// Painting, presses and BarItemsOnScreen all get their item rectangles here, laid out afresh from
// the rectangle CalcSize stored. The outputs are usable only when it returns true; on false, menu
// may have been set to null.
bool CurrentLayout(HWND hwnd, RECT& bar, BarLayout& layout, const Menu*& menu) {
    const HMENU handle = WindowMenu(hwnd);
    MenuBarData* data = win::internal::WindowData<MenuBarData>(hwnd);
    if (handle == nullptr || data == nullptr || !data->shown) return false;
    menu = Menus().Find(handle);
    if (menu == nullptr) return false;
    bar = data->bar;
    layout = LayoutBar(*menu, POINT{bar.left, bar.top}, bar.right - bar.left);
    return true;
}

class MenuBar final : public win::internal::INonClientPart {
public:
    void CalcSize(HWND hwnd, RECT& client) override {
        MenuBarData* data = win::internal::WindowData<MenuBarData>(hwnd);
        if (data == nullptr) return;
        const HMENU handle = WindowMenu(hwnd);
        const Menu* menu = handle ? Menus().Find(handle) : nullptr;
        data->shown = menu != nullptr;
        // Recorded even when null, so a menu taken off the window by SetMenu is no longer
        // destroyed along with it.
        data->menu = handle;
        if (!data->shown) return;
        const BarLayout layout = LayoutBar(*menu, POINT{client.left, client.top}, client.right - client.left);
        // The width decides how many rows the items need. With a 20-pixel SM_CYMENU, two rows and
        // client.top at 30, the bar spans 30 to 70 and the client area then starts at 70.
        const int height = layout.rows * GetSystemMetrics(SM_CYMENU);
        data->bar = RECT{client.left, client.top, client.right, client.top + height};
        // In a window too short for the bar the client area shrinks to zero height instead of
        // turning negative; the stored bar keeps its full height.
        client.top = std::min(client.bottom, client.top + height);
        if (client.top > client.bottom) client.top = client.bottom;
    }

    void Paint(HWND hwnd, HDC windowDc) override {
        RECT bar;
        BarLayout layout;
        const Menu* menu = nullptr;
        if (!CurrentLayout(hwnd, bar, layout, menu)) return;
        DrawBar(windowDc, *menu, bar, layout, BarHighlight(hwnd));
    }

    LRESULT HitTest(HWND hwnd, POINT windowPoint) override {
        MenuBarData* data = win::internal::WindowData<MenuBarData>(hwnd);
        if (data == nullptr || !data->shown || WindowMenu(hwnd) == nullptr) return HTNOWHERE;
        return PtInRect(&data->bar, windowPoint) ? HTMENU : HTNOWHERE;
    }

    bool OnMouse(HWND hwnd, UINT msg, LRESULT hitCode, POINT windowPoint) override {
        // The second press of a double click arrives as its own message, so it has to count as a
        // press too.
        if (hitCode != HTMENU || (msg != WM_NCLBUTTONDOWN && msg != WM_NCLBUTTONDBLCLK)) return false;
        RECT bar;
        BarLayout layout;
        const Menu* menu = nullptr;
        if (!CurrentLayout(hwnd, bar, layout, menu)) return false;
        for (std::size_t i = 0; i < layout.items.size(); ++i) {
            if (PtInRect(&layout.items[i], windowPoint)) {
                // The item index doubles as the bar position TrackBar starts on; 0 means no
                // mnemonic.
                TrackBar(hwnd, static_cast<int>(i), false, 0);
                return true;
            }
        }
        return true;  // the empty part of the bar does nothing
    }

    bool OnKeyboardEntry(HWND hwnd, UINT character) override {
        if (WindowMenu(hwnd) == nullptr) return false;
        // Masking to 0..255 keeps the argument in the range std::tolower accepts. Alt+F arriving
        // as 'F' is passed on as 'f'.
        const char ch = static_cast<char>(std::tolower(static_cast<int>(character & 0xFF)));
        TrackBar(hwnd, -1, true, ch);
        return true;
    }
};

}  // namespace

std::vector<RECT> BarItemsOnScreen(HWND frame) {
    RECT bar;
    BarLayout layout;
    const Menu* menu = nullptr;
    if (!CurrentLayout(frame, bar, layout, menu)) return {};
    RECT window{};
    GetWindowRect(frame, &window);
    // The layout is relative to the window's top-left corner, so with the window at (100, 50) an
    // item whose left is 4 moves to 104.
    for (RECT& r : layout.items) OffsetRect(&r, window.left, window.top);
    return layout.items;
}

void RedrawBar(HWND frame) {
    RECT bar;
    BarLayout layout;
    const Menu* menu = nullptr;
    if (!CurrentLayout(frame, bar, layout, menu)) return;
    // A window DC has its origin at the window's corner, matching the stored bar coordinates, and
    // can draw outside the client area.
    HDC dc = GetWindowDC(frame);
    if (dc == nullptr) return;
    DrawBar(dc, *menu, bar, layout, BarHighlight(frame));
    ReleaseDC(frame, dc);
}

}  // namespace win::menu

namespace win::internal {

INonClientPart& MenuBarPart() {
    // One instance serves all windows, since the class has no fields and the state of each window
    // lives in its MenuBarData.
    static win::menu::MenuBar part;
    return part;
}

}  // namespace win::internal
