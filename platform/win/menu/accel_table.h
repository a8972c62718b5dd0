// Accelerator tables behind HACCEL handles.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/win/types.h"

namespace win::menu {

class AccelTable {
public:
    HACCEL Create(std::vector<ACCEL> entries) {
        const std::uintptr_t key = next_++;
        tables_.emplace(key, std::move(entries));
        return reinterpret_cast<HACCEL>(key);
    }
    const std::vector<ACCEL>* Find(HACCEL table) const {
        const auto it = tables_.find(reinterpret_cast<std::uintptr_t>(table));
        return it == tables_.end() ? nullptr : &it->second;
    }
    bool Destroy(HACCEL table) { return tables_.erase(reinterpret_cast<std::uintptr_t>(table)) != 0; }

private:
    std::unordered_map<std::uintptr_t, std::vector<ACCEL>> tables_;
    std::uintptr_t next_ = 0x20000;
};

AccelTable& Accelerators();

// Whether an accelerator entry matches a key message, given the modifier state of that
// message. Keyboard messages other than key-down and character messages never match.
struct KeyModifierState {
    bool shift = false;
    bool control = false;
    bool alt = false;
};
bool AcceleratorMatches(const ACCEL& entry, UINT message, WPARAM key, const KeyModifierState& mods);

}  // namespace win::menu
