/*
 * Formats numbers into buffers larger than their longest texts: 30 characters for a 32-bit
 * address, 45 for a 64-bit length.
 */
#include "app/status_text.h"

#include <cstdio>

namespace corvane {

std::string CaretPaneText(std::uint32_t address) {
    char text[64];
    std::snprintf(text, sizeof text, "Offset 0x%08X (%u)", address, address);
    return text;
}

std::string SelectionPaneText(std::uint64_t length) {
    char text[80];
    std::snprintf(text, sizeof text, "Sel 0x%llX (%llu)", static_cast<unsigned long long>(length),
                  static_cast<unsigned long long>(length));
    return text;
}

}  // namespace corvane
