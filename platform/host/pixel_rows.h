// Filling and copying blocks of 32-bit pixels, as the raster and the hosts do with whole
// window pictures. A block of a megabyte or more is written with streaming stores, which
// bypass the cache: a full-screen picture does not fit in it anyway, and writing through it
// would first read every destination line from memory, doubling the traffic.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace host {

inline constexpr std::size_t STREAM_BYTES = std::size_t{1} << 20;

namespace detail {

#if defined(__SSE2__)
inline bool Aligned16(const void* p) { return (reinterpret_cast<std::uintptr_t>(p) & 15u) == 0; }

inline void StreamFillRow(std::uint32_t* dst, std::size_t n, std::uint32_t color) {
    for (; n > 0 && !Aligned16(dst); --n) *dst++ = color;
    const __m128i four = _mm_set1_epi32(static_cast<int>(color));
    for (; n >= 4; n -= 4, dst += 4) _mm_stream_si128(reinterpret_cast<__m128i*>(dst), four);
    for (; n > 0; --n) *dst++ = color;
}

inline void StreamCopyRow(std::uint32_t* dst, const std::uint32_t* src, std::size_t n) {
    for (; n > 0 && !Aligned16(dst); --n) *dst++ = *src++;
    for (; n >= 4; n -= 4, dst += 4, src += 4)
        _mm_stream_si128(reinterpret_cast<__m128i*>(dst),
                         _mm_loadu_si128(reinterpret_cast<const __m128i*>(src)));
    for (; n > 0; --n) *dst++ = *src++;
}
#endif

inline bool Streamed(std::size_t width, std::size_t height) {
#if defined(__SSE2__)
    return width * height * sizeof(std::uint32_t) >= STREAM_BYTES;
#else
    (void)width;
    (void)height;
    return false;
#endif
}

}  // namespace detail

// `height` rows of `width` pixels, rows `stride` pixels apart, all set to `color`.
inline void FillPixelRows(std::uint32_t* dst, std::size_t stride, std::size_t width,
                          std::size_t height, std::uint32_t color) {
#if defined(__SSE2__)
    if (detail::Streamed(width, height)) {
        for (std::size_t y = 0; y < height; ++y) detail::StreamFillRow(dst + y * stride, width, color);
        _mm_sfence();
        return;
    }
#endif
    for (std::size_t y = 0; y < height; ++y) std::fill_n(dst + y * stride, width, color);
}

// Copies `height` rows of `width` pixels between blocks that do not overlap.
inline void CopyPixelRows(std::uint32_t* dst, std::size_t dstStride, const std::uint32_t* src,
                          std::size_t srcStride, std::size_t width, std::size_t height) {
#if defined(__SSE2__)
    if (detail::Streamed(width, height)) {
        for (std::size_t y = 0; y < height; ++y)
            detail::StreamCopyRow(dst + y * dstStride, src + y * srcStride, width);
        _mm_sfence();
        return;
    }
#endif
    if (width == dstStride && width == srcStride) {
        std::memcpy(dst, src, width * height * sizeof(std::uint32_t));
        return;
    }
    for (std::size_t y = 0; y < height; ++y)
        std::memcpy(dst + y * dstStride, src + y * srcStride, width * sizeof(std::uint32_t));
}

}  // namespace host
