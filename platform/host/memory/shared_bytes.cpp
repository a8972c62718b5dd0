/*
 * Makes and shares runs of bytes whose storage is picked once by size: a heap vector below
 * LARGE_RUN_BYTES, a LargeBlock from there up. A ByteBuffer is allocated zeroed, filled, then
 * handed out by Share as a SharedBytes over the same reference-counted store. Both classes cache a
 * raw pointer into that store, so its vector or block must not be resized or replaced once the
 * pointer is taken.
 */
#include "platform/host/memory/shared_bytes.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "platform/host/memory/large_block.h"

namespace host {

namespace detail {

// Where a run's bytes are: on the heap, or in a large block.
struct Store {
    std::vector<std::uint8_t> heap;
    LargeBlock block;

    std::uint8_t* Data() { return block.Data() != nullptr ? block.Data() : heap.data(); }
    const std::uint8_t* Data() const { return block.Data() != nullptr ? block.Data() : heap.data(); }
};

}  // namespace detail

using detail::Store;

SharedBytes::SharedBytes(std::vector<std::uint8_t> bytes) {
    if (bytes.size() >= LARGE_RUN_BYTES) {
        *this = CopyOf(bytes);
        return;
    }
    // Read before the move below, which takes the vector's contents away.
    const std::size_t size = bytes.size();
    auto store = std::make_shared<Store>();
    store->heap = std::move(bytes);
    *this = SharedBytes(std::move(store), size);
}

SharedBytes::SharedBytes(std::initializer_list<std::uint8_t> bytes)
    : SharedBytes(std::vector<std::uint8_t>(bytes)) {}

SharedBytes::SharedBytes(std::shared_ptr<const Store> store, std::size_t size)
    : store_(std::move(store)), size_(size) {
    data_ = size_ > 0 ? store_->Data() : nullptr;
}

SharedBytes SharedBytes::CopyOf(std::span<const std::uint8_t> bytes) {
    return ByteBuffer::CopyOf(bytes).Share(bytes.size());
}

bool operator==(const SharedBytes& a, const SharedBytes& b) {
    // Runs over the same bytes compare equal without being read, and the zero-size test keeps an
    // empty run's null pointer away from memcmp.
    return a.size_ == b.size_ && (a.data_ == b.data_ || a.size_ == 0 || std::memcmp(a.data_, b.data_, a.size_) == 0);
}

ByteBuffer::~ByteBuffer() = default;

ByteBuffer ByteBuffer::Zeroed(std::size_t size) {
    ByteBuffer buffer;
    if (size == 0) return buffer;
    buffer.store_ = std::make_shared<Store>();
    if (size >= LARGE_RUN_BYTES) {
        buffer.store_->block = LargeBlock(size);
    } else {
        buffer.store_->heap.assign(size, 0);
    }
    buffer.data_ = buffer.store_->Data();
    buffer.size_ = size;
    return buffer;
}

ByteBuffer ByteBuffer::CopyOf(std::span<const std::uint8_t> bytes) {
    ByteBuffer buffer = Zeroed(bytes.size());
    if (!bytes.empty()) std::memcpy(buffer.data(), bytes.data(), bytes.size());
    return buffer;
}

SharedBytes ByteBuffer::Share(std::size_t size) const {
    // Asking for 200 bytes of a 100-byte buffer shares 100. A shorter run still keeps the whole
    // store alive.
    size = std::min(size, size_);
    if (store_ == nullptr || size == 0) return {};
    return SharedBytes(store_, size);
}

}  // namespace host
