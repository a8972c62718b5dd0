// Menus and popup menus, accelerators.
#pragma once

#include "platform/win/constants.h"
#include "platform/win/types.h"

HMENU CreateMenu();
HMENU CreatePopupMenu();
BOOL DestroyMenu(HMENU menu);
BOOL IsMenu(HMENU menu);
BOOL AppendMenuA(HMENU menu, UINT flags, UINT_PTR idOrPopup, LPCSTR text);
BOOL InsertMenuA(HMENU menu, UINT position, UINT flags, UINT_PTR idOrPopup, LPCSTR text);
BOOL ModifyMenuA(HMENU menu, UINT position, UINT flags, UINT_PTR idOrPopup, LPCSTR text);
BOOL DeleteMenu(HMENU menu, UINT position, UINT flags);  // destroys a popup it removes
BOOL RemoveMenu(HMENU menu, UINT position, UINT flags);  // keeps a popup it removes
UINT GetMenuState(HMENU menu, UINT idOrPosition, UINT flags);  // 0xFFFFFFFF when not found
DWORD CheckMenuItem(HMENU menu, UINT idOrPosition, UINT flags);  // previous state or -1
BOOL EnableMenuItem(HMENU menu, UINT idOrPosition, UINT flags);  // previous state or -1
int GetMenuItemCount(HMENU menu);
UINT GetMenuItemID(HMENU menu, int position);  // 0xFFFFFFFF for a popup
HMENU GetSubMenu(HMENU menu, int position);
int GetMenuStringA(HMENU menu, UINT idOrPosition, LPSTR buffer, int bufferSize, UINT flags);
BOOL SetMenu(HWND hwnd, HMENU menu);
HMENU GetMenu(HWND hwnd);
BOOL DrawMenuBar(HWND hwnd);
HMENU GetSystemMenu(HWND hwnd, BOOL revert);
BOOL TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int reserved, HWND owner,
                    LPCRECT reservedRect);

HMENU LoadMenuA(HINSTANCE instance, LPCSTR name);
// Each successful call makes a new table, even for a resource loaded before. Null when the name
// gives no resource id, or the resource is missing or has no entries.
HACCEL LoadAcceleratorsA(HINSTANCE instance, LPCSTR name);
// Copies the entries, so the caller's array need not outlive the call. Null when `entries` is null
// or `count` is not positive.
HACCEL CreateAcceleratorTableA(const ACCEL* entries, int count);
BOOL DestroyAcceleratorTable(HACCEL table);
// Returns 1 once an entry matches, even when its menu item is grayed or disabled and no WM_COMMAND
// goes out. The command is sent, not posted, so its handler has run before this returns.
int TranslateAcceleratorA(HWND hwnd, HACCEL table, LPMSG msg);
