// Blocks of bytes that start on a page boundary, for a file's whole content. A new file written
// from such a block can go from it straight to the disk (CDirectWriter), where memory that
// starts anywhere must first be copied into the page cache.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>

namespace afx {

// At least the page size of the systems the program runs on, and what direct writes ask of
// memory.
inline constexpr std::size_t PAGE_BYTES_ALIGNMENT = 4096;

struct PageBytesDelete {
    void operator()(std::uint8_t* bytes) const noexcept {
        ::operator delete[](bytes, std::align_val_t{PAGE_BYTES_ALIGNMENT});
    }
};

using PageBytes = std::unique_ptr<std::uint8_t[], PageBytesDelete>;

// `count` bytes (0 gives a block of its own too), not initialised; throws std::bad_alloc.
inline PageBytes AllocatePageBytes(std::size_t count) {
    return PageBytes(static_cast<std::uint8_t*>(::operator new[](count, std::align_val_t{PAGE_BYTES_ALIGNMENT})));
}

}  // namespace afx
