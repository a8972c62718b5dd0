// Menus as data: creation, items, states and lookups by position or by command id.
#include <algorithm>
#include <cstring>

#include "platform/win/menu.h"
#include "platform/win/menu/menu_table.h"

namespace win::menu {

// Keeps menus in a table keyed by handle and implements the menu calls on top of it. Handles are
// counter values, not pointers, and are not reused, so a destroyed handle simply fails the lookup
// in Find. Calls that address one item go through FindItem, which yields the owning menu, the
// position and a pointer into that menu's item vector. That pointer holds only until the vector
// changes, so whatever is needed from the item is read before an insert, erase or replacement. A
// popup belongs to the item that holds it and is destroyed along with it, except through
// RemoveMenu.
HMENU MenuTable::Create(bool popup) {
    const std::uintptr_t key = next_++;
    auto m = std::make_unique<Menu>();
    m->isPopup = popup;
    menus_.emplace(key, std::move(m));
    return reinterpret_cast<HMENU>(key);
}

Menu* MenuTable::Find(HMENU menu) {
    const auto it = menus_.find(reinterpret_cast<std::uintptr_t>(menu));
    return it == menus_.end() ? nullptr : it->second.get();
}

void MenuTable::Destroy(HMENU menu) {
    const auto it = menus_.find(reinterpret_cast<std::uintptr_t>(menu));
    if (it == menus_.end()) return;
    // The menu leaves the table before its popups are visited, so a popup that refers back to it
    // finds nothing and the recursion ends. The local owner keeps the items alive during the loop.
    std::unique_ptr<Menu> owned = std::move(it->second);
    menus_.erase(it);
    for (const MenuItem& item : owned->items)
        if (item.popup) Destroy(item.popup);
}

namespace {

ItemRef FindByCommand(HMENU menu, UINT id, int depth) {
    Menu* m = Menus().Find(menu);
    // The depth limit ends the search when menus contain each other; levels 0 to 32 are searched.
    if (m == nullptr || depth > 32) return {};
    for (int i = 0; i < static_cast<int>(m->items.size()); ++i) {
        MenuItem& item = m->items[static_cast<std::size_t>(i)];
        // An item with a popup is only descended into and never matches by id itself, so such
        // items are reached by position.
        if (item.popup) {
            if (ItemRef found = FindByCommand(item.popup, id, depth + 1)) return found;
        } else if (!item.IsSeparator() && item.id == id) {
            return {menu, i, &item};
        }
    }
    return {};
}

// Fills an item from the arguments of AppendMenu, InsertMenu and ModifyMenu.
bool MakeItem(UINT flags, UINT_PTR idOrPopup, LPCSTR text, MenuItem& item) {
    // Addressing bits such as MF_BYPOSITION are dropped here, which lets callers pass their flags
    // through unchanged.
    item.flags = flags & ITEM_STATE_BITS;
    item.popup = nullptr;
    item.id = 0;
    item.text.clear();
    if (flags & MF_POPUP) {
        const HMENU popup = reinterpret_cast<HMENU>(idOrPopup);
        Menu* sub = Menus().Find(popup);
        // A handle that is not in the table is refused, and the callers then return before
        // touching the menu.
        if (sub == nullptr) return false;
        // A menu made with CreateMenu counts as a popup once it is attached to an item.
        sub->isPopup = true;
        item.popup = popup;
    } else if (!(flags & MF_SEPARATOR)) {
        item.id = static_cast<UINT>(idOrPopup & 0xFFFFFFFFu);
    }
    // Bitmap and owner-drawn items carry a handle or a value, not a text.
    if (!(flags & (MF_SEPARATOR | MF_BITMAP | MF_OWNERDRAW)) && text != nullptr) item.text = text;
    return true;
}

}  // namespace

ItemRef FindItem(HMENU menu, UINT idOrPosition, UINT flags) {
    // A position is looked up in this one menu only, while a command id is also searched for in
    // nested popups.
    if (flags & MF_BYPOSITION) {
        Menu* m = Menus().Find(menu);
        if (m == nullptr || idOrPosition >= m->items.size()) return {};
        return {menu, static_cast<int>(idOrPosition), &m->items[idOrPosition]};
    }
    return FindByCommand(menu, idOrPosition, 0);
}

// Without a tab, find gives npos and substr returns the whole text. "&Open\tCtrl+O" gives "&Open"
// here and "Ctrl+O" from AcceleratorPart.
std::string LabelPart(const std::string& text) { return text.substr(0, text.find('\t')); }

std::string AcceleratorPart(const std::string& text) {
    const auto tab = text.find('\t');
    return tab == std::string::npos ? std::string() : text.substr(tab + 1);
}

}  // namespace win::menu

using win::menu::ItemRef;
using win::menu::Menus;

HMENU CreateMenu() { return Menus().Create(false); }
HMENU CreatePopupMenu() { return Menus().Create(true); }

BOOL DestroyMenu(HMENU menu) {
    if (Menus().Find(menu) == nullptr) return FALSE;
    Menus().Destroy(menu);
    return TRUE;
}

BOOL IsMenu(HMENU menu) { return Menus().Find(menu) != nullptr ? TRUE : FALSE; }

BOOL AppendMenuA(HMENU menu, UINT flags, UINT_PTR idOrPopup, LPCSTR text) {
    win::menu::Menu* m = Menus().Find(menu);
    if (m == nullptr) return FALSE;
    win::menu::MenuItem item;
    if (!win::menu::MakeItem(flags, idOrPopup, text, item)) return FALSE;
    m->items.push_back(std::move(item));
    return TRUE;
}

BOOL InsertMenuA(HMENU menu, UINT position, UINT flags, UINT_PTR idOrPopup, LPCSTR text) {
    HMENU target = menu;
    std::size_t at = 0;
    if (flags & MF_BYPOSITION) {
        win::menu::Menu* m = Menus().Find(menu);
        if (m == nullptr) return FALSE;
        // A position past the end appends, as 0xFFFFFFFF is meant to.
        at = std::min<std::size_t>(position, m->items.size());
    } else {
        const ItemRef ref = win::menu::FindItem(menu, position, MF_BYCOMMAND);
        if (!ref) return FALSE;
        // The id may be found in a nested popup; the new item then goes into that popup, in front
        // of the item found, and not into the menu passed in.
        target = ref.menu;
        at = static_cast<std::size_t>(ref.position);
    }
    win::menu::MenuItem item;
    if (!win::menu::MakeItem(flags, idOrPopup, text, item)) return FALSE;
    win::menu::Menu* m = Menus().Find(target);
    m->items.insert(m->items.begin() + static_cast<std::ptrdiff_t>(at), std::move(item));
    return TRUE;
}

BOOL ModifyMenuA(HMENU menu, UINT position, UINT flags, UINT_PTR idOrPopup, LPCSTR text) {
    const ItemRef ref = win::menu::FindItem(menu, position, flags);
    if (!ref) return FALSE;
    win::menu::MenuItem item;
    // The new item is built first, so a bad popup handle leaves the old item and its popup
    // untouched.
    if (!win::menu::MakeItem(flags, idOrPopup, text, item)) return FALSE;
    const HMENU oldPopup = ref.item->popup;
    const HMENU owner = ref.menu;
    const int at = ref.position;
    // The replaced item's popup goes with it, unless the new item keeps the same one.
    if (oldPopup && oldPopup != item.popup) Menus().Destroy(oldPopup);
    Menus().Find(owner)->items[static_cast<std::size_t>(at)] = std::move(item);
    return TRUE;
}

namespace {
BOOL RemoveItem(HMENU menu, UINT position, UINT flags, bool destroyPopup) {
    const ItemRef ref = win::menu::FindItem(menu, position, flags);
    if (!ref) return FALSE;
    // The popup handle is read before the erase, which leaves ref.item pointing at a removed or
    // shifted element.
    const HMENU popup = ref.item->popup;
    auto& items = Menus().Find(ref.menu)->items;
    items.erase(items.begin() + ref.position);
    if (destroyPopup && popup) Menus().Destroy(popup);
    return TRUE;
}
}  // namespace

BOOL DeleteMenu(HMENU menu, UINT position, UINT flags) { return RemoveItem(menu, position, flags, true); }
// The popup of a removed item stays in the table, so its handle remains usable and the caller has
// to attach it again or destroy it.
BOOL RemoveMenu(HMENU menu, UINT position, UINT flags) { return RemoveItem(menu, position, flags, false); }

UINT GetMenuState(HMENU menu, UINT idOrPosition, UINT flags) {
    const ItemRef ref = win::menu::FindItem(menu, idOrPosition, flags);
    // All bits set means the item was not found, which differs from 0, the state of a plain
    // enabled item.
    if (!ref) return 0xFFFFFFFFu;
    UINT state = ref.item->flags & ~MF_POPUP;
    if (ref.item->popup) {
        // A popup item answers its item count in the high byte and its flags in the low byte.
        const win::menu::Menu* sub = Menus().Find(ref.item->popup);
        const UINT count = sub ? static_cast<UINT>(sub->items.size()) : 0;
        // A grayed popup item with 3 entries answers 0x0311: 3 in the high byte, MF_POPUP (0x10)
        // and MF_GRAYED (0x01) in the low one. The count is cut to 8 bits, so 256 entries read as
        // 0.
        state = ((count & 0xFF) << 8) | ((state | MF_POPUP) & 0xFF);
    }
    return state;
}

DWORD CheckMenuItem(HMENU menu, UINT idOrPosition, UINT flags) {
    const ItemRef ref = win::menu::FindItem(menu, idOrPosition, flags);
    if (!ref) return 0xFFFFFFFFu;
    const DWORD previous = ref.item->flags & MF_CHECKED;
    // Only the check bit changes; the other state bits stay. The result is the old bit, MF_CHECKED
    // or 0.
    ref.item->flags = (ref.item->flags & ~MF_CHECKED) | (flags & MF_CHECKED);
    return previous;
}

BOOL EnableMenuItem(HMENU menu, UINT idOrPosition, UINT flags) {
    const ItemRef ref = win::menu::FindItem(menu, idOrPosition, flags);
    // The result carries the old gray and disable bits rather than a plain truth value, so -1 is
    // what tells a missing item from one that was enabled, which answers 0.
    if (!ref) return -1;
    const BOOL previous = static_cast<BOOL>(ref.item->flags & (MF_GRAYED | MF_DISABLED));
    // Both bits are cleared before the new ones are set, so passing neither enables the item.
    ref.item->flags = (ref.item->flags & ~(MF_GRAYED | MF_DISABLED)) | (flags & (MF_GRAYED | MF_DISABLED));
    return previous;
}

int GetMenuItemCount(HMENU menu) {
    const win::menu::Menu* m = Menus().Find(menu);
    // An unknown handle answers -1, an empty menu 0.
    return m ? static_cast<int>(m->items.size()) : -1;
}

UINT GetMenuItemID(HMENU menu, int position) {
    if (position < 0) return 0xFFFFFFFFu;
    const ItemRef ref = win::menu::FindItem(menu, static_cast<UINT>(position), MF_BYPOSITION);
    // An item with a popup has no command id and answers the same as a missing one; a separator
    // answers its stored id, 0.
    if (!ref || ref.item->popup) return 0xFFFFFFFFu;
    return ref.item->id;
}

HMENU GetSubMenu(HMENU menu, int position) {
    if (position < 0) return nullptr;
    const ItemRef ref = win::menu::FindItem(menu, static_cast<UINT>(position), MF_BYPOSITION);
    return ref ? ref.item->popup : nullptr;
}

int GetMenuStringA(HMENU menu, UINT idOrPosition, LPSTR buffer, int bufferSize, UINT flags) {
    const ItemRef ref = win::menu::FindItem(menu, idOrPosition, flags);
    if (!ref) return 0;
    const std::string& text = ref.item->text;
    // Without a buffer the call answers the full length, not counting the terminator.
    if (buffer == nullptr || bufferSize <= 0) return static_cast<int>(text.size());
    // One byte is kept for the terminator: "Open" with a buffer of 3 stores "Op" and returns 2.
    // The stored text is copied as it is, including the & and the tab column.
    const int n = std::min(static_cast<int>(text.size()), bufferSize - 1);
    std::memcpy(buffer, text.data(), static_cast<std::size_t>(n));
    buffer[n] = '\0';
    return n;
}
