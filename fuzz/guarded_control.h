// One hex control in the surroundings of the tests (a desktop and a parent window,
// tests/support/control_parent.h), bound in place to a buffer that sits between guard bytes,
// with access to the state the fuzz targets check after every step.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "control/CorvaneBase.h"
#include "fuzz/fuzz_input.h"
#include "fuzz/shared_desktop.h"
#include "platform/host/headless/headless_host.h"
#include "platform/win/desktop.h"
#include "platform/win/win.h"
#include "tests/support/control_parent.h"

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

// Delivers what is pending as the window system does (input and posted messages, then due
// timers) but stops at the paints: a burst of input is handled before the next paint anyway,
// and a paint per step would cost most of a target's time. Paint with win::PumpPending.
// One look at the queue a message: retrieving WM_PAINT validates nothing, and a quit taken
// is posted again, so both stay for whoever comes next.
inline void DeliverAllButPaints() {
    MSG m{};
    for (int n = 0; n < 100000 && ::PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE); ++n) {
        if (m.message == WM_PAINT) break;
        if (m.message == WM_QUIT) {
            ::PostQuitMessage(static_cast<int>(m.wParam));
            break;
        }
        ::TranslateMessage(&m);
        ::DispatchMessageA(&m);
    }
}

class GuardedControl {
public:
    static constexpr std::size_t GUARD = 64;
    static constexpr std::uint8_t GUARD_BYTE = 0xA5;
    static constexpr int WIDTH = CONTROL_WIDTH;
    static constexpr int HEIGHT = CONTROL_HEIGHT;

    // A control made in `surroundings`, bound to `length` guarded bytes and focused, not yet
    // painted.
    GuardedControl(testsupport::ControlParent& surroundings, std::uint32_t length, bool multiLine)
        : surroundings(surroundings), length(length), memory(length + 2 * GUARD, GUARD_BYTE) {
        for (std::uint32_t i = 0; i < length; ++i) Bytes()[i] = static_cast<std::uint8_t>(i * 13);
        original.assign(Bytes(), Bytes() + length);
        control = std::make_unique<InspectedControl>();
        const DWORD style = WS_CHILD | WS_VISIBLE | (multiLine ? ES_MULTILINE : 0);
        FUZZ_CHECK(surroundings.Create(*control, style, WIDTH, HEIGHT, 256));
        control->SetDataPointer(Bytes(), length, true);
        surroundings.host.FocusSurface(surroundings.Surface(), true);
        ::SetFocus(control->GetSafeHwnd());
        DeliverAllButPaints();
        Check();
    }
    // The control goes, and its surroundings are settled for the next one: what it left
    // there is released before the input that made it ends.
    ~GuardedControl() {
        control.reset();
        Settle(surroundings);
    }

    GuardedControl(const GuardedControl&) = delete;
    GuardedControl& operator=(const GuardedControl&) = delete;

    std::uint8_t* Bytes() { return memory.data() + GUARD; }
    InspectedControl& Control() { return *control; }
    HWND Hwnd() const { return control->GetSafeHwnd(); }
    HWND Parent() const { return surroundings.Hwnd(); }
    host::SurfaceId Surface() const { return surroundings.Surface(); }

    // The control's promises after any step: no byte outside the bound buffer touched, the
    // binding and its length unchanged, every set range end inside the data. (The range
    // setters keep their ends in the order given and may set one end alone, so neither
    // order nor pairing is checked.)
    void Check() {
        const auto intact = [](const std::uint8_t* guard) {
            return std::all_of(guard, guard + GUARD, [](std::uint8_t b) { return b == GUARD_BYTE; });
        };
        FUZZ_CHECK(intact(memory.data()));
        FUZZ_CHECK(intact(memory.data() + GUARD + length));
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

private:
    testsupport::ControlParent& surroundings;

public:
    host::HeadlessHost& host = surroundings.host;
    const std::uint32_t length;

private:
    std::vector<std::uint8_t> memory;
    std::vector<std::uint8_t> original;
    std::unique_ptr<InspectedControl> control;
};

}  // namespace fuzz
