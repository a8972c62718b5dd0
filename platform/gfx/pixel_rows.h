// Filling and copying blocks of 32-bit pixels, as the raster and the hosts do with whole
// window pictures. A block of a megabyte or more is written with streaming stores, which
// bypass the cache: a block that large is written once and read by someone else later (the
// host's copy of a picture), and writing it through the cache would first read every
// destination line from memory, doubling the traffic.
#pragma once

#include <cstddef>
#include <cstdint>

namespace gfx {

inline constexpr std::size_t STREAM_BYTES = std::size_t{1} << 20;

// `height` rows of `width` pixels, rows `stride` pixels apart, all set to `color`.
void FillPixelRows(std::uint32_t* dst, std::size_t stride, std::size_t width, std::size_t height,
                   std::uint32_t color);

// Copies `height` rows of `width` pixels between blocks that do not overlap.
void CopyPixelRows(std::uint32_t* dst, std::size_t dstStride, const std::uint32_t* src,
                   std::size_t srcStride, std::size_t width, std::size_t height);

}  // namespace gfx
