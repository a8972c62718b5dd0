#include "platform/gfx/raster.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/gfx/pixel_rows.h"

namespace gfx {

namespace {
__extension__ using Wide = __int128;

// The clip limited to the buffer, so that per-pixel tests need one rectangle only.
Rect Limit(const PixelBuffer& buffer, const Rect& clip) { return Intersect(buffer.Bounds(), clip); }
bool Inside(const Rect& r, int x, int y) {
    return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
}
}  // namespace

void FillRect(PixelBuffer& buffer, const Rect& clip, const Rect& rect, Pixel color) {
    const Rect r = ClipToBuffer(buffer, clip, rect);
    if (IsEmpty(r)) return;
    FillPixelRows(buffer.Row(r.top) + r.left, static_cast<std::size_t>(buffer.width),
                        static_cast<std::size_t>(r.right - r.left),
                        static_cast<std::size_t>(r.bottom - r.top), color);
}

void InvertRect(PixelBuffer& buffer, const Rect& clip, const Rect& rect) {
    const Rect r = ClipToBuffer(buffer, clip, rect);
    for (int y = r.top; y < r.bottom; ++y) {
        Pixel* row = buffer.Row(y);
        for (int x = r.left; x < r.right; ++x) row[x] ^= 0x00FFFFFFu;
    }
}

void SetPixel(PixelBuffer& buffer, const Rect& clip, int x, int y, Pixel color) {
    if (Inside(Limit(buffer, clip), x, y)) buffer.Row(y)[x] = color;
}

bool GetPixel(const PixelBuffer& buffer, int x, int y, Pixel& color) {
    if (x < 0 || y < 0 || x >= buffer.width || y >= buffer.height) return false;
    color = buffer.Row(y)[x];
    return true;
}

namespace {

// A one-pixel line without its end point.
void ThinLine(PixelBuffer& buffer, const Rect& clip, Point from, Point to, Pixel color) {
    const Rect r = Limit(buffer, clip);
    if (IsEmpty(r)) return;
    // Axis-parallel lines (outlines, frames) are clipped directly, however long they are.
    if (from.y == to.y && from.y >= r.top && from.y < r.bottom) {
        const long a = from.x <= to.x ? from.x : static_cast<long>(to.x) + 1;
        const long b = from.x <= to.x ? to.x : static_cast<long>(from.x) + 1;
        FillRect(buffer, r, Rect{static_cast<int>(std::max<long>(a, r.left)), from.y,
                                 static_cast<int>(std::min<long>(b, r.right)), from.y + 1},
                 color);
        return;
    }
    if (from.x == to.x && from.x >= r.left && from.x < r.right) {
        const long a = from.y <= to.y ? from.y : static_cast<long>(to.y) + 1;
        const long b = from.y <= to.y ? to.y : static_cast<long>(from.y) + 1;
        FillRect(buffer, r, Rect{from.x, static_cast<int>(std::max<long>(a, r.top)), from.x + 1,
                                 static_cast<int>(std::min<long>(b, r.bottom))},
                 color);
        return;
    }
    if ((from.y == to.y) || (from.x == to.x)) return;  // axis-parallel and outside the clip
    // Bresenham in closed form: step i along the major axis lands at minor offset
    // round(i * minor / major), ties rounded away from the start. Only the steps whose major
    // coordinate lies inside the clip are visited, so far-away end points cost nothing.
    const std::int64_t dx = static_cast<std::int64_t>(to.x) - from.x;
    const std::int64_t dy = static_cast<std::int64_t>(to.y) - from.y;
    const std::int64_t adx = dx < 0 ? -dx : dx, ady = dy < 0 ? -dy : dy;
    const bool xMajor = adx >= ady;
    const std::int64_t major = xMajor ? adx : ady, minor = xMajor ? ady : adx;
    const int majorStep = (xMajor ? dx : dy) < 0 ? -1 : 1;
    const int minorStep = (xMajor ? dy : dx) < 0 ? -1 : 1;
    const std::int64_t origin = xMajor ? from.x : from.y;
    const std::int64_t lowClip = xMajor ? r.left : r.top, highClip = xMajor ? r.right : r.bottom;
    // Steps i with lowClip <= origin + majorStep * i < highClip, within [0, major).
    std::int64_t first = 0, last = major;
    if (majorStep > 0) {
        first = std::max<std::int64_t>(first, lowClip - origin);
        last = std::min<std::int64_t>(last, highClip - origin);
    } else {
        first = std::max<std::int64_t>(first, origin - highClip + 1);
        last = std::min<std::int64_t>(last, origin - lowClip + 1);
    }
    for (std::int64_t i = first; i < last; ++i) {
        const std::int64_t along = origin + majorStep * i;
        // 2 * i * minor can pass 64 bits for lines across the whole coordinate range.
        const auto offset = static_cast<std::int64_t>((Wide{2} * i * minor + major) / (Wide{2} * major));
        const std::int64_t across = (xMajor ? from.y : from.x) + minorStep * offset;
        const std::int64_t x = xMajor ? along : across, y = xMajor ? across : along;
        if (x >= r.left && x < r.right && y >= r.top && y < r.bottom)
            buffer.Row(static_cast<int>(y))[x] = color;
    }
}

// A square of the pen's width centred on a point, to close the joints of wide strokes.
void Stamp(PixelBuffer& buffer, const Rect& clip, Point p, int width, Pixel color) {
    const long low = p.x - (width - 1) / 2, top = p.y - (width - 1) / 2;
    FillRect(buffer, clip, Rect{static_cast<int>(low), static_cast<int>(top),
                                static_cast<int>(low + width), static_cast<int>(top + width)},
             color);
}

}  // namespace

void Line(PixelBuffer& buffer, const Rect& clip, Point from, Point to, Pixel color, int width) {
    if (width <= 1) {
        ThinLine(buffer, clip, from, to, color);
        return;
    }
    // A wide line is the thin one repeated across its minor axis, centred on it.
    const bool xMajor = std::llabs(static_cast<long long>(to.x) - from.x) >=
                        std::llabs(static_cast<long long>(to.y) - from.y);
    for (int k = -(width - 1) / 2; k <= width / 2; ++k) {
        const Point a = xMajor ? Point{from.x, from.y + k} : Point{from.x + k, from.y};
        const Point b = xMajor ? Point{to.x, to.y + k} : Point{to.x + k, to.y};
        ThinLine(buffer, clip, a, b, color);
    }
}

void Polyline(PixelBuffer& buffer, const Rect& clip, std::span<const Point> points, Pixel color,
              int width) {
    for (std::size_t i = 1; i < points.size(); ++i) {
        Line(buffer, clip, points[i - 1], points[i], color, width);
        if (width > 1 && i + 1 < points.size()) Stamp(buffer, clip, points[i], width, color);
    }
}

std::vector<Rect> PolygonRects(const Rect& limit, std::span<const Point> points) {
    std::vector<Rect> rects;
    if (points.size() < 3 || IsEmpty(limit)) return rects;
    long minY = points[0].y, maxY = points[0].y;
    for (const Point& p : points) {
        minY = std::min<long>(minY, p.y);
        maxY = std::max<long>(maxY, p.y);
    }
    const long yFrom = std::max<long>(minY, limit.top);
    const long yTo = std::min<long>(maxY, limit.bottom);
    std::vector<double> xs;
    // The spans of the row above and where the rectangles holding them began: a row with the
    // same spans only lengthens those rectangles.
    std::vector<std::pair<long, long>> spans;
    std::vector<std::pair<long, long>> previous;
    std::size_t open = 0;  // rects[open..] are the previous row's
    for (long y = yFrom; y < yTo; ++y) {
        const double yc = static_cast<double>(y) + 0.5;
        xs.clear();
        for (std::size_t i = 0; i < points.size(); ++i) {
            const Point& a = points[i];
            const Point& b = points[(i + 1) % points.size()];
            if (a.y == b.y) continue;
            const double y0 = std::min(a.y, b.y), y1 = std::max(a.y, b.y);
            if (yc < y0 || yc >= y1) continue;
            // In doubles: the differences of far-apart corners do not fit an int.
            const double ax = a.x, ay = a.y;
            xs.push_back(ax + (yc - ay) * (static_cast<double>(b.x) - ax) / (static_cast<double>(b.y) - ay));
        }
        std::sort(xs.begin(), xs.end());
        spans.clear();
        for (std::size_t i = 0; i + 1 < xs.size(); i += 2) {
            // A pixel belongs to the span when its centre lies in [xa, xb).
            const double left = std::ceil(xs[i] - 0.5);
            const double right = std::ceil(xs[i + 1] - 0.5);
            const long x0 = static_cast<long>(std::max<double>(left, limit.left));
            const long x1 = static_cast<long>(std::min<double>(right, limit.right));
            if (x0 < x1) spans.emplace_back(x0, x1);
        }
        if (spans == previous && !spans.empty()) {
            for (std::size_t i = open; i < rects.size(); ++i) rects[i].bottom = static_cast<int>(y + 1);
            continue;
        }
        open = rects.size();
        for (const auto& [x0, x1] : spans)
            rects.push_back(Rect{static_cast<int>(x0), static_cast<int>(y), static_cast<int>(x1),
                                 static_cast<int>(y + 1)});
        previous.swap(spans);
    }
    return rects;
}

void FillPolygon(PixelBuffer& buffer, const Rect& clip, std::span<const Point> points,
                 Pixel color) {
    const Rect r = Limit(buffer, clip);
    for (const Rect& rect : PolygonRects(r, points)) FillRect(buffer, r, rect, color);
}

bool ThinAxisLineRects(std::span<const Point> points, bool closed, std::vector<Rect>& rects) {
    const std::size_t segments = closed ? points.size() : (points.empty() ? 0 : points.size() - 1);
    for (std::size_t i = 0; i < segments; ++i) {
        const Point& a = points[i];
        const Point& b = points[(i + 1) % points.size()];
        if (a.x != b.x && a.y != b.y) return false;
        if (a.x == b.x && a.y == b.y) continue;  // a segment of no length paints nothing
        // From a towards b, b itself left out; in 64 bits, as a point may lie at the edge of
        // the coordinate range.
        const std::int64_t ax = a.x, ay = a.y, bx = b.x, by = b.y;
        const std::int64_t left = ax < bx ? ax : (ax > bx ? bx + 1 : ax);
        const std::int64_t right = ax < bx ? bx : ax + 1;
        const std::int64_t top = ay < by ? ay : (ay > by ? by + 1 : ay);
        const std::int64_t bottom = ay < by ? by : ay + 1;
        const auto hold = [](std::int64_t v) {
            return static_cast<int>(std::clamp<std::int64_t>(v, INT32_MIN, INT32_MAX));
        };
        rects.push_back(Rect{hold(left), hold(top), hold(right), hold(bottom)});
    }
    return true;
}

void StrokeClosed(PixelBuffer& buffer, const Rect& clip, std::span<const Point> points,
                  Pixel color, int width) {
    if (points.empty()) return;
    if (points.size() == 1) {
        Stamp(buffer, clip, points[0], std::max(width, 1), color);
        return;
    }
    for (std::size_t i = 0; i < points.size(); ++i) {
        Line(buffer, clip, points[i], points[(i + 1) % points.size()], color, width);
        if (width > 1) Stamp(buffer, clip, points[i], width, color);
    }
}

void Blit(PixelBuffer& dst, const Rect& clip, int x, int y, int width, int height,
          const PixelBuffer& src, int srcX, int srcY) {
    if (width <= 0 || height <= 0) return;
    // Limit the source block to the source buffer, moving the destination with it.
    Rect s = Intersect(Rect{srcX, srcY, srcX + width, srcY + height},
                       src.Bounds());
    if (IsEmpty(s)) return;
    const int dx = x - srcX, dy = y - srcY;
    const Rect d = ClipToBuffer(dst, clip, Rect{s.left + dx, s.top + dy, s.right + dx, s.bottom + dy});
    if (IsEmpty(d)) return;
    const int w = d.right - d.left;
    const bool sameBuffer = &dst == &src;
    if (!sameBuffer) {
        CopyPixelRows(dst.Row(d.top) + d.left, static_cast<std::size_t>(dst.width),
                            src.Row(d.top - dy) + (d.left - dx), static_cast<std::size_t>(src.width),
                            static_cast<std::size_t>(w), static_cast<std::size_t>(d.bottom - d.top));
        return;
    }
    const bool upwards = dy > 0;  // within one buffer: bottom rows first when moving down
    for (int i = 0; i < d.bottom - d.top; ++i) {
        const int py = upwards ? d.bottom - 1 - i : d.top + i;
        const Pixel* from = src.Row(py - dy) + (d.left - dx);
        Pixel* to = dst.Row(py) + d.left;
        std::memmove(to, from, static_cast<std::size_t>(w) * sizeof(Pixel));
    }
}

}  // namespace gfx
