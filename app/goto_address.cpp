/*
 * Turns the text typed for a jump into a checked address. The parser trims blanks, takes off a
 * sign, then a 0x prefix, reads the digits and adds a signed move to the caret. Failures give no
 * address and put a message in `error`, which is left alone on success.
 */
#include "app/goto_address.h"

#include <algorithm>
#include <cstdio>
#include <string_view>

namespace corvane {

namespace {

constexpr std::uint64_t TOO_LARGE = std::uint64_t{1} << 40;  // beyond every address, either way

// Needs a length above 0, since length - 1 would wrap to 4294967295.
std::string Range(std::uint32_t length) {
    char text[160];
    std::snprintf(text, sizeof text,
                  "The addresses are 0 to %u (0x0 to 0x%X): write one in decimal, or in hexadecimal "
                  "after 0x, or a move from the caret with + or -.",
                  length - 1, length - 1);
    return text;
}

// Gives -1 for a character that is no digit of the base: 'a' counts as 10, which base 16 takes and
// base 10 refuses.
int DigitValue(char c, int base) {
    int v = -1;
    if (c >= '0' && c <= '9') v = c - '0';
    else if (c >= 'a' && c <= 'f') v = c - 'a' + 10;
    else if (c >= 'A' && c <= 'F') v = c - 'A' + 10;
    return v < base ? v : -1;
}

}  // namespace

std::string GoToText(std::uint32_t address) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%X", address);
    return text;
}

std::optional<std::uint32_t> ParseGoToAddress(const std::string& text, std::uint32_t caret, std::uint32_t length,
                                              std::string& error) {
    if (length == 0) {
        error = "There are no bytes to go to.";
        return std::nullopt;
    }
    std::string_view t = text;
    while (!t.empty() && (t.front() == ' ' || t.front() == '\t')) t.remove_prefix(1);
    while (!t.empty() && (t.back() == ' ' || t.back() == '\t')) t.remove_suffix(1);
    // Kept with its sign and prefix, so messages quote what was typed.
    const std::string_view typed = t;
    int sign = 0;
    if (!t.empty() && (t.front() == '+' || t.front() == '-')) {
        sign = t.front() == '+' ? 1 : -1;
        t.remove_prefix(1);
    }
    int base = 10;
    if (t.size() >= 2 && t[0] == '0' && (t[1] == 'x' || t[1] == 'X')) {
        base = 16;
        t.remove_prefix(2);
    }
    std::uint64_t value = 0;
    // A lone "+" or "0x" has no digits left here and is refused.
    bool valid = !t.empty();
    for (const char c : t) {
        const int d = DigitValue(c, base);
        if (d < 0) {
            valid = false;
            break;
        }
        // Capping at every digit keeps a long number from wrapping round to a valid address.
        value = std::min(value * static_cast<std::uint64_t>(base) + static_cast<std::uint64_t>(d), TOO_LARGE);
    }
    if (!valid) {
        error = typed.empty() ? "Type the address to go to. " + Range(length)
                              : "\"" + std::string(typed) + "\" is not an address. " + Range(length);
        return std::nullopt;
    }
    // Signed 64-bit arithmetic lets a move go below zero and be caught: from caret 8, "-16" gives
    // -8.
    const std::int64_t target = sign == 0 ? static_cast<std::int64_t>(value)
                                          : static_cast<std::int64_t>(caret) + sign * static_cast<std::int64_t>(value);
    if (target < 0 || target >= static_cast<std::int64_t>(length)) {
        error = (sign == 0 ? "There is no byte at " : "The move leads outside the data: ") + std::string(typed) +
                ". " + Range(length);
        return std::nullopt;
    }
    return static_cast<std::uint32_t>(target);
}

}  // namespace corvane
