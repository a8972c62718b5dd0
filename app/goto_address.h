// What the Go To dialog accepts: an address in decimal (6699) or hexadecimal with 0x (0x1A2B),
// or a move from the caret with + or - in either base (+0x10, -16). A plain function, so the
// dialog and its tests share one reading of the text.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace corvane {

// The address `text` names for a caret at `caret` in `length` bytes; nothing, and a message
// that names the valid range, when the text is not an address or names none of the bytes.
std::optional<std::uint32_t> ParseGoToAddress(const std::string& text, std::uint32_t caret, std::uint32_t length,
                                              std::string& error);

// "0x2A": how the dialog shows an address to start from.
std::string GoToText(std::uint32_t address);

}  // namespace corvane
