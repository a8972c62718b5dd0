// The menu bar of a top-level window. As on the platform, a top-level window's menu is kept
// where a child keeps its id.
#include "platform/win/internal/extension.h"
#include "platform/win/menu.h"
#include "platform/win/menu/menu_table.h"
#include "platform/win/window.h"

namespace win::menu {

HMENU WindowMenu(HWND hwnd) {
    if (!IsWindow(hwnd) || (GetWindowLongA(hwnd, GWL_STYLE) & WS_CHILD)) return nullptr;
    const HMENU menu = reinterpret_cast<HMENU>(GetWindowLongPtrA(hwnd, GWLP_ID));
    return Menus().Find(menu) ? menu : nullptr;
}

}  // namespace win::menu

BOOL SetMenu(HWND hwnd, HMENU menu) {
    if (!IsWindow(hwnd) || (GetWindowLongA(hwnd, GWL_STYLE) & WS_CHILD)) return FALSE;
    if (menu != nullptr && win::menu::Menus().Find(menu) == nullptr) return FALSE;
    SetWindowLongPtrA(hwnd, GWLP_ID, reinterpret_cast<LONG_PTR>(menu));
    // The bar's rows come out of (or go back to) the client area.
    SetWindowPos(hwnd, nullptr, 0, 0, 0, 0,
                 SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    return TRUE;
}

HMENU GetMenu(HWND hwnd) { return win::menu::WindowMenu(hwnd); }

BOOL DrawMenuBar(HWND hwnd) {
    if (win::menu::WindowMenu(hwnd) == nullptr) return FALSE;
    SetWindowPos(hwnd, nullptr, 0, 0, 0, 0,
                 SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    return TRUE;
}

namespace {

// A window's own copy of the system menu, made on first request.
struct SystemMenuSlot {
    HMENU menu = nullptr;
};

}  // namespace

HMENU GetSystemMenu(HWND hwnd, BOOL revert) {
    SystemMenuSlot* slot = win::internal::WindowData<SystemMenuSlot>(hwnd);
    if (slot == nullptr) return nullptr;
    if (revert) {
        if (slot->menu) DestroyMenu(slot->menu);
        slot->menu = nullptr;
        return nullptr;
    }
    if (slot->menu == nullptr || !IsMenu(slot->menu)) {
        slot->menu = CreatePopupMenu();
        AppendMenuA(slot->menu, MF_STRING, SC_CLOSE, "&Close\tAlt+F4");
    }
    return slot->menu;
}
