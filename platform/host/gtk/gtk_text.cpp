/*
 * Turns Latin-1 bytes into UTF-8 and back, one character at a time, replacing what Latin-1 cannot
 * hold instead of failing.
 */
#include "platform/host/gtk/gtk_text.h"

#include <glib.h>

namespace host::gtk {

std::string Latin1ToUtf8(std::span<const std::uint8_t> latin1) {
    std::string out;
    out.reserve(latin1.size() + latin1.size() / 8);
    for (const std::uint8_t c : latin1) {
        if (c < 0x80) {
            out.push_back(static_cast<char>(c));
        } else {
            // Two bytes suffice up to 0xFF: 0xE9 becomes 0xC3 (0xC0 | 3) and 0xA9 (0x80 | 0x29).
            out.push_back(static_cast<char>(0xC0 | (c >> 6)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        }
    }
    return out;
}

std::vector<std::uint8_t> Utf8ToLatin1(const std::string& utf8) {
    std::vector<std::uint8_t> out;
    out.reserve(utf8.size());
    const gchar* p = utf8.data();
    const gchar* end = p + utf8.size();
    while (p < end) {
        const gunichar c = g_utf8_get_char_validated(p, end - p);
        if (c == static_cast<gunichar>(-1) || c == static_cast<gunichar>(-2)) {
            out.push_back('?');
            ++p;  // resynchronise at the next byte
            continue;
        }
        out.push_back(c <= 0xFF ? static_cast<std::uint8_t>(c) : static_cast<std::uint8_t>('?'));
        // Stepping by the lead byte's length stays within the text only because the character was
        // validated above.
        p = g_utf8_next_char(p);
    }
    return out;
}

}  // namespace host::gtk
