/*
 * Keeps the module's instance and resource handles, registers window classes and purges temporary
 * wrappers. Each handle getter falls back when nothing was set: the resource handle to the
 * instance handle, and that to the running executable's module. AfxRegisterWndClass builds a class
 * name from its arguments and goes through AfxRegisterClass, which accepts a class that already
 * exists.
 */
#include "platform/afx/module.h"

#include <cstdio>
#include <set>
#include <string>

#include "platform/afx/dc.h"
#include "platform/afx/exceptions.h"
#include "platform/afx/gdiobj.h"
#include "platform/afx/menu.h"
#include "platform/afx/wnd.h"
#include "platform/win/window.h"

namespace {
HINSTANCE instanceHandle = nullptr;
HINSTANCE resourceHandle = nullptr;
}  // namespace

HINSTANCE AfxGetInstanceHandle() {
    return instanceHandle != nullptr ? instanceHandle : ::GetModuleHandleA(nullptr);
}
void AfxSetInstanceHandle(HINSTANCE hInstance) { instanceHandle = hInstance; }
HINSTANCE AfxGetResourceHandle() {
    return resourceHandle != nullptr ? resourceHandle : AfxGetInstanceHandle();
}
void AfxSetResourceHandle(HINSTANCE hInstance) { resourceHandle = hInstance; }

BOOL AfxRegisterClass(WNDCLASS* lpWndClass) {
    if (lpWndClass == nullptr || lpWndClass->lpszClassName == nullptr) {
        return FALSE;
    }
    WNDCLASS existing{};
    // Looked up first because RegisterClassA fails for a name already taken, while here an
    // existing class counts as success.
    if (::GetClassInfoA(lpWndClass->hInstance, lpWndClass->lpszClassName, &existing)) {
        return TRUE;
    }
    return ::RegisterClassA(lpWndClass) != 0 ? TRUE : FALSE;
}

LPCSTR AfxRegisterWndClass(UINT nClassStyle, HCURSOR hCursor, HBRUSH hbrBackground, HICON hIcon) {
    // Names outlive every desktop; each desktop registers the class on first use.
    static std::set<std::string> names;
    HINSTANCE instance = AfxGetInstanceHandle();
    char name[128];
    // The name encodes every argument, so equal requests share one class and differing ones get
    // their own.
    std::snprintf(name, sizeof name, "Afx:%p:%x:%p:%p:%p", static_cast<void*>(instance), nClassStyle,
                  static_cast<void*>(hCursor), static_cast<void*>(hbrBackground), static_cast<void*>(hIcon));
    // A repeated name yields the string already in the set; set nodes do not move, so the pointer
    // survives later insertions.
    LPCSTR stored = names.insert(name).first->c_str();
    WNDCLASS wc{};
    wc.style = nClassStyle;
    wc.lpfnWndProc = &AfxWndProc;
    wc.hInstance = instance;
    wc.hCursor = hCursor;
    wc.hbrBackground = hbrBackground;
    wc.hIcon = hIcon;
    wc.lpszClassName = stored;
    if (!AfxRegisterClass(&wc)) {
        AfxThrowResourceException();
    }
    return stored;
}

void AfxDeleteTempMaps() {
    CWnd::DeleteTempMap();
    CDC::DeleteTempMap();
    CGdiObject::DeleteTempMap();
    CMenu::DeleteTempMap();
}
