// How the drawing code reaches a window's pixels. Every top-level window owns one pixel
// buffer; child windows draw into their part of it. The window system answers where a
// window lies in that buffer and what of it is visible, and collects the dirty rectangles
// that it later presents through the host.
#pragma once

#include <cstdint>
#include <memory>
#include <new>
#include <utility>
#include <vector>

#include "platform/win/types.h"

namespace win::internal {

// An allocator whose default-constructed elements stay uninitialised, for pixel stores that
// are written in full before anything reads them (zeroing megabytes per paint costs time).
template <typename T>
struct UninitialisedAllocator : std::allocator<T> {
    template <typename U>
    struct rebind {
        using other = UninitialisedAllocator<U>;
    };
    UninitialisedAllocator() = default;
    template <typename U>
    UninitialisedAllocator(const UninitialisedAllocator<U>&) noexcept {}
    template <typename U>
    void construct(U* p) noexcept {
        ::new (static_cast<void*>(p)) U;
    }
    template <typename U, typename... Args>
    void construct(U* p, Args&&... args) {
        ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
    }
};

// The most pixels a window or bitmap has: 64 M (256 MB), far beyond any screen, yet a bad
// size cannot exhaust memory.
inline constexpr long long MAX_PICTURE_PIXELS = 1LL << 26;

// A 32-bit pixel buffer, 0x00RRGGBB per pixel (the host's layout), rows `width` apart.
struct PixelBuffer {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t, UninitialisedAllocator<std::uint32_t>> pixels;

    // Every pixel black. Both resizes keep the old size and pixels, and throw std::bad_alloc,
    // when the new pixels cannot be allocated; a smaller size gives a larger one's memory back.
    void Resize(int w, int h) {
        SetSize(w, h);
        pixels.assign(pixels.size(), 0);
    }
    // Pixels left undefined: the owner writes them all before they are read.
    void ResizeUninitialised(int w, int h) { SetSize(w, h); }
    std::uint32_t* Row(int y) { return pixels.data() + static_cast<std::size_t>(y) * width; }
    const std::uint32_t* Row(int y) const { return pixels.data() + static_cast<std::size_t>(y) * width; }

private:
    void SetSize(int w, int h) {
        const int newWidth = w > 0 ? w : 0;
        const int newHeight = h > 0 ? h : 0;
        // The size changes only with pixels to match it.
        decltype(pixels) fresh(static_cast<std::size_t>(newWidth) * static_cast<std::size_t>(newHeight));
        pixels.swap(fresh);
        width = newWidth;
        height = newHeight;
    }
};

// Where a window draws: the buffer of its top-level window, the offset of the drawing
// origin (the window's client or window origin) in that buffer, and the visible part of
// the window in buffer coordinates (clipped by every ancestor, empty when hidden).
struct DrawTarget {
    PixelBuffer* buffer = nullptr;
    POINT origin{0, 0};
    RECT visible{0, 0, 0, 0};
};

// The target for drawing in the client area (clientArea true) or the whole window.
// False when the window does not exist.
bool GetDrawTarget(HWND hwnd, bool clientArea, DrawTarget& target);

// Records that a rectangle of a window's buffer (buffer coordinates) has changed, so that
// the host gets it at the next presentation.
void MarkDirty(HWND hwnd, const RECT& bufferRect);

}  // namespace win::internal
