// An allocator for the containers that fill and empty at every message: the message queue, the
// tables of graphic objects and device contexts, the framework's handle maps. A paint makes and
// deletes a dozen handles and every input message passes through the queue; with the standard
// allocator each costs a block from the heap and back. This one keeps up to SPARE_BLOCKS blocks
// of the one size a container asks for most (a node, a piece of a queue) once they are freed,
// and hands them out again. The spares are the process's, not a desktop's: they hold no state,
// only memory (one user-interface thread, as everything of the window system).
//
// Under the address sanitizer a spare block stays poisoned until it is handed out again, so that
// a use after free of it is still reported.
#pragma once

#include <cstddef>
#include <new>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define CORVANE_RECYCLING_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define CORVANE_RECYCLING_ASAN 1
#endif
#ifdef CORVANE_RECYCLING_ASAN
#include <sanitizer/asan_interface.h>
#endif

namespace win {

namespace detail {

inline constexpr std::size_t SPARE_BLOCKS = 64;

// The spare blocks of one element type: all of `count` elements.
struct SpareBlocks {
    std::size_t count = 0;
    std::size_t held = 0;
    void* blocks[SPARE_BLOCKS] = {};
};

// Constant-initialised and trivially destroyed: usable by containers that outlive every other
// static object (a block freed after the end of main is still kept).
template <class T>
SpareBlocks& SparesOf() {
    static constinit SpareBlocks spares;
    return spares;
}

inline void Poison([[maybe_unused]] void* block, [[maybe_unused]] std::size_t bytes) {
#ifdef CORVANE_RECYCLING_ASAN
    __asan_poison_memory_region(block, bytes);
#endif
}

inline void Unpoison([[maybe_unused]] void* block, [[maybe_unused]] std::size_t bytes) {
#ifdef CORVANE_RECYCLING_ASAN
    __asan_unpoison_memory_region(block, bytes);
#endif
}

}  // namespace detail

template <class T>
struct RecyclingAllocator {
    using value_type = T;

    RecyclingAllocator() = default;
    template <class U>
    RecyclingAllocator(const RecyclingAllocator<U>&) {}  // NOLINT(google-explicit-constructor): rebinding

    T* allocate(std::size_t n) {
        detail::SpareBlocks& spares = detail::SparesOf<T>();
        if (n == spares.count && spares.held > 0) {
            void* block = spares.blocks[--spares.held];
            detail::Unpoison(block, n * sizeof(T));
            return static_cast<T*>(block);
        }
        if (n > static_cast<std::size_t>(-1) / sizeof(T)) throw std::bad_alloc();
        return static_cast<T*>(::operator new(n * sizeof(T), std::align_val_t{alignof(T)}));
    }

    void deallocate(T* p, std::size_t n) {
        detail::SpareBlocks& spares = detail::SparesOf<T>();
        if (spares.held == 0) spares.count = n;  // the size asked for most is the size asked for next
        if (n == spares.count && spares.held < detail::SPARE_BLOCKS) {
            detail::Poison(p, n * sizeof(T));
            spares.blocks[spares.held++] = p;
            return;
        }
        ::operator delete(p, std::align_val_t{alignof(T)});
    }

    template <class U>
    bool operator==(const RecyclingAllocator<U>&) const {
        return true;
    }
};

}  // namespace win
