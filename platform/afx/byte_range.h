// A range of bytes of a file, as the saves speak of what changed.
#pragma once

#include <cstdint>

namespace afx {

// Bytes [first, end) of a file.
struct ByteRange {
    std::uint64_t first = 0;
    std::uint64_t end = 0;
};

}  // namespace afx
