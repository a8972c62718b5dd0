// What the data inspector shows for the bytes at an address: the byte in binary, 8-, 16-, 32-
// and 64-bit integers without and with sign, and 32- and 64-bit floating-point numbers, read
// in little- or big-endian order. Plain functions, so that the values can be checked without
// a window.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace corvane {

enum class InspectorRow {
    Binary,
    Unsigned8,
    Signed8,
    Unsigned16,
    Signed16,
    Unsigned32,
    Signed32,
    Unsigned64,
    Signed64,
    Float32,
    Float64,
};
inline constexpr std::size_t INSPECTOR_ROWS = 11;

// The row's text for the bytes from `address` on; empty when the value would run past the
// end of the data (or there is no byte at the address).
using InspectorTexts = std::array<std::string, INSPECTOR_ROWS>;
InspectorTexts InspectBytes(const std::uint8_t* data, std::uint32_t length, std::uint32_t address, bool bigEndian);

}  // namespace corvane
