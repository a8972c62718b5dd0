// The software raster: pixel operations on a PixelBuffer, each limited to a clip rectangle
// in buffer coordinates (and always to the buffer itself). Knows nothing about windows or
// device contexts. Colours here are the buffer's own 0x00RRGGBB.
#pragma once

#include <algorithm>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "platform/gfx/pixel_buffer.h"
#include "platform/win/types.h"

namespace win::raster {

using Pixel = std::uint32_t;
using win::internal::PixelBuffer;

// COLORREF (0x00BBGGRR) to and from the buffer layout (0x00RRGGBB).
constexpr Pixel ToPixel(COLORREF c) {
    return ((c & 0xFFu) << 16) | (c & 0xFF00u) | ((c >> 16) & 0xFFu);
}
constexpr COLORREF ToColorRef(Pixel p) {
    return ((p & 0xFFu) << 16) | (p & 0xFF00u) | ((p >> 16) & 0xFFu);
}

constexpr bool IsEmpty(const RECT& r) { return r.right <= r.left || r.bottom <= r.top; }
// The common part of two rectangles; all zero when there is none. Here, not in the source
// file: every drawing call clips a few rectangles.
constexpr RECT Intersect(const RECT& a, const RECT& b) {
    const RECT r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
                 std::min(a.bottom, b.bottom)};
    return IsEmpty(r) ? RECT{0, 0, 0, 0} : r;
}
// The part of `rect` inside both `clip` and the buffer; empty (left == right) when none.
inline RECT ClipToBuffer(const PixelBuffer& buffer, const RECT& clip, const RECT& rect) {
    return Intersect(Intersect(RECT{0, 0, buffer.width, buffer.height}, clip), rect);
}

// Fills [left, right) x [top, bottom).
void FillRect(PixelBuffer& buffer, const RECT& clip, const RECT& rect, Pixel color);
// Inverts every colour bit in the rectangle.
void InvertRect(PixelBuffer& buffer, const RECT& clip, const RECT& rect);
void SetPixel(PixelBuffer& buffer, const RECT& clip, int x, int y, Pixel color);
// The colour at (x, y), or nothing when outside the buffer.
bool GetPixel(const PixelBuffer& buffer, int x, int y, Pixel& color);

// A line from `from` towards `to`; the end point itself is not painted. A width above one
// repeats the line across its minor axis, centred on it.
void Line(PixelBuffer& buffer, const RECT& clip, POINT from, POINT to, Pixel color, int width = 1);
// Consecutive segments, each without its end point, so the last point stays unpainted; wide
// strokes get square joints.
void Polyline(PixelBuffer& buffer, const RECT& clip, std::span<const POINT> points, Pixel color,
              int width = 1);
// Fills the interior by the alternate (even-odd) rule, sampling pixel centres.
void FillPolygon(PixelBuffer& buffer, const RECT& clip, std::span<const POINT> points,
                 Pixel color);
// The pixels FillPolygon paints inside `limit`, as rectangles: rows with the same spans as
// the row above lengthen its rectangles.
std::vector<RECT> PolygonRects(const RECT& limit, std::span<const POINT> points);
// The pixels a one-pixel Polyline (or, `closed`, StrokeClosed) paints along `points`, as one
// rectangle per segment, added to `rects`; false, with `rects` unfinished, when a segment is
// neither horizontal nor vertical.
bool ThinAxisLineRects(std::span<const POINT> points, bool closed, std::vector<RECT>& rects);
// Strokes the closed boundary: every edge, including the one back to the first point.
void StrokeClosed(PixelBuffer& buffer, const RECT& clip, std::span<const POINT> points,
                  Pixel color, int width = 1);

// A 1-bit mask, rows `stride` bytes apart, most significant bit leftmost (no bits: all
// clear); set bits are painted in `color` with the mask's top-left at (x, y).
struct BitMask {
    const std::uint8_t* bits = nullptr;
    int width = 0;
    int height = 0;
    int stride = 0;
};
void BlitMask(PixelBuffer& buffer, const RECT& clip, int x, int y, const BitMask& mask,
              Pixel color);
// A line of masks side by side from (x, y), each `width` pixels right of the one before, in
// cells `height` pixels high (mask rows below a mask's own height are clear). Set bits are
// painted in `ink`; with `paper`, every clear bit of the cells is painted in it in the same
// pass (an opaque text background), otherwise left alone.
void BlitMaskRun(PixelBuffer& buffer, const RECT& clip, int x, int y, int height,
                 std::span<const BitMask> masks, Pixel ink, const Pixel* paper);
// The same for a line of character codes, each drawn with its mask in `glyphs`.
void BlitGlyphRun(PixelBuffer& buffer, const RECT& clip, int x, int y, int height, std::string_view codes,
                  std::span<const BitMask, 256> glyphs, Pixel ink, const Pixel* paper);

// Copies a width x height block from (srcX, srcY) of `src` to (x, y) of `dst`. Pixels that
// lie outside `src` are left alone in `dst`. Overlapping copies within one buffer work.
void Blit(PixelBuffer& dst, const RECT& clip, int x, int y, int width, int height,
          const PixelBuffer& src, int srcX, int srcY);

}  // namespace win::raster
