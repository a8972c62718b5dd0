/*
 * Hosts one control in a parent 100 pixels larger each way and pumps pending messages after
 * creating, binding, resizing and invalidating, so that callers measure a settled window.
 */
#include "bench/control_rig.h"

#include <stdexcept>

namespace bench {

ControlRig::ControlRig(int clientWidth, int clientHeight)
    : width(clientWidth),
      height(clientHeight),
      surroundings(clientWidth + 100, clientHeight + 100, host::Rect{0, 0, 2560, 1600}),
      control(std::make_unique<CCorvaneBase>()) {
    control->ShowAddressColumn(true, false);
    control->ShowAsciiColumn(true, false);
    control->SetAddressDigits(8, false);
    control->SetRowWidth(16, true, false);
    if (!surroundings.Create(*control, WS_CHILD | WS_VISIBLE | ES_MULTILINE, clientWidth, clientHeight, 256)) {
        throw std::runtime_error("the control could not be created");
    }
    win::PumpPending();
}

// Destroys the control while its parent window, held by surroundings, still exists.
ControlRig::~ControlRig() { control.reset(); }

void ControlRig::Bind(std::uint8_t* bytes, std::uint32_t length) {
    control->SetDataPointer(bytes, length, true);
    win::PumpPending();
    // A resize can itself make scroll bars come or go, so the client area is measured again after
    // each one, for at most three rounds.
    for (int attempt = 0; attempt < 3; ++attempt) {
        RECT client{};
        RECT window{};
        ::GetClientRect(Hwnd(), &client);
        ::GetWindowRect(Hwnd(), &window);
        // The shortfall is added to the outer size: 800 asked and 783 measured gives dx = 17, so
        // the window grows by 17; a negative value shrinks it.
        const int dx = width - (client.right - client.left);
        const int dy = height - (client.bottom - client.top);
        if (dx == 0 && dy == 0) break;
        ::MoveWindow(Hwnd(), 0, 0, window.right - window.left + dx, window.bottom - window.top + dy, TRUE);
        ::MoveWindow(surroundings.Hwnd(), 0, 0, window.right - window.left + dx + 100,
                     window.bottom - window.top + dy + 100, TRUE);
        win::PumpPending();
    }
}

void ControlRig::Focus() { surroundings.Focus(Hwnd()); }

void ControlRig::Repaint() {
    ::InvalidateRect(Hwnd(), nullptr, FALSE);
    win::PumpPending();
}

}  // namespace bench
