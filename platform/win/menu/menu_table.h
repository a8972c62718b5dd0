// The menu model behind HMENU handles: every menu of a desktop lives in one table, so that a
// destroyed or foreign handle is recognised instead of being followed.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/win/types.h"

namespace win::menu {

// The state bits an item keeps (everything else of the flags given to AppendMenu and its
// kin only says how to address or interpret the arguments).
constexpr UINT ITEM_STATE_BITS = 0x0001 /*GRAYED*/ | 0x0002 /*DISABLED*/ | 0x0008 /*CHECKED*/ |
                                 0x0010 /*POPUP*/ | 0x0020 /*MENUBARBREAK*/ | 0x0040 /*MENUBREAK*/ |
                                 0x0800 /*SEPARATOR*/ | 0x4000 /*HELP*/;

struct MenuItem {
    UINT flags = 0;       // ITEM_STATE_BITS only
    UINT id = 0;          // command id; 0 for separators and popups
    std::string text;     // with & mnemonics and an optional "\t" accelerator column
    HMENU popup = nullptr;

    bool IsPopup() const { return popup != nullptr; }
    bool IsSeparator() const { return (flags & 0x0800) != 0; }
    bool IsInactive() const { return (flags & 0x0003) != 0; }  // grayed or disabled
};

struct Menu {
    bool isPopup = false;
    std::vector<MenuItem> items;
};

class MenuTable {
public:
    HMENU Create(bool popup);
    Menu* Find(HMENU menu);
    // Removes the menu and, recursively, every popup it holds.
    void Destroy(HMENU menu);

private:
    std::unordered_map<std::uintptr_t, std::unique_ptr<Menu>> menus_;
    std::uintptr_t next_ = 0x10000;
};

MenuTable& Menus();

// Where an item lives: its menu, the position in it, and the item.
struct ItemRef {
    HMENU menu = nullptr;
    int position = -1;
    MenuItem* item = nullptr;
    explicit operator bool() const { return item != nullptr; }
};

// By position (MF_BYPOSITION in flags) in `menu` itself, or by command id in `menu` and,
// depth first in item order, inside all its popups.
ItemRef FindItem(HMENU menu, UINT idOrPosition, UINT flags);

// The menu bar of a window, null when none or when its handle is no longer a menu.
HMENU WindowMenu(HWND hwnd);

// The text shown for an item: the part before "\t", and the accelerator column after it.
std::string LabelPart(const std::string& text);
std::string AcceleratorPart(const std::string& text);

}  // namespace win::menu
