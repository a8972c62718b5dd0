// One hex control on a fresh desktop, bound in place to a buffer that sits between guard
// bytes, with access to the state the fuzz targets check after every step.
#pragma once

#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "control/CorvaneBase.h"
#include "platform/afx/module.h"
#include "fuzz/fuzz_input.h"
#include "platform/host/headless/headless_host.h"
#include "platform/win/desktop.h"
#include "platform/win/win.h"

namespace fuzz {

// Re-exports what the checks read.
class InspectedControl : public CCorvaneBase {
public:
    using CCorvaneBase::caretAddress;
    using CCorvaneBase::data;
    using CCorvaneBase::dataLength;
    using CCorvaneBase::highlightBegin;
    using CCorvaneBase::highlightEnd;
    using CCorvaneBase::selectionAnchor;
    using CCorvaneBase::selectionBegin;
    using CCorvaneBase::selectionEnd;
};

inline LRESULT FuzzParentProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    return ::DefWindowProcA(hwnd, msg, wParam, lParam);
}

class GuardedControl {
public:
    static constexpr std::size_t GUARD = 64;
    static constexpr std::uint8_t GUARD_BYTE = 0xA5;
    static constexpr int WIDTH = 400;
    static constexpr int HEIGHT = 300;

    GuardedControl(std::uint32_t length, bool multiLine)
        : length(length), memory(length + 2 * GUARD, GUARD_BYTE), desktop(std::make_unique<win::Desktop>(host)) {
        for (std::uint32_t i = 0; i < length; ++i) Bytes()[i] = static_cast<std::uint8_t>(i * 13);
        original.assign(Bytes(), Bytes() + length);
        WNDCLASSA wc{};
        wc.lpfnWndProc = &FuzzParentProc;
        wc.hInstance = ::GetModuleHandleA(nullptr);
        wc.lpszClassName = "CorvaneFuzzParent";
        ::RegisterClassA(&wc);
        parent = ::CreateWindowExA(0, "CorvaneFuzzParent", "fuzz", WS_POPUP | WS_VISIBLE, 0, 0, 800, 600,
                                   nullptr, nullptr, ::GetModuleHandleA(nullptr), nullptr);
        control = std::make_unique<InspectedControl>();
        const RECT rect = {0, 0, WIDTH, HEIGHT};
        const DWORD style = WS_CHILD | WS_VISIBLE | (multiLine ? ES_MULTILINE : 0);
        FUZZ_CHECK(control->CreateChildWindow(nullptr, style, rect, CWnd::FromHandle(parent), 256));
        control->SetDataPointer(Bytes(), length, true);
        host.FocusSurface(Surface(), true);
        ::SetFocus(control->GetSafeHwnd());
        win::PumpPending();
        Check();
    }

    ~GuardedControl() {
        control.reset();
        if (::IsWindow(parent)) ::DestroyWindow(parent);
        AfxDeleteTempMaps();
        desktop.reset();
    }

    GuardedControl(const GuardedControl&) = delete;
    GuardedControl& operator=(const GuardedControl&) = delete;

    std::uint8_t* Bytes() { return memory.data() + GUARD; }
    InspectedControl& Control() { return *control; }
    HWND Hwnd() const { return control->GetSafeHwnd(); }
    HWND Parent() const { return parent; }
    host::SurfaceId Surface() const { return win::SurfaceOf(parent); }

    // The control's promises after any step: no byte outside the bound buffer touched, the
    // binding and its length unchanged, every set range end inside the data. (The range
    // setters keep their ends in the order given and may set one end alone, so neither
    // order nor pairing is checked.)
    void Check() {
        for (std::size_t i = 0; i < GUARD; ++i) {
            FUZZ_CHECK(memory[i] == GUARD_BYTE);
            FUZZ_CHECK(memory[GUARD + length + i] == GUARD_BYTE);
        }
        FUZZ_CHECK(control->dataLength == length);
        FUZZ_CHECK(control->data == (length == 0 ? control->data : Bytes()));
        for (const std::uint32_t end : {control->selectionBegin, control->selectionEnd,
                                        control->highlightBegin, control->highlightEnd}) {
            FUZZ_CHECK(end == CCorvaneBase::NO_ADDRESS || end < length);
        }
        if (length > 0) FUZZ_CHECK(control->caretAddress < length);
    }

    // Bytes that differ from the bound data's first contents.
    bool Unchanged(std::uint32_t from, std::uint32_t to) const {
        return std::memcmp(memory.data() + GUARD + from, original.data() + from, to - from) == 0;
    }

    host::HeadlessHost host;
    const std::uint32_t length;

private:
    std::vector<std::uint8_t> memory;
    std::vector<std::uint8_t> original;
    std::unique_ptr<win::Desktop> desktop;
    HWND parent = nullptr;
    std::unique_ptr<InspectedControl> control;
};

}  // namespace fuzz
