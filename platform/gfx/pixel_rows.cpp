/*
 * Writes blocks of 32-bit pixels, and single rows that are compared with their new content first.
 * The block functions choose by total byte count between SSE2 streaming stores, ended by a fence,
 * and plain library fills and copies; builds without SSE2 have the plain way only. The changed-row
 * functions share one search for the first differing pixel, a template that takes either a source
 * row or a single colour. Strides and widths count pixels, not bytes, and nothing here checks
 * bounds, so callers clip beforehand.
 */
#include "platform/gfx/pixel_rows.h"

#include <algorithm>
#include <cstring>
#include <type_traits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace gfx {

namespace {

#if defined(__SSE2__)
bool Aligned16(const void* p) { return (reinterpret_cast<std::uintptr_t>(p) & 15u) == 0; }

// The streaming store faults on an address that is not a multiple of 16, so single pixels are
// written until dst reaches one. With dst 4 bytes past a boundary and n = 40, 3 single pixels
// leave 37: two steps of 16, one of 4, then 1 single pixel.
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
    // Only dst is brought to alignment; src may then still be unaligned, hence the unaligned loads
    // below.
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

// What a row is compared with: another row (a pointer to its pixels) or one colour. Four
// pixels of it, one pixel, and the same from `n` pixels on.
#if defined(__SSE2__)
__m128i Four(const std::uint32_t* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }
__m128i Four(std::uint32_t color) { return _mm_set1_epi32(static_cast<int>(color)); }
#endif

std::uint32_t At(const std::uint32_t* p, std::size_t i) { return p[i]; }
std::uint32_t At(std::uint32_t color, std::size_t) { return color; }
template <typename Want>
Want Advance(Want want, std::size_t n) {
    // A colour must come back unchanged: adding n to it would compare with a different colour.
    if constexpr (std::is_pointer_v<Want>) return want + n;
    else return want;
}

// The index of the first pixel of `row` that differs from `want`, or `width`: a cache line
// (16 pixels) a step, without branches inside it.
template <typename Want>
std::size_t FirstDifference(const std::uint32_t* row, std::size_t width, Want want) {
    std::size_t first = 0;
#if defined(__SSE2__)
    const auto same = [](const std::uint32_t* p, const auto& w) {
        const __m128i eq = _mm_and_si128(_mm_and_si128(_mm_cmpeq_epi32(Four(p), Four(Advance(w, 0))),
                                                       _mm_cmpeq_epi32(Four(p + 4), Four(Advance(w, 4)))),
                                         _mm_and_si128(_mm_cmpeq_epi32(Four(p + 8), Four(Advance(w, 8))),
                                                       _mm_cmpeq_epi32(Four(p + 12), Four(Advance(w, 12)))));
        // Each equal pixel sets four mask bytes, so all 16 bits are set only when all 16 pixels
        // match in all 32 bits, the top byte included.
        return _mm_movemask_epi8(eq) == 0xFFFF;
    };
    while (first + 16 <= width && same(row + first, Advance(want, first))) first += 16;
#endif
    while (first < width && row[first] == At(want, first)) ++first;
    return first;
}

}  // namespace

void FillPixelRows(std::uint32_t* dst, std::size_t stride, std::size_t width, std::size_t height,
                   std::uint32_t color) {
#if defined(__SSE2__)
    // The whole block's size decides, not the row's: 1024 x 256 pixels is exactly STREAM_BYTES and
    // streams.
    if (Bytes(width, height) >= STREAM_BYTES) {
        for (std::size_t y = 0; y < height; ++y) StreamFillRow(dst + y * stride, width, color);
        // Streaming stores are weakly ordered; the fence puts them ahead of any later store, such
        // as a flag telling another thread that the pixels are ready.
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
    // Only without gaps between rows on both sides is the block one contiguous run; otherwise a
    // single copy would overwrite pixels beside the block.
    if (width == dstStride && width == srcStride) {
        std::memcpy(dst, src, Bytes(width, height));
        return;
    }
    for (std::size_t y = 0; y < height; ++y) std::memcpy(dst + y * dstStride, src + y * srcStride, width * sizeof(std::uint32_t));
}

std::size_t CopyChangedRow(std::uint32_t* dst, const std::uint32_t* src, std::size_t width) {
    // Most rows of a repaint are as they were: compared whole first, in one call.
    if (std::memcmp(dst, src, width * sizeof(std::uint32_t)) == 0) return width;
    // The rows are known to differ here, so first is below width and the result cannot be mistaken
    // for an unchanged row.
    const std::size_t first = FirstDifference(dst, width, src);
    std::copy(src + first, src + width, dst + first);
    return first;
}

std::size_t FillChangedRow(std::uint32_t* dst, std::size_t width, std::uint32_t color) {
    const std::size_t first = FirstDifference(dst, width, color);
    // For an unchanged row first equals width, which makes this range empty.
    std::fill(dst + first, dst + width, color);
    return first;
}

}  // namespace gfx
