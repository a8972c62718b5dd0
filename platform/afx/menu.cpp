#include "platform/afx/menu.h"

#include <algorithm>

#include "platform/afx/handlemap.h"
#include "platform/afx/module.h"
#include "platform/afx/wnd.h"
#include "platform/win/menu.h"

using afx::internal::State;

IMPLEMENT_DYNCREATE(CMenu, CObject)

namespace afx::detail {
CMenu* MenuFromHandle(HMENU hmenu) { return CMenu::FromHandle(hmenu); }
}  // namespace afx::detail

CMenu::~CMenu() {
    if (m_hMenu != nullptr) {
        const bool desktop = State() != nullptr;
        HMENU h = Detach();
        if (desktop) {
            ::DestroyMenu(h);
        }
    }
}

CMenu* CMenu::FromHandle(HMENU hMenu) {
    auto* state = State();
    if (hMenu == nullptr || state == nullptr) {
        return nullptr;
    }
    return state->menus.FromHandle(hMenu, [](HMENU h) {
        auto temporary = std::make_unique<CMenu>();
        temporary->m_hMenu = h;
        return temporary;
    });
}

void CMenu::DeleteTempMap() {
    if (auto* state = State()) {
        state->menus.DeleteTemporaries([](CMenu& m) { m.m_hMenu = nullptr; });
    }
}

BOOL CMenu::Attach(HMENU hMenu) {
    auto* state = State();
    if (hMenu == nullptr || m_hMenu != nullptr || state == nullptr ||
        state->menus.Permanent(hMenu) != nullptr) {
        return FALSE;
    }
    m_hMenu = hMenu;
    state->menus.SetPermanent(hMenu, this);
    return TRUE;
}

HMENU CMenu::Detach() {
    HMENU h = m_hMenu;
    if (h != nullptr) {
        if (auto* state = State()) {
            state->menus.RemovePermanent(h, this);
        }
    }
    m_hMenu = nullptr;
    return h;
}

BOOL CMenu::CreateMenu() { return m_hMenu == nullptr && Attach(::CreateMenu()); }
BOOL CMenu::CreatePopupMenu() { return m_hMenu == nullptr && Attach(::CreatePopupMenu()); }
BOOL CMenu::LoadMenu(UINT nIDResource) {
    return LoadMenu(MAKEINTRESOURCE(static_cast<WORD>(nIDResource)));
}
BOOL CMenu::LoadMenu(LPCSTR lpszResourceName) {
    return m_hMenu == nullptr && Attach(::LoadMenuA(AfxGetResourceHandle(), lpszResourceName));
}
BOOL CMenu::DestroyMenu() {
    if (m_hMenu == nullptr) {
        return FALSE;
    }
    return ::DestroyMenu(Detach());
}

BOOL CMenu::AppendMenu(UINT nFlags, UINT_PTR nIDNewItem, LPCSTR lpszNewItem) {
    return ::AppendMenuA(m_hMenu, nFlags, nIDNewItem, lpszNewItem);
}
BOOL CMenu::InsertMenu(UINT nPosition, UINT nFlags, UINT_PTR nIDNewItem, LPCSTR lpszNewItem) {
    return ::InsertMenuA(m_hMenu, nPosition, nFlags, nIDNewItem, lpszNewItem);
}
BOOL CMenu::ModifyMenu(UINT nPosition, UINT nFlags, UINT_PTR nIDNewItem, LPCSTR lpszNewItem) {
    return ::ModifyMenuA(m_hMenu, nPosition, nFlags, nIDNewItem, lpszNewItem);
}
BOOL CMenu::DeleteMenu(UINT nPosition, UINT nFlags) { return ::DeleteMenu(m_hMenu, nPosition, nFlags); }
BOOL CMenu::RemoveMenu(UINT nPosition, UINT nFlags) { return ::RemoveMenu(m_hMenu, nPosition, nFlags); }

UINT CMenu::CheckMenuItem(UINT nIDCheckItem, UINT nCheck) {
    return static_cast<UINT>(::CheckMenuItem(m_hMenu, nIDCheckItem, nCheck));
}
UINT CMenu::EnableMenuItem(UINT nIDEnableItem, UINT nEnable) {
    return static_cast<UINT>(::EnableMenuItem(m_hMenu, nIDEnableItem, nEnable));
}
UINT CMenu::GetMenuState(UINT nID, UINT nFlags) const { return ::GetMenuState(m_hMenu, nID, nFlags); }
int CMenu::GetMenuItemCount() const { return ::GetMenuItemCount(m_hMenu); }
UINT CMenu::GetMenuItemID(int nPos) const { return ::GetMenuItemID(m_hMenu, nPos); }
int CMenu::GetMenuString(UINT nIDItem, LPSTR lpString, int nMaxCount, UINT nFlags) const {
    return ::GetMenuStringA(m_hMenu, nIDItem, lpString, nMaxCount, nFlags);
}
int CMenu::GetMenuString(UINT nIDItem, CString& rString, UINT nFlags) const {
    const int length = ::GetMenuStringA(m_hMenu, nIDItem, nullptr, 0, nFlags);
    if (length <= 0) {
        rString.Empty();
        return 0;
    }
    char* buffer = rString.GetBufferSetLength(length);
    const int copied = ::GetMenuStringA(m_hMenu, nIDItem, buffer, length + 1, nFlags);
    rString.ReleaseBuffer(std::max(copied, 0));
    return rString.GetLength();
}
CMenu* CMenu::GetSubMenu(int nPos) const { return FromHandle(::GetSubMenu(m_hMenu, nPos)); }

BOOL CMenu::TrackPopupMenu(UINT nFlags, int x, int y, CWnd* pWnd, LPCRECT lpRect) {
    return ::TrackPopupMenu(m_hMenu, nFlags, x, y, 0, pWnd != nullptr ? pWnd->m_hWnd : nullptr, lpRect);
}
