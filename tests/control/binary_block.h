// A "BinaryData" clipboard block as another program may place one: a 32-bit little-endian
// count (which need not match) followed by the payload.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

namespace controltest {

inline std::vector<std::uint8_t> Block(std::uint32_t count, const std::vector<std::uint8_t>& payload) {
    std::vector<std::uint8_t> block(4 + payload.size());
    for (int i = 0; i < 4; ++i) block[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(count >> (8 * i));
    std::copy(payload.begin(), payload.end(), block.begin() + 4);
    return block;
}

}  // namespace controltest
