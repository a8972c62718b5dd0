// A hex control on its own: a fresh desktop over a headless host, a frameless top-level
// parent and one multi-line control whose client area is exactly the asked size, showing
// the address, hex and character columns with automatic row width.
#pragma once

#include <cstdint>
#include <memory>

#include "control/CorvaneBase.h"
#include "platform/host/headless/headless_host.h"
#include "platform/win/desktop.h"
#include "platform/win/win.h"

namespace bench {

class ControlRig {
public:
    ControlRig(int clientWidth, int clientHeight);
    ~ControlRig();
    ControlRig(const ControlRig&) = delete;
    ControlRig& operator=(const ControlRig&) = delete;

    CCorvaneBase& Control() { return *control; }
    HWND Hwnd() const { return control->GetSafeHwnd(); }
    host::SurfaceId Surface() const { return win::SurfaceOf(parent); }

    // Binds the bytes in place, then sizes the window so that its client area (inside the
    // scroll bars the data brings) is the asked size again.
    void Bind(std::uint8_t* bytes, std::uint32_t length);

    // Focus on the control, as after a click into it.
    void Focus();
    // A whole-client repaint, finished up to the host's picture.
    void Repaint();

    host::HeadlessHost host{host::Rect{0, 0, 2560, 1600}};

private:
    int width;
    int height;
    std::unique_ptr<win::Desktop> desktop;
    HWND parent = nullptr;
    std::unique_ptr<CCorvaneBase> control;
};

}  // namespace bench
