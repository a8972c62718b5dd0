// Fuzz target: the headless script parser on any text, and the scripts it accepts played
// into a bare window on the run's shared desktop (commands that write files or answer file
// dialogs are left out, long waits, long drags and huge windows are cut). A parsed script
// numbers its lines in order and every line has a command.
#pragma once

#include <cstdlib>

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

inline int ScriptParser(const std::uint8_t* bytes, std::size_t size) {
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
    ::CreateWindowExA(0, "EDIT", "", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10, 300, 200, nullptr, nullptr,
                      ::GetModuleHandleA(nullptr), nullptr);
    win::PumpPending();
    automation::ScriptRunner runner(shared.host, std::move(playable));
    for (int step = 0; step < 500 && runner.Step(); ++step) {
        win::PumpPending();
    }
    Settle(shared);
    return 0;
}

}  // namespace fuzz
