/*
 * Sets up the control in a window for the tests and drives it with simulated input. Input goes to
 * the host on the parent's surface and becomes window messages, which Pump() then delivers; each
 * input helper pumps before it returns, so a test can check the control's state straight away. A
 * control has to be created before data is bound or the focus is set.
 */
#include "tests/control/control_probe.h"

#include <numeric>

#include "platform/afx/wnd.h"

namespace controltest {

void ControlTest::CreateControl(DWORD style, int width, int height) {
    NewControl();
    CreateWindowFor(style, width, height);
}

// The assignment destroys the previous control, so pointers to it no longer hold.
void ControlTest::NewControl() { control = std::make_unique<CCorvaneBaseProbe>(); }

void ControlTest::CreateWindowFor(DWORD style, int width, int height) {
    // A failed ASSERT leaves this function alone; the caller carries on.
    ASSERT_TRUE(surroundings.Create(*control, style, width, height, CONTROL_ID));
    Pump();
}

void ControlTest::BindOwnAddresses(std::uint32_t n) {
    std::vector<std::uint8_t> bytes(n);
    for (std::uint32_t i = 0; i < n; ++i) {
        // Values repeat every 256 bytes: address 0x100 holds 0 again.
        bytes[i] = static_cast<std::uint8_t>(i);
    }
    // The vector ends with this function, so the control must take a copy.
    control->SetDataCopy(bytes.data(), n, true);
    Pump();
}

void ControlTest::Pump() {
    // The framework's loop: every queued message is offered to PreTranslateMessage from its
    // window up to the parent before it is translated and dispatched.
    for (int guard = 0; guard < 10000; ++guard) {
        // The bound ends the loop even if handlers keep posting new messages.
        MSG msg;
        if (!::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            break;
        }
        if (msg.message == WM_QUIT) {
            break;
        }
        // A message consumed here, such as a shortcut, is not dispatched as well.
        if (!CWnd::WalkPreTranslateTree(parent, &msg)) {
            ::TranslateMessage(&msg);
            ::DispatchMessageA(&msg);
        }
    }
    win::PumpPending();
}

void ControlTest::FocusControl() {
    host.FocusSurface(surroundings.Surface(), true);
    ::SetFocus(ControlHwnd());
    Pump();
}

void ControlTest::Key(int virtualKey, host::KeyModifiers modifiers) {
    host.PressKey(virtualKey, 0, modifiers, win::SurfaceOf(parent));
    Pump();
}

void ControlTest::Char(std::uint8_t character) {
    host.TypeText(std::string(1, static_cast<char>(character)), win::SurfaceOf(parent));
    Pump();
}

void ControlTest::MouseDown(int x, int y) {
    host.ButtonDown(host::MouseButton::Left, x, y, win::SurfaceOf(parent));
    Pump();
}

void ControlTest::MouseMove(int x, int y) {
    host.MouseMove(x, y, win::SurfaceOf(parent));
    Pump();
}

void ControlTest::MouseUp(int x, int y) {
    host.ButtonUp(host::MouseButton::Left, x, y, win::SurfaceOf(parent));
    Pump();
}

// UpdateWindow paints at once, so PixelAt() can follow without a pump.
void ControlTest::Repaint() {
    ::InvalidateRect(ControlHwnd(), nullptr, TRUE);
    ::UpdateWindow(ControlHwnd());
}

COLORREF ControlTest::PixelAt(int x, int y) {
    HDC dc = ::GetDC(ControlHwnd());
    const COLORREF color = ::GetPixel(dc, x, y);
    ::ReleaseDC(ControlHwnd(), dc);
    return color;
}

}  // namespace controltest
