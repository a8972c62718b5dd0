// A hex control's surroundings, as the tests, the benchmarks and the fuzz targets make them:
// a fresh desktop over a headless host and a frameless top-level parent window, whose client
// origin is its surface origin (so surface, parent-client and control-client points at the
// parent's top-left coincide), and which can record the notifications it receives.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "control/CorvaneBase.h"
#include "platform/host/headless/headless_host.h"
#include "platform/win/desktop.h"
#include "platform/win/win.h"

namespace testsupport {

// A WM_COMMAND the parent received.
struct Notification {
    WPARAM wParam = 0;
    LPARAM lParam = 0;
};

class ControlParent {
public:
    static constexpr const char* CLASS_NAME = "CorvaneControlParent";

    ControlParent(int width, int height, host::Rect screen = host::Rect{0, 0, 1024, 768});
    // Destroys the parent and the desktop: a control made in it must be gone before.
    ~ControlParent();
    ControlParent(const ControlParent&) = delete;
    ControlParent& operator=(const ControlParent&) = delete;

    HWND Hwnd() const { return parent_; }
    host::SurfaceId Surface() const { return win::SurfaceOf(parent_); }
    win::Desktop& Desktop() const { return *desktop_; }

    // Makes `control` the parent's child `id` with `style`, at (0, 0) and the given size.
    bool Create(CCorvaneBase& control, DWORD style, int width, int height, UINT id);
    // The parent's surface active and `child` focused, as after a click into it.
    void Focus(HWND child);

    host::HeadlessHost host;
    // With `record`, every WM_COMMAND the parent receives, in order.
    bool record = false;
    std::vector<Notification> notifications;
    // Runs inside the parent's WM_COMMAND handler, before it returns to the control.
    std::function<void(const Notification&)> onNotify;

private:
    static LRESULT ParentProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

    std::unique_ptr<win::Desktop> desktop_;
    HWND parent_ = nullptr;
};

}  // namespace testsupport
