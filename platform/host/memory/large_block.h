// Memory for large runs of bytes (a copied selection, the bytes an edit overwrote): a mapping
// of its own, whose pages are made the process's when it is made, so that memory the system
// cannot give is refused there and then (std::bad_alloc) rather than failing while it is
// written. Where the system has huge pages the block asks for them: a fresh block then costs
// a fraction of the page faults, and copying into it runs close to the speed of copying into
// memory already in use. A system that would have to stall to find huge pages (compacting its
// memory) is not asked again for a while: the block takes ordinary pages instead.
#pragma once

#include <cstddef>
#include <cstdint>

namespace host {

class LargeBlock {
public:
    LargeBlock() = default;
    // `size` zero bytes; throws std::bad_alloc when the system has no room for them (more
    // than the memory it has available, or a mapping it refuses).
    explicit LargeBlock(std::size_t size);
    LargeBlock(LargeBlock&& other) noexcept;
    LargeBlock& operator=(LargeBlock&& other) noexcept;
    ~LargeBlock();
    LargeBlock(const LargeBlock&) = delete;
    LargeBlock& operator=(const LargeBlock&) = delete;

    std::uint8_t* Data() const { return mapping_; }
    std::size_t Size() const { return size_; }
    // How many bytes the block could hold without a new mapping.
    std::size_t Capacity() const { return mapped_; }

    // The block is kept for later but its bytes are not needed: the system may take its pages
    // back whenever it is short of memory, without writing them anywhere.
    void Discard();
    // The block made again as `size` zero bytes (at most its capacity), keeping whatever pages
    // the system left it, so that filling it costs little more than moving the bytes.
    void Reuse(std::size_t size);

private:
    void Release();

    std::uint8_t* mapping_ = nullptr;
    std::size_t mapped_ = 0;  // `size_` rounded up to whole pages
    std::size_t size_ = 0;
};

}  // namespace host
