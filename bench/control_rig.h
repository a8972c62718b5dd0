// A hex control on its own, in the shared surroundings (tests/support/control_parent.h) on a
// 2560 x 1600 screen: one multi-line control whose client area is exactly the asked size,
// showing the address, hex and character columns with automatic row width.
#pragma once

#include <cstdint>
#include <memory>

#include "control/CorvaneBase.h"
#include "tests/support/control_parent.h"

namespace bench {

class ControlRig {
public:
    ControlRig(int clientWidth, int clientHeight);
    ~ControlRig();
    ControlRig(const ControlRig&) = delete;
    ControlRig& operator=(const ControlRig&) = delete;

    CCorvaneBase& Control() { return *control; }
    HWND Hwnd() const { return control->GetSafeHwnd(); }
    host::SurfaceId Surface() const { return surroundings.Surface(); }

    // Binds the bytes in place, then sizes the window so that its client area (inside the
    // scroll bars the data brings) is the asked size again.
    void Bind(std::uint8_t* bytes, std::uint32_t length);

    // Focus on the control, as after a click into it.
    void Focus();
    // A whole-client repaint, finished up to the host's picture.
    void Repaint();

private:
    int width;
    int height;
    testsupport::ControlParent surroundings;

public:
    host::HeadlessHost& host = surroundings.host;

private:
    std::unique_ptr<CCorvaneBase> control;
};

}  // namespace bench
