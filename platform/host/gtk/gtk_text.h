// The window system's text is Latin-1; GTK and other programs speak UTF-8.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace host::gtk {

std::string Latin1ToUtf8(std::span<const std::uint8_t> latin1);

// Characters outside Latin-1, and bytes that are no valid UTF-8, become '?'.
std::vector<std::uint8_t> Utf8ToLatin1(const std::string& utf8);

}  // namespace host::gtk
