// State that a module keeps per desktop: the window system's own modules (graphic objects,
// menus, metrics) and the layers above it (the framework's handle maps). It lives and dies
// with its desktop, so tests never see state left over by an earlier test.
#pragma once

#include <cstddef>
#include <memory>

namespace win {

// Type-erased storage behind the template below. A module never calls these directly.
// Every type kept per desktop has a small number of its own, the same on every desktop of the
// process, that places its instance in the desktop's table: it is looked up on every drawing
// call, so finding it costs one index.
std::size_t NewDesktopSlotIndex();
void* FindDesktopSlot(std::size_t index);
void AddDesktopSlot(std::size_t index, std::shared_ptr<void> data);

template <class T>
std::size_t DesktopSlotIndex() {
    static const std::size_t index = NewDesktopSlotIndex();
    return index;
}

// The current desktop's instance of T, default-constructed on first use and destroyed with the
// desktop (after its windows, in the reverse order of creation). Throws std::logic_error when
// there is no current desktop.
template <class T>
T& DesktopData() {
    const std::size_t index = DesktopSlotIndex<T>();
    if (void* data = FindDesktopSlot(index)) {
        return *static_cast<T*>(data);
    }
    auto created = std::make_shared<T>();
    T& result = *created;
    AddDesktopSlot(index, std::move(created));
    return result;
}

}  // namespace win
