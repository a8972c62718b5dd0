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

// A row written only where it changes, as a repaint writes over the picture it repaints: the
// row is compared from its start and written from its first pixel that differs on, without
// a further look (a row that changes at all mostly changes all along). Each gives the index
// of that first pixel, or `width` when the row is as it was and nothing was written. The row
// is read forward only, so that reading it costs no more than writing it would.
std::size_t CopyChangedRow(std::uint32_t* dst, const std::uint32_t* src, std::size_t width);
std::size_t FillChangedRow(std::uint32_t* dst, std::size_t width, std::uint32_t color);

}  // namespace gfx
