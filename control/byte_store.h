// Storage for the runs of bytes the control keeps (the bytes an edit overwrote): small runs
// on the heap, large ones in blocks of their own from the system (VirtualAlloc), where filling
// a fresh run of many megabytes costs little more than moving its bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <new>
#include <vector>

#include "platform/win/memory.h"

namespace corvane {

template <class T>
struct LargeRunAllocator {
    using value_type = T;
    // Runs of at least this many bytes get a block of their own.
    static constexpr std::size_t LARGE_RUN = std::size_t{1} << 20;

    LargeRunAllocator() = default;
    template <class U>
    LargeRunAllocator(const LargeRunAllocator<U>&) {}  // NOLINT(google-explicit-constructor): rebinding

    T* allocate(std::size_t n) {
        if (n > static_cast<std::size_t>(-1) / sizeof(T)) throw std::bad_alloc();
        const std::size_t bytes = n * sizeof(T);
        if (bytes < LARGE_RUN) return static_cast<T*>(::operator new(bytes));
        void* block = ::VirtualAlloc(nullptr, bytes, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
        if (block == nullptr) throw std::bad_alloc();
        return static_cast<T*>(block);
    }
    void deallocate(T* p, std::size_t n) {
        if (n * sizeof(T) < LARGE_RUN) {
            ::operator delete(p);
        } else {
            ::VirtualFree(p, 0, MEM_RELEASE);
        }
    }

    template <class U>
    bool operator==(const LargeRunAllocator<U>&) const {
        return true;
    }
};

using ByteStore = std::vector<std::uint8_t, LargeRunAllocator<std::uint8_t>>;

}  // namespace corvane
