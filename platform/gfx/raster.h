// The software raster: pixel operations on a PixelBuffer, each limited to a clip rectangle
// in buffer coordinates (and always to the buffer itself). Colours are the buffer's own
// 0x00RRGGBB.
#pragma once

#include <span>
#include <vector>

#include "platform/gfx/geometry.h"
#include "platform/gfx/pixel_buffer.h"

namespace gfx {

// The part of `rect` inside both `clip` and the buffer; empty when none.
inline Rect ClipToBuffer(const PixelBuffer& buffer, const Rect& clip, const Rect& rect) {
    return Intersect(Intersect(buffer.Bounds(), clip), rect);
}

// Fills [left, right) x [top, bottom).
void FillRect(PixelBuffer& buffer, const Rect& clip, const Rect& rect, Pixel color);
// Inverts every colour bit in the rectangle.
void InvertRect(PixelBuffer& buffer, const Rect& clip, const Rect& rect);
void SetPixel(PixelBuffer& buffer, const Rect& clip, int x, int y, Pixel color);
// The colour at (x, y), or nothing when outside the buffer.
bool GetPixel(const PixelBuffer& buffer, int x, int y, Pixel& color);

// A line from `from` towards `to`; the end point itself is not painted. A width above one
// repeats the line across its minor axis, centred on it.
void Line(PixelBuffer& buffer, const Rect& clip, Point from, Point to, Pixel color, int width = 1);
// Consecutive segments, each without its end point, so the last point stays unpainted; wide
// strokes get square joints.
void Polyline(PixelBuffer& buffer, const Rect& clip, std::span<const Point> points, Pixel color,
              int width = 1);
// Fills the interior by the alternate (even-odd) rule, sampling pixel centres.
void FillPolygon(PixelBuffer& buffer, const Rect& clip, std::span<const Point> points,
                 Pixel color);
// The pixels FillPolygon paints inside `limit`, as rectangles: rows with the same spans as
// the row above lengthen its rectangles.
std::vector<Rect> PolygonRects(const Rect& limit, std::span<const Point> points);
// The pixels a one-pixel Polyline (or, `closed`, StrokeClosed) paints along `points`, as one
// rectangle per segment, added to `rects`; false, with `rects` unfinished, when a segment is
// neither horizontal nor vertical.
bool ThinAxisLineRects(std::span<const Point> points, bool closed, std::vector<Rect>& rects);
// Strokes the closed boundary: every edge, including the one back to the first point.
void StrokeClosed(PixelBuffer& buffer, const Rect& clip, std::span<const Point> points,
                  Pixel color, int width = 1);

// Copies a width x height block from (srcX, srcY) of `src` to (x, y) of `dst`. Pixels that
// lie outside `src` are left alone in `dst`. Overlapping copies within one buffer work.
void Blit(PixelBuffer& dst, const Rect& clip, int x, int y, int width, int height,
          const PixelBuffer& src, int srcX, int srcY);

}  // namespace gfx
