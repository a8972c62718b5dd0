// Filling and copying blocks of 32-bit pixels, as the raster and the hosts do with whole
// window pictures. A block of a megabyte or more is written with streaming stores, which
// bypass the cache: a full-screen picture does not fit in it anyway, and writing through it
// would first read every destination line from memory, doubling the traffic. A block of a
// few megabytes is split into bands of rows that a few threads write at once: one core
// alone cannot keep the memory busy.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

namespace host {

inline constexpr std::size_t STREAM_BYTES = std::size_t{1} << 20;
inline constexpr std::size_t THREADED_BYTES = std::size_t{4} << 20;

// `height` rows of `width` pixels, rows `stride` pixels apart, all set to `color`.
void FillPixelRows(std::uint32_t* dst, std::size_t stride, std::size_t width, std::size_t height,
                   std::uint32_t color);

// Copies `height` rows of `width` pixels between blocks that do not overlap.
void CopyPixelRows(std::uint32_t* dst, std::size_t dstStride, const std::uint32_t* src,
                   std::size_t srcStride, std::size_t width, std::size_t height);

// Runs work(first, count) over `rows` rows of a block of `bytes`: a large block in bands of
// rows on a few threads at once (the work must be safe to run so), a small one in one call.
void ForPixelRows(std::size_t bytes, std::size_t rows, const std::function<void(std::size_t, std::size_t)>& work);

}  // namespace host
