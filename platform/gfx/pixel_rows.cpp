#include "platform/gfx/pixel_rows.h"

#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace gfx {

namespace {

#if defined(__SSE2__)
bool Aligned16(const void* p) { return (reinterpret_cast<std::uintptr_t>(p) & 15u) == 0; }

void StreamFillRow(std::uint32_t* dst, std::size_t n, std::uint32_t color) {
    for (; n > 0 && !Aligned16(dst); --n) *dst++ = color;
    const __m128i four = _mm_set1_epi32(static_cast<int>(color));
    // A cache line (16 pixels) a step: a quarter of the loop's own instructions per pixel.
    for (; n >= 16; n -= 16, dst += 16) {
        auto* line = reinterpret_cast<__m128i*>(dst);
        _mm_stream_si128(line, four);
        _mm_stream_si128(line + 1, four);
        _mm_stream_si128(line + 2, four);
        _mm_stream_si128(line + 3, four);
    }
    for (; n >= 4; n -= 4, dst += 4) _mm_stream_si128(reinterpret_cast<__m128i*>(dst), four);
    for (; n > 0; --n) *dst++ = color;
}

void StreamCopyRow(std::uint32_t* dst, const std::uint32_t* src, std::size_t n) {
    for (; n > 0 && !Aligned16(dst); --n) *dst++ = *src++;
    for (; n >= 16; n -= 16, dst += 16, src += 16) {
        auto* line = reinterpret_cast<__m128i*>(dst);
        const auto* from = reinterpret_cast<const __m128i*>(src);
        const __m128i a = _mm_loadu_si128(from);
        const __m128i b = _mm_loadu_si128(from + 1);
        const __m128i c = _mm_loadu_si128(from + 2);
        const __m128i d = _mm_loadu_si128(from + 3);
        _mm_stream_si128(line, a);
        _mm_stream_si128(line + 1, b);
        _mm_stream_si128(line + 2, c);
        _mm_stream_si128(line + 3, d);
    }
    for (; n >= 4; n -= 4, dst += 4, src += 4)
        _mm_stream_si128(reinterpret_cast<__m128i*>(dst), _mm_loadu_si128(reinterpret_cast<const __m128i*>(src)));
    for (; n > 0; --n) *dst++ = *src++;
}
#endif

std::size_t Bytes(std::size_t width, std::size_t height) { return width * height * sizeof(std::uint32_t); }

}  // namespace

void FillPixelRows(std::uint32_t* dst, std::size_t stride, std::size_t width, std::size_t height,
                   std::uint32_t color) {
#if defined(__SSE2__)
    if (Bytes(width, height) >= STREAM_BYTES) {
        for (std::size_t y = 0; y < height; ++y) StreamFillRow(dst + y * stride, width, color);
        _mm_sfence();
        return;
    }
#endif
    for (std::size_t y = 0; y < height; ++y) std::fill_n(dst + y * stride, width, color);
}

void CopyPixelRows(std::uint32_t* dst, std::size_t dstStride, const std::uint32_t* src, std::size_t srcStride,
                   std::size_t width, std::size_t height) {
#if defined(__SSE2__)
    if (Bytes(width, height) >= STREAM_BYTES) {
        for (std::size_t y = 0; y < height; ++y) StreamCopyRow(dst + y * dstStride, src + y * srcStride, width);
        _mm_sfence();
        return;
    }
#endif
    if (width == dstStride && width == srcStride) {
        std::memcpy(dst, src, Bytes(width, height));
        return;
    }
    for (std::size_t y = 0; y < height; ++y) std::memcpy(dst + y * dstStride, src + y * srcStride, width * sizeof(std::uint32_t));
}

}  // namespace gfx
