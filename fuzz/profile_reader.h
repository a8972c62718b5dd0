// Fuzz target: the profile reader on any file contents. Whatever it keeps must write out
// and read back to the same contents, and lookups never fail on it.
#pragma once

#include "fuzz/fuzz_input.h"
#include "platform/afx/profile.h"

namespace fuzz {

inline int ProfileReader(const std::uint8_t* bytes, std::size_t size) {
    Input in(bytes, size);
    const std::string section(reinterpret_cast<const char*>(bytes), std::min<std::size_t>(size, 8));
    afx::ProfileStore store;
    store.Parse(in.Rest());
    const std::string once = store.Serialize();
    afx::ProfileStore again;
    again.Parse(once);
    FUZZ_CHECK(again.Serialize() == once);
    (void)store.GetString(section, "File1", "fallback");
    (void)store.GetInt("Settings", section, 7);
    return 0;
}

}  // namespace fuzz
