// Runs of bytes that the clipboard passes between the program, its global memory blocks and
// the host without copying them: holders share one store. A large run has a mapping of its
// own (a LargeBlock, in huge pages where the system has them), so that making or copying it
// costs little more than moving its bytes; small runs live on the heap.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <span>
#include <vector>

namespace host {

// Runs of at least this many bytes are kept in large blocks.
inline constexpr std::size_t LARGE_RUN_BYTES = std::size_t{1} << 20;

namespace detail {
struct Store;
}

// Bytes that their holders only read. Copying one shares the bytes. The interface is a
// read-only container's, so that it can be compared, iterated and printed like one.
class SharedBytes {
public:
    using value_type = std::uint8_t;
    using const_iterator = const std::uint8_t*;
    using iterator = const_iterator;

    SharedBytes() = default;
    // Takes the bytes over; a large run is copied into a large block.
    SharedBytes(std::vector<std::uint8_t> bytes);  // NOLINT(google-explicit-constructor): stands for the vector
    SharedBytes(std::initializer_list<std::uint8_t> bytes);
    static SharedBytes CopyOf(std::span<const std::uint8_t> bytes);

    const std::uint8_t* data() const { return data_; }
    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    const_iterator begin() const { return data_; }
    const_iterator end() const { return data_ + size_; }
    std::uint8_t operator[](std::size_t i) const { return data_[i]; }
    // Whether these are the very bytes `bytes` points at, not only equal ones.
    bool Holds(std::span<const std::uint8_t> bytes) const {
        return bytes.data() == data_ && bytes.size() == size_;
    }

    friend bool operator==(const SharedBytes& a, const SharedBytes& b);

private:
    friend class ByteBuffer;
    SharedBytes(std::shared_ptr<const detail::Store> store, std::size_t size);

    std::shared_ptr<const detail::Store> store_;
    const std::uint8_t* data_ = nullptr;
    std::size_t size_ = 0;
};

// Bytes their one owner may change, such as a global memory block's.
class ByteBuffer {
public:
    ByteBuffer() = default;
    ByteBuffer(ByteBuffer&&) noexcept = default;
    ByteBuffer& operator=(ByteBuffer&&) noexcept = default;
    ~ByteBuffer();

    // `size` zero bytes. Throws std::bad_alloc when there is no memory for them.
    static ByteBuffer Zeroed(std::size_t size);
    static ByteBuffer CopyOf(std::span<const std::uint8_t> bytes);
    static ByteBuffer CopyOf(const SharedBytes& bytes) { return CopyOf(std::span(bytes.data(), bytes.size())); }

    std::uint8_t* data() { return data_; }
    const std::uint8_t* data() const { return data_; }
    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    std::span<const std::uint8_t> Bytes() const { return {data_, size_}; }

    // The first `size` bytes, shared from now on with whoever takes them, without a copy (the
    // buffer's owner hands them over and no longer writes them).
    SharedBytes Share(std::size_t size) const;

private:
    std::shared_ptr<detail::Store> store_;
    std::uint8_t* data_ = nullptr;
    std::size_t size_ = 0;
};

}  // namespace host
