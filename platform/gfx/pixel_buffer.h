// A picture of 32-bit pixels in memory: a window's surface, a memory bitmap.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>

#include "platform/gfx/geometry.h"
#include "platform/gfx/pixel_view.h"

namespace gfx {

// Pixels in one block whose new pixels stay unwritten: a store is written in full before
// anything reads it, and zeroing megabytes per paint costs time. Pixels are never made or
// destroyed one by one.
class PixelStore {
public:
    PixelStore() = default;
    PixelStore(const PixelStore& other) { *this = other; }
    PixelStore& operator=(const PixelStore& other) {
        if (this != &other) {
            Reset(other.size_);
            std::copy_n(other.data(), size_, data());
        }
        return *this;
    }
    PixelStore(PixelStore&& other) noexcept
        : pixels_(std::move(other.pixels_)), size_(std::exchange(other.size_, 0)) {}
    PixelStore& operator=(PixelStore&& other) noexcept {
        pixels_ = std::move(other.pixels_);
        size_ = std::exchange(other.size_, 0);
        return *this;
    }

    // `count` pixels, none written yet.
    void Reset(std::size_t count) {
        pixels_ = count > 0 ? std::make_unique_for_overwrite<std::uint32_t[]>(count) : nullptr;
        size_ = count;
    }

    std::uint32_t* data() { return pixels_.get(); }
    const std::uint32_t* data() const { return pixels_.get(); }
    std::size_t size() const { return size_; }
    std::uint32_t* begin() { return data(); }
    std::uint32_t* end() { return data() + size_; }
    const std::uint32_t* begin() const { return data(); }
    const std::uint32_t* end() const { return data() + size_; }

    friend bool operator==(const PixelStore& a, const PixelStore& b) {
        return a.size_ == b.size_ && std::equal(a.begin(), a.end(), b.begin());
    }

private:
    std::unique_ptr<std::uint32_t[]> pixels_;
    std::size_t size_ = 0;
};

// A 32-bit pixel buffer, 0x00RRGGBB per pixel (the host's layout), rows `width` apart.
struct PixelBuffer {
    int width = 0;
    int height = 0;
    PixelStore pixels;

    // Every pixel black. Both resizes keep the old size and pixels, and throw std::bad_alloc,
    // when the new pixels cannot be allocated; a smaller size gives a larger one's memory back.
    void Resize(int w, int h) {
        SetSize(w, h);
        std::fill(pixels.begin(), pixels.end(), 0u);
    }
    // Pixels left undefined: the owner writes them all before they are read.
    void ResizeUninitialised(int w, int h) { SetSize(w, h); }
    std::uint32_t* Row(int y) { return pixels.data() + static_cast<std::size_t>(y) * width; }
    const std::uint32_t* Row(int y) const { return pixels.data() + static_cast<std::size_t>(y) * width; }
    Rect Bounds() const { return Rect{0, 0, width, height}; }
    PixelView View() const { return PixelView{pixels.data(), width, height, width}; }

private:
    void SetSize(int w, int h) {
        const int newWidth = w > 0 ? w : 0;
        const int newHeight = h > 0 ? h : 0;
        // The size changes only with pixels to match it.
        PixelStore fresh;
        fresh.Reset(static_cast<std::size_t>(newWidth) * static_cast<std::size_t>(newHeight));
        pixels = std::move(fresh);
        width = newWidth;
        height = newHeight;
    }
};

}  // namespace gfx
