// State that a module keeps per desktop: the window system's own modules (graphic objects,
// menus, metrics) and the layers above it (the framework's handle maps). It lives and dies
// with its desktop, so tests never see state left over by an earlier test.
#pragma once

#include <memory>
#include <typeindex>
#include <typeinfo>

namespace win {

// Type-erased storage behind the template below. A module never calls these directly.
std::shared_ptr<void>* FindDesktopSlot(std::type_index type);
std::shared_ptr<void>& AddDesktopSlot(std::type_index type);

// The current desktop's instance of T, default-constructed on first use and destroyed with the
// desktop (after its windows, in the reverse order of creation). Throws std::logic_error when
// there is no current desktop.
template <class T>
T& DesktopData() {
    const std::type_index type(typeid(T));
    if (std::shared_ptr<void>* slot = FindDesktopSlot(type)) {
        return *static_cast<T*>(slot->get());
    }
    auto created = std::make_shared<T>();
    T& result = *created;
    AddDesktopSlot(type) = std::move(created);
    return result;
}

}  // namespace win
