// The surroundings every fuzz target of a run works in: one desktop with a parent window for
// controls (tests/support/control_parent.h), made at the first input and kept for the run, as
// making them costs more than most inputs. Kept, whatever one input left in them must not
// reach the next, or an input would not do alone what it did in the run (a crash found could
// not be replayed): each input settles them before it ends.
#pragma once

#include "platform/afx/module.h"
#include "platform/host/headless/headless_host.h"
#include "platform/win/desktop.h"
#include "platform/win/win.h"
#include "tests/support/control_parent.h"

namespace fuzz {

// The size of the controls the targets make, and of the parent they are made in.
constexpr int CONTROL_WIDTH = 160;
constexpr int CONTROL_HEIGHT = 100;

inline testsupport::ControlParent*& SharedSlot() {
    static testsupport::ControlParent* shared = nullptr;
    return shared;
}

inline testsupport::ControlParent& Shared() {
    testsupport::ControlParent*& shared = SharedSlot();
    if (shared == nullptr) shared = new testsupport::ControlParent(CONTROL_WIDTH + 20, CONTROL_HEIGHT + 20);
    return *shared;
}

// A top-level window a target keeps from one input to the next instead of making a new one
// for each (a new one costs a surface and the host's picture of it); none when null. The
// target puts it back as a new one would be before each input; Settle leaves it.
inline HWND& KeptWindowSlot() {
    static HWND kept = nullptr;
    return kept;
}

// Ends the shared surroundings, so that nothing of them outlives a replay of the corpus in
// the tests; the next input makes new ones. (A fuzzer run keeps them to the end.)
inline void ReleaseShared() {
    if (HWND& kept = KeptWindowSlot(); kept != nullptr) {
        if (::IsWindow(kept)) ::DestroyWindow(kept);
        kept = nullptr;
        win::PumpPending();
    }
    delete SharedSlot();
    SharedSlot() = nullptr;
}

// Releases what an input left held or filled: the top-level windows it made (all but the
// parent and the kept window), buttons and keys still down, the mouse capture, the clipboard, a quit still to be
// retrieved; and moves the clock on, so that no click of the input makes a double-click with
// one of the next. The memory the desktop keeps for reuse goes too: each input then makes and
// frees as many blocks as it did in the run (libFuzzer runs an input again, looking for a
// leak, whenever it made more than it freed).
inline void Settle(testsupport::ControlParent& s) {
    for (HWND top = ::GetWindow(::GetDesktopWindow(), GW_CHILD); top != nullptr;) {
        const HWND next = ::GetWindow(top, GW_HWNDNEXT);
        if (top != s.Hwnd() && top != KeptWindowSlot()) ::DestroyWindow(top);
        top = next;
    }
    host::HeadlessHost& host = s.host;
    for (const host::MouseButton b : {host::MouseButton::Left, host::MouseButton::Right, host::MouseButton::Middle})
        host.ButtonUp(b, 0, 0, s.Surface());
    const host::KeyModifiers held = host.Modifiers();
    if (held.shift) host.KeyUp(VK_SHIFT, s.Surface());
    if (held.control) host.KeyUp(VK_CONTROL, s.Surface());
    if (held.alt) host.KeyUp(VK_MENU, s.Surface());
    if (held.capsLock) host.PressKey(VK_CAPITAL, 0, {}, s.Surface());
    if (held.numLock) host.PressKey(VK_NUMLOCK, 0, {}, s.Surface());
    if (held.scrollLock) host.PressKey(VK_SCROLL, 0, {}, s.Surface());
    win::PumpPending();
    ::ReleaseCapture();
    if (::OpenClipboard(s.Hwnd())) {
        ::EmptyClipboard();
        ::CloseClipboard();
    }
    host.SetClipboard({});
    MSG quit{};
    ::PeekMessageA(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE);
    host.AdvanceTime(60'000);
    win::PumpPending();
    AfxDeleteTempMaps();
    win::ReleaseSpareMemory();
}

}  // namespace fuzz
