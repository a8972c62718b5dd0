// CMenu: a wrapper of a menu handle. It owns the menu it created, loaded or was given with
// Attach and destroys it on destruction (DestroyMenu); Detach gives the handle up (a menu
// set on a window belongs to the window). FromHandle and GetSubMenu yield the wrapper
// attached to a handle or a temporary one the framework deletes at idle time.
#pragma once

#include "platform/afx/object.h"
#include "platform/afx/string.h"
#include "platform/win/types.h"

class CWnd;

class CMenu : public CObject {
    DECLARE_DYNCREATE(CMenu)
public:
    HMENU m_hMenu = nullptr;

    CMenu() = default;
    ~CMenu() override;
    CMenu(const CMenu&) = delete;
    CMenu& operator=(const CMenu&) = delete;

    static CMenu* FromHandle(HMENU hMenu);  // null for null
    static void DeleteTempMap();
    BOOL Attach(HMENU hMenu);
    HMENU Detach();
    HMENU GetSafeHmenu() const { return m_hMenu; }
    operator HMENU() const { return m_hMenu; }

    BOOL CreateMenu();
    BOOL CreatePopupMenu();
    BOOL LoadMenu(UINT nIDResource);  // from the program's resources
    BOOL LoadMenu(LPCSTR lpszResourceName);
    // Destroys the menu (and its popups) and empties the wrapper.
    BOOL DestroyMenu();

    BOOL AppendMenu(UINT nFlags, UINT_PTR nIDNewItem = 0, LPCSTR lpszNewItem = nullptr);
    BOOL InsertMenu(UINT nPosition, UINT nFlags, UINT_PTR nIDNewItem = 0, LPCSTR lpszNewItem = nullptr);
    BOOL ModifyMenu(UINT nPosition, UINT nFlags, UINT_PTR nIDNewItem = 0, LPCSTR lpszNewItem = nullptr);
    BOOL DeleteMenu(UINT nPosition, UINT nFlags);
    BOOL RemoveMenu(UINT nPosition, UINT nFlags);

    // By command id (MF_BYCOMMAND, found in all popups) or position (MF_BYPOSITION).
    UINT CheckMenuItem(UINT nIDCheckItem, UINT nCheck);      // previous state, 0xFFFFFFFF if none
    UINT EnableMenuItem(UINT nIDEnableItem, UINT nEnable);   // previous state, 0xFFFFFFFF if none
    UINT GetMenuState(UINT nID, UINT nFlags) const;          // 0xFFFFFFFF when not found
    int GetMenuItemCount() const;
    UINT GetMenuItemID(int nPos) const;
    int GetMenuString(UINT nIDItem, LPSTR lpString, int nMaxCount, UINT nFlags) const;
    int GetMenuString(UINT nIDItem, CString& rString, UINT nFlags) const;
    CMenu* GetSubMenu(int nPos) const;

    // Shows the popup at a screen point for `pWnd`, which receives the chosen item as
    // WM_COMMAND (TPM_RETURNCMD: the id is returned instead).
    BOOL TrackPopupMenu(UINT nFlags, int x, int y, CWnd* pWnd, LPCRECT lpRect = nullptr);
};
