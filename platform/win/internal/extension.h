// How other window-system modules (graphic objects, scroll bars, menus, dialogs) keep their
// state: per desktop, and per window. Both live and die with their owner, so tests never see
// state left over by an earlier test, and a module's window data goes away with its window.
#pragma once

#include <memory>
#include <typeindex>
#include <typeinfo>

#include "platform/win/desktop_data.h"
#include "platform/win/types.h"

namespace win::internal {

// Type-erased storage behind the template below. A module never calls it directly.
// Null when hwnd is not a window of the current desktop.
std::shared_ptr<void>* WindowSlot(HWND hwnd, std::type_index type);

// The current desktop's instance of T (see DesktopData), by the name the modules of the window
// system use.
template <class T>
T& ModuleState() {
    return DesktopData<T>();
}

// The window's instance of T, default-constructed on first use and destroyed after the window's
// WM_NCDESTROY; null when hwnd is not a window.
template <class T>
T* WindowData(HWND hwnd) {
    std::shared_ptr<void>* slot = WindowSlot(hwnd, std::type_index(typeid(T)));
    if (slot == nullptr) {
        return nullptr;
    }
    if (!*slot) {
        *slot = std::make_shared<T>();
    }
    return static_cast<T*>(slot->get());
}

}  // namespace win::internal

namespace win::internal {
// Registers the classes of the standard controls ("BUTTON", "EDIT", "STATIC", ...) on the
// current desktop. Defined by the controls module; the window system calls it once per desktop,
// before the first class lookup of RegisterClassA, GetClassInfoA or CreateWindowExA.
void RegisterSystemClasses();
}  // namespace win::internal
