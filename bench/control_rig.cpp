#include "bench/control_rig.h"

#include <stdexcept>

#include "platform/afx/module.h"

namespace bench {

namespace {

constexpr const char* PARENT_CLASS = "CorvaneBenchParent";

LRESULT ParentProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    return ::DefWindowProcA(hwnd, msg, wParam, lParam);
}

}  // namespace

ControlRig::ControlRig(int clientWidth, int clientHeight)
    : width(clientWidth), height(clientHeight), desktop(std::make_unique<win::Desktop>(host)) {
    WNDCLASSA wc{};
    wc.lpfnWndProc = &ParentProc;
    wc.hInstance = ::GetModuleHandleA(nullptr);
    wc.lpszClassName = PARENT_CLASS;
    ::RegisterClassA(&wc);
    parent = ::CreateWindowExA(0, PARENT_CLASS, "bench", WS_POPUP | WS_VISIBLE, 0, 0,
                               clientWidth + 100, clientHeight + 100, nullptr, nullptr,
                               ::GetModuleHandleA(nullptr), nullptr);
    control = std::make_unique<CCorvaneBase>();
    control->ShowAddressColumn(true, false);
    control->ShowAsciiColumn(true, false);
    control->SetAddressDigits(8, false);
    control->SetRowWidth(16, true, false);
    const RECT rect = {0, 0, clientWidth, clientHeight};
    if (!control->CreateChildWindow(nullptr, WS_CHILD | WS_VISIBLE | ES_MULTILINE, rect,
                                    CWnd::FromHandle(parent), 256)) {
        throw std::runtime_error("the control could not be created");
    }
    win::PumpPending();
}

ControlRig::~ControlRig() {
    control.reset();
    if (parent != nullptr && ::IsWindow(parent)) ::DestroyWindow(parent);
    AfxDeleteTempMaps();
    desktop.reset();
}

void ControlRig::Bind(std::uint8_t* bytes, std::uint32_t length) {
    control->SetDataPointer(bytes, length, true);
    win::PumpPending();
    for (int attempt = 0; attempt < 3; ++attempt) {
        RECT client{};
        RECT window{};
        ::GetClientRect(Hwnd(), &client);
        ::GetWindowRect(Hwnd(), &window);
        const int dx = width - (client.right - client.left);
        const int dy = height - (client.bottom - client.top);
        if (dx == 0 && dy == 0) break;
        ::MoveWindow(Hwnd(), 0, 0, window.right - window.left + dx, window.bottom - window.top + dy,
                     TRUE);
        ::MoveWindow(parent, 0, 0, window.right - window.left + dx + 100,
                     window.bottom - window.top + dy + 100, TRUE);
        win::PumpPending();
    }
}

void ControlRig::Focus() {
    host.FocusSurface(Surface(), true);
    ::SetFocus(Hwnd());
    win::PumpPending();
}

void ControlRig::Repaint() {
    ::InvalidateRect(Hwnd(), nullptr, FALSE);
    win::PumpPending();
}

}  // namespace bench
