// Accelerator tables: loading, creation and translation of key messages into commands.
#include <algorithm>

#include "platform/win/input.h"
#include "platform/win/menu.h"
#include "platform/win/menu/accel_table.h"
#include "platform/win/menu/menu_table.h"
#include "platform/win/message.h"
#include "platform/win/resource.h"

namespace win::menu {

bool AcceleratorMatches(const ACCEL& entry, UINT message, WPARAM key, const KeyModifierState& mods) {
    if (entry.fVirt & FVIRTKEY) {
        if (message != WM_KEYDOWN && message != WM_SYSKEYDOWN) return false;
        if (key != entry.key) return false;
        // Every modifier must be exactly as the entry names it: Ctrl+Shift+N is not Ctrl+N.
        return mods.shift == ((entry.fVirt & FSHIFT) != 0) &&
               mods.control == ((entry.fVirt & FCONTROL) != 0) &&
               mods.alt == ((entry.fVirt & FALT) != 0);
    }
    // Character entries match the translated character; Alt decides between the two kinds.
    if (message != WM_CHAR && message != WM_SYSCHAR) return false;
    if (key != entry.key) return false;
    return ((entry.fVirt & FALT) != 0) == (message == WM_SYSCHAR);
}

}  // namespace win::menu

HACCEL CreateAcceleratorTableA(const ACCEL* entries, int count) {
    if (entries == nullptr || count <= 0) return nullptr;
    return win::menu::Accelerators().Create(std::vector<ACCEL>(entries, entries + count));
}

HACCEL LoadAcceleratorsA(HINSTANCE, LPCSTR name) {
    UINT id = 0;
    if (!win::ResourceIdFromName(name, id)) return nullptr;
    const win::AcceleratorResource* res = win::FindAcceleratorResource(id);
    if (res == nullptr || res->entries.empty()) return nullptr;
    return win::menu::Accelerators().Create(res->entries);
}

BOOL DestroyAcceleratorTable(HACCEL table) {
    return win::menu::Accelerators().Destroy(table) ? TRUE : FALSE;
}

int TranslateAcceleratorA(HWND hwnd, HACCEL table, LPMSG msg) {
    if (msg == nullptr) return 0;
    const std::vector<ACCEL>* entries = win::menu::Accelerators().Find(table);
    if (entries == nullptr) return 0;
    const UINT m = msg->message;
    if (m != WM_KEYDOWN && m != WM_SYSKEYDOWN && m != WM_CHAR && m != WM_SYSCHAR) return 0;

    win::menu::KeyModifierState mods;
    mods.shift = GetKeyState(VK_SHIFT) < 0;
    mods.control = GetKeyState(VK_CONTROL) < 0;
    mods.alt = GetKeyState(VK_MENU) < 0 || (m == WM_SYSKEYDOWN && (msg->lParam & KF_ALTDOWN_LPARAM));

    const auto it = std::find_if(entries->begin(), entries->end(), [&](const ACCEL& e) {
        return win::menu::AcceleratorMatches(e, m, msg->wParam, mods);
    });
    if (it == entries->end()) return 0;

    // A command that is an item of the window's menu is refused while the item is grayed or
    // disabled. The window first gets the chance to update the item's state, as before the
    // menu opens.
    const HMENU bar = GetMenu(hwnd);
    if (bar != nullptr) {
        const win::menu::ItemRef ref = win::menu::FindItem(bar, it->cmd, MF_BYCOMMAND);
        if (ref) {
            SendMessageA(hwnd, WM_INITMENU, reinterpret_cast<WPARAM>(bar), 0);
            if (ref.menu != bar) {
                // The position of the popup within its parent menu.
                LPARAM index = 0;
                const win::menu::Menu* top = win::menu::Menus().Find(bar);
                if (top) {
                    for (std::size_t i = 0; i < top->items.size(); ++i)
                        if (top->items[i].popup == ref.menu) index = static_cast<LPARAM>(i);
                }
                SendMessageA(hwnd, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(ref.menu), index);
            }
            const UINT state = GetMenuState(bar, it->cmd, MF_BYCOMMAND);
            if (state != 0xFFFFFFFFu && (state & (MF_GRAYED | MF_DISABLED))) return 1;
        }
    }
    SendMessageA(hwnd, WM_COMMAND, MAKEWPARAM(it->cmd, 1), 0);
    return 1;
}
