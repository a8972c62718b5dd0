/*
 * Builds the inspector's texts by reading 1, 2, 4 and 8 bytes from one address and showing each
 * value in several ways. Each width is read once as an unsigned number, then reinterpreted as
 * signed and, for 4 and 8 bytes, as floating point. Widths that run past the data leave their rows
 * empty.
 */
#include "app/inspector_values.h"

#include <bit>
#include <charconv>
#include <cmath>

namespace corvane {

namespace {

// The value of `size` bytes from `at` as an unsigned number in the given byte order.
std::uint64_t Read(const std::uint8_t* at, std::size_t size, bool bigEndian) {
    std::uint64_t v = 0;
    for (std::size_t i = 0; i < size; ++i) {
        // The most significant byte is taken first: bytes 34 12 (hex) give 0x1234 in little-endian
        // order and 0x3412 in big-endian.
        const std::uint8_t b = at[bigEndian ? i : size - 1 - i];
        v = (v << 8) | b;
    }
    return v;
}

// The shortest text that reads back as the same number; "inf", "-inf" and "nan" as such.
template <class Float>
std::string FloatText(Float value) {
    if (std::isnan(value)) return std::signbit(value) ? "-nan" : "nan";
    char text[48];
    const auto result = std::to_chars(text, text + sizeof text, value);
    return std::string(text, result.ptr);
}

}  // namespace

InspectorTexts InspectBytes(const std::uint8_t* data, std::uint32_t length, std::uint32_t address, bool bigEndian) {
    InspectorTexts texts;
    // Also guards the subtraction below, which would wrap for an address past the end.
    if (data == nullptr || address >= length) return texts;
    const std::size_t left = length - address;
    const std::uint8_t* at = data + address;
    const auto put = [&](InspectorRow row, std::string text) { texts[static_cast<std::size_t>(row)] = std::move(text); };

    std::string bits(8, '0');
    for (int i = 0; i < 8; ++i) {
        // The highest bit comes first, so 5 becomes 00000101.
        if (at[0] & (0x80 >> i)) bits[static_cast<std::size_t>(i)] = '1';
    }
    put(InspectorRow::Binary, bits);
    put(InspectorRow::Unsigned8, std::to_string(at[0]));
    // The same byte 0xFF shows as 255 above and -1 here.
    put(InspectorRow::Signed8, std::to_string(static_cast<std::int8_t>(at[0])));
    if (left >= 2) {
        const auto v = static_cast<std::uint16_t>(Read(at, 2, bigEndian));
        put(InspectorRow::Unsigned16, std::to_string(v));
        put(InspectorRow::Signed16, std::to_string(static_cast<std::int16_t>(v)));
    }
    if (left >= 4) {
        const auto v = static_cast<std::uint32_t>(Read(at, 4, bigEndian));
        put(InspectorRow::Unsigned32, std::to_string(v));
        put(InspectorRow::Signed32, std::to_string(static_cast<std::int32_t>(v)));
        // The bits are kept, not the number converted: 0x3F800000 shows as 1.
        put(InspectorRow::Float32, FloatText(std::bit_cast<float>(v)));
    }
    if (left >= 8) {
        const std::uint64_t v = Read(at, 8, bigEndian);
        put(InspectorRow::Unsigned64, std::to_string(v));
        put(InspectorRow::Signed64, std::to_string(static_cast<std::int64_t>(v)));
        put(InspectorRow::Float64, FloatText(std::bit_cast<double>(v)));
    }
    return texts;
}

}  // namespace corvane
