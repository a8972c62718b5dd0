/*
 * Hosts a control under a popup window and passes on the commands that window receives. The
 * window's user data points back to the object, which is how the static ParentProc finds the list
 * and the callback. The object must therefore stay in place while the window exists.
 */
#include "tests/support/control_parent.h"

#include "platform/afx/module.h"
#include "platform/afx/wnd.h"

namespace testsupport {

LRESULT ControlParent::ParentProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_COMMAND) {
        // Null for a command arriving before the constructor has stored the pointer.
        if (auto* self = reinterpret_cast<ControlParent*>(::GetWindowLongPtrA(hwnd, GWLP_USERDATA))) {
            const Notification n{wParam, lParam};
            // Recorded first, so with `record` set onNotify already finds this command in the
            // list.
            if (self->record) self->notifications.push_back(n);
            if (self->onNotify) self->onNotify(n);
        }
        return 0;
    }
    return ::DefWindowProcA(hwnd, msg, wParam, lParam);
}

ControlParent::ControlParent(int width, int height, host::Rect screen)
    : host(screen), desktop_(std::make_unique<win::Desktop>(host)) {
    WNDCLASSA wc{};
    wc.lpfnWndProc = &ParentProc;
    wc.hInstance = ::GetModuleHandleA(nullptr);
    wc.lpszClassName = CLASS_NAME;
    ::RegisterClassA(&wc);
    // A popup has no frame: its client origin is the surface origin.
    parent_ = ::CreateWindowExA(0, CLASS_NAME, "parent", WS_POPUP | WS_VISIBLE, 0, 0, width, height, nullptr,
                                nullptr, ::GetModuleHandleA(nullptr), nullptr);
    ::SetWindowLongPtrA(parent_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
}

ControlParent::~ControlParent() {
    if (parent_ != nullptr && ::IsWindow(parent_)) ::DestroyWindow(parent_);
    // FromHandle in Create can leave a temporary wrapper for the parent; it is dropped before the
    // desktop goes.
    AfxDeleteTempMaps();
    desktop_.reset();
}

bool ControlParent::Create(CCorvaneBase& control, DWORD style, int width, int height, UINT id) {
    const RECT rect = {0, 0, width, height};
    return control.CreateChildWindow(nullptr, style, rect, CWnd::FromHandle(parent_), id) != FALSE;
}

void ControlParent::Focus(HWND child) {
    host.FocusSurface(Surface(), true);
    ::SetFocus(child);
    win::PumpPending();
}

}  // namespace testsupport
