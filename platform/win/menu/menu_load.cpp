// Menus built from the module's resource tables.
#include "platform/win/menu.h"
#include "platform/win/resource.h"

namespace {

// Builds live menus from a module's menu resource by walking the item tree depth first. Each popup
// is filled before it is attached, so on failure an unattached popup is destroyed here, while
// attached ones go with the menu that holds them.
bool AppendItems(HMENU menu, const std::vector<win::MenuItemResource>& items) {
    for (const win::MenuItemResource& item : items) {
        // MF_END only marks the last item of a resource list and means nothing to AppendMenuA.
        const UINT flags = item.flags & ~MF_END;
        if (flags & MF_POPUP) {
            const HMENU popup = CreatePopupMenu();
            if (popup == nullptr) return false;
            if (!AppendItems(popup, item.children) ||
                !AppendMenuA(menu, flags, reinterpret_cast<UINT_PTR>(popup), item.text.c_str())) {
                DestroyMenu(popup);
                return false;
            }
        } else if (!AppendMenuA(menu, flags, item.id, item.text.c_str())) {
            return false;
        }
    }
    return true;
}

}  // namespace

HMENU LoadMenuA(HINSTANCE, LPCSTR name) {
    UINT id = 0;
    if (!win::ResourceIdFromName(name, id)) return nullptr;
    const win::MenuResource* res = win::FindMenuResource(id);
    if (res == nullptr) return nullptr;
    const HMENU bar = CreateMenu();
    if (!AppendItems(bar, res->items)) {
        // Destroying the bar also frees the popups already attached to it.
        DestroyMenu(bar);
        return nullptr;
    }
    return bar;
}
