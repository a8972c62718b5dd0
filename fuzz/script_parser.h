// Fuzz target: the headless script parser on any text, and the scripts it accepts played
// into a bare window on the run's shared desktop (commands that write files or answer file
// dialogs are left out, long waits, long drags and huge windows are cut). A parsed script
// numbers its lines in order and every line has a command.
#pragma once

#include <cstdlib>
#include <string>
#include <vector>

#include "fuzz/fuzz_input.h"
#include "fuzz/shared_desktop.h"
#include "platform/host/headless/headless_host.h"
#include "platform/automation/script.h"
#include "platform/win/desktop.h"
#include "platform/win/win.h"

namespace fuzz {

inline bool SafeToPlay(const automation::ScriptLine& line) {
    const std::string& command = line.words.front();
    if (command == "snapshot" || command == "saveclipboard" || command == "file") return false;
    if (command == "wait" && (line.words.size() < 2 || std::strtoull(line.words[1].c_str(), nullptr, 10) > 200)) {
        return false;
    }
    if (command == "drag" && line.words.size() > 5 && std::strtoull(line.words[5].c_str(), nullptr, 10) > 64) {
        return false;
    }
    // A window larger than any screen only measures the allocator.
    if (command == "resize" && (std::strtoll(line.words[1].c_str(), nullptr, 10) > 4096 ||
                                std::strtoll(line.words[2].c_str(), nullptr, 10) > 4096)) {
        return false;
    }
    return true;
}

// What a script can see of and do to the window it is played into, and the host's picture
// of it: an input starts from the same of these whether the window is new or kept.
struct ScriptWindowState {
    std::string text;
    DWORD selectionStart = 0, selectionEnd = 0;
    RECT window{}, client{};
    LONG style = 0, exStyle = 0;
    bool visible = false, iconic = false, zoomed = false, focused = false, active = false, hostActive = false;
    host::Rect surfaceRect{};
    std::vector<std::uint32_t> picture;
};

inline ScriptWindowState StateOf(HWND w, host::HeadlessHost& host) {
    ScriptWindowState s;
    if (!::IsWindow(w)) return s;
    s.text.resize(static_cast<std::size_t>(::GetWindowTextLengthA(w)) + 1);
    s.text.resize(static_cast<std::size_t>(::GetWindowTextA(w, s.text.data(), static_cast<int>(s.text.size()))));
    ::SendMessageA(w, EM_GETSEL, reinterpret_cast<WPARAM>(&s.selectionStart), reinterpret_cast<LPARAM>(&s.selectionEnd));
    ::GetWindowRect(w, &s.window);
    ::GetClientRect(w, &s.client);
    s.style = ::GetWindowLongA(w, GWL_STYLE);
    s.exStyle = ::GetWindowLongA(w, GWL_EXSTYLE);
    s.visible = ::IsWindowVisible(w) != FALSE;
    s.iconic = ::IsIconic(w) != FALSE;
    s.zoomed = ::IsZoomed(w) != FALSE;
    s.focused = ::GetFocus() == w;
    s.active = ::GetActiveWindow() == w;
    const host::SurfaceId surface = win::SurfaceOf(w);
    s.hostActive = host.ActiveSurface() == surface;
    if (const auto* record = host.Surface(surface)) {
        s.surfaceRect = record->params.screenRect;
        s.picture = record->pixels;
    }
    return s;
}

// The window scripts are played into, as a new one is: at 10,10, 300 by 200, empty, shown,
// active and focused, and painted whole. The one the last input left is kept when it is
// still there (see KeptWindowSlot), put back to that state.
inline HWND ScriptWindow() {
    HWND& w = KeptWindowSlot();
    if (w == nullptr || !::IsWindow(w)) {
        w = ::CreateWindowExA(0, "EDIT", "", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10, 300, 200, nullptr, nullptr,
                              ::GetModuleHandleA(nullptr), nullptr);
        win::PumpPending();
        return w;
    }
    if (::IsIconic(w) || ::IsZoomed(w)) ::ShowWindow(w, SW_RESTORE);
    ::SetWindowPos(w, HWND_TOP, 10, 10, 300, 200, SWP_SHOWWINDOW | SWP_FRAMECHANGED);
    ::SetWindowTextA(w, "");
    ::SetActiveWindow(w);
    ::SetFocus(w);
    ::InvalidateRect(w, nullptr, TRUE);
    win::PumpPending();
    return w;
}

// Plays one input; `before` and `after`, when given, get the window's state as the script
// starts and as it ends (before the surroundings are settled).
inline int PlayScript(const std::uint8_t* bytes, std::size_t size, ScriptWindowState* before = nullptr,
                      ScriptWindowState* after = nullptr) {
    const std::string text(reinterpret_cast<const char*>(bytes), size);
    std::string error;
    std::optional<automation::Script> script = automation::ParseScript(text, error);
    if (!script) {
        FUZZ_CHECK(!error.empty());
        return 0;
    }
    int previous = 0;
    automation::Script playable;
    for (const automation::ScriptLine& line : script->lines) {
        FUZZ_CHECK(line.number > previous);
        previous = line.number;
        FUZZ_CHECK(!line.words.empty());
        if (SafeToPlay(line)) playable.lines.push_back(line);
    }
    testsupport::ControlParent& shared = Shared();
    const HWND w = ScriptWindow();
    if (before != nullptr) *before = StateOf(w, shared.host);
    automation::ScriptRunner runner(shared.host, std::move(playable));
    for (int step = 0; step < 500 && runner.Step(); ++step) {
        win::PumpPending();
    }
    if (after != nullptr) *after = StateOf(w, shared.host);
    Settle(shared);
    return 0;
}

inline int ScriptParser(const std::uint8_t* bytes, std::size_t size) { return PlayScript(bytes, size); }

}  // namespace fuzz
