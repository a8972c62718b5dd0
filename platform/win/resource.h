// The program's compiled-in resources: string table, menus, accelerators, dialog templates,
// icons and the version block. The resources layer describes them as plain data tables and
// registers them once at start-up; the window system finds them by integer id, the way a
// module's resource section is searched.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/win/constants.h"
#include "platform/win/types.h"

namespace win {

struct StringResource {
    UINT id;
    std::string text;
};

// One menu item. A popup (MF_POPUP in flags) has children and no id; a separator has
// MF_SEPARATOR, no text and no id. flags may carry MF_CHECKED, MF_GRAYED, MF_DISABLED.
struct MenuItemResource {
    UINT flags = 0;
    UINT id = 0;
    std::string text;
    std::vector<MenuItemResource> children;
};

struct MenuResource {
    UINT id;
    std::vector<MenuItemResource> items;  // the items of the menu bar, in order
};

struct AcceleratorResource {
    UINT id;
    std::vector<ACCEL> entries;
};

// A control of a dialog template. className is a window class name ("BUTTON", "EDIT",
// "STATIC", or a registered class such as a custom control). For SS_ICON statics, text
// holds the icon's id as "#128".
struct DialogItemResource {
    std::string className;
    std::string text;
    int id = 0;
    short x = 0, y = 0, cx = 0, cy = 0;  // dialog units
    DWORD style = 0;
    DWORD exStyle = 0;
};

struct DialogResource {
    UINT id;
    DWORD style = 0;
    DWORD exStyle = 0;
    short x = 0, y = 0, cx = 0, cy = 0;  // dialog units
    std::string caption;
    WORD pointSize = 8;  // with DS_SETFONT
    std::string faceName;
    std::vector<DialogItemResource> items;  // template order, which is also tab order
};

// One image of an icon: palette-indexed pixels (16 colours) with a transparency mask.
struct IconImageResource {
    int width = 0;
    int height = 0;
    std::vector<COLORREF> palette;     // up to 16 entries
    std::vector<std::uint8_t> pixels;  // width * height palette indices, top row first
    std::vector<std::uint8_t> mask;    // width * height: 1 = transparent, 0 = opaque
};

struct IconResource {
    UINT id;
    std::vector<IconImageResource> images;  // e.g. 32 x 32 and 16 x 16
};

struct VersionResource {
    WORD fileVersion[4] = {0, 0, 0, 0};
    WORD productVersion[4] = {0, 0, 0, 0};
    DWORD fileFlagsMask = 0;
    DWORD fileFlags = 0;
    DWORD fileOS = 0;
    DWORD fileType = 0;
    DWORD fileSubtype = 0;
    std::string language;  // e.g. "040904B0"
    WORD translationLanguage = 0;
    WORD translationCodePage = 0;
    std::vector<std::pair<std::string, std::string>> strings;  // CompanyName, ...
};

struct ResourceTable {
    std::vector<StringResource> strings;
    std::vector<MenuResource> menus;
    std::vector<AcceleratorResource> accelerators;
    std::vector<DialogResource> dialogs;
    std::vector<IconResource> icons;
    VersionResource version;
};

// Makes a table the module's resources; the table must outlive its use. A later call
// replaces the earlier table.
void RegisterResources(const ResourceTable* table);
const ResourceTable* RegisteredResources();

// Lookup by id; null when absent.
const StringResource* FindStringResource(UINT id);
const MenuResource* FindMenuResource(UINT id);
const AcceleratorResource* FindAcceleratorResource(UINT id);
const DialogResource* FindDialogResource(UINT id);
const IconResource* FindIconResource(UINT id);

// The integer id a resource name stands for: MAKEINTRESOURCE(id) or the text "#id".
// False for any other name.
bool ResourceIdFromName(LPCSTR name, UINT& id);

}  // namespace win

int LoadStringA(HINSTANCE instance, UINT id, LPSTR buffer, int bufferSize);
