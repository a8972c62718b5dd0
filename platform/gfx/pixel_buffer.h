// A picture of 32-bit pixels in memory: a window's surface, a memory bitmap.
#pragma once

#include <cstdint>
#include <memory>
#include <new>
#include <utility>
#include <vector>

#include "platform/gfx/geometry.h"
#include "platform/gfx/pixel_view.h"

namespace gfx {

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

// A 32-bit pixel buffer, 0x00RRGGBB per pixel (the host's layout), rows `width` apart.
struct PixelBuffer {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t, UninitialisedAllocator<std::uint32_t>> pixels;

    // Every pixel black.
    void Resize(int w, int h) {
        SetSize(w, h);
        pixels.assign(pixels.size(), 0);
    }
    // Pixels left undefined: the owner writes them all before they are read.
    void ResizeUninitialised(int w, int h) { SetSize(w, h); }
    std::uint32_t* Row(int y) { return pixels.data() + static_cast<std::size_t>(y) * width; }
    const std::uint32_t* Row(int y) const { return pixels.data() + static_cast<std::size_t>(y) * width; }
    Rect Bounds() const { return Rect{0, 0, width, height}; }
    PixelView View() const { return PixelView{pixels.data(), width, height, width}; }

private:
    void SetSize(int w, int h) {
        width = w > 0 ? w : 0;
        height = h > 0 ? h : 0;
        pixels.clear();
        pixels.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    }
};

}  // namespace gfx
