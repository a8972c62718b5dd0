#include "platform/gfx/raster.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/gfx/pixel_rows.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace win::raster {

namespace {
__extension__ using Wide = __int128;

// The clip limited to the buffer, so that per-pixel tests need one rectangle only.
RECT Limit(const PixelBuffer& buffer, const RECT& clip) {
    return Intersect(RECT{0, 0, buffer.width, buffer.height}, clip);
}
bool Inside(const RECT& r, int x, int y) {
    return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
}
}  // namespace

void FillRect(PixelBuffer& buffer, const RECT& clip, const RECT& rect, Pixel color) {
    const RECT r = ClipToBuffer(buffer, clip, rect);
    if (IsEmpty(r)) return;
    host::FillPixelRows(buffer.Row(r.top) + r.left, static_cast<std::size_t>(buffer.width),
                        static_cast<std::size_t>(r.right - r.left),
                        static_cast<std::size_t>(r.bottom - r.top), color);
}

void InvertRect(PixelBuffer& buffer, const RECT& clip, const RECT& rect) {
    const RECT r = ClipToBuffer(buffer, clip, rect);
    for (int y = r.top; y < r.bottom; ++y) {
        Pixel* row = buffer.Row(y);
        for (int x = r.left; x < r.right; ++x) row[x] ^= 0x00FFFFFFu;
    }
}

void SetPixel(PixelBuffer& buffer, const RECT& clip, int x, int y, Pixel color) {
    if (Inside(Limit(buffer, clip), x, y)) buffer.Row(y)[x] = color;
}

bool GetPixel(const PixelBuffer& buffer, int x, int y, Pixel& color) {
    if (x < 0 || y < 0 || x >= buffer.width || y >= buffer.height) return false;
    color = buffer.Row(y)[x];
    return true;
}

namespace {

// A one-pixel line without its end point.
void ThinLine(PixelBuffer& buffer, const RECT& clip, POINT from, POINT to, Pixel color) {
    const RECT r = Limit(buffer, clip);
    if (IsEmpty(r)) return;
    // Axis-parallel lines (outlines, frames) are clipped directly, however long they are.
    if (from.y == to.y && from.y >= r.top && from.y < r.bottom) {
        const long a = from.x <= to.x ? from.x : static_cast<long>(to.x) + 1;
        const long b = from.x <= to.x ? to.x : static_cast<long>(from.x) + 1;
        FillRect(buffer, r, RECT{static_cast<LONG>(std::max<long>(a, r.left)), from.y,
                                 static_cast<LONG>(std::min<long>(b, r.right)), from.y + 1},
                 color);
        return;
    }
    if (from.x == to.x && from.x >= r.left && from.x < r.right) {
        const long a = from.y <= to.y ? from.y : static_cast<long>(to.y) + 1;
        const long b = from.y <= to.y ? to.y : static_cast<long>(from.y) + 1;
        FillRect(buffer, r, RECT{from.x, static_cast<LONG>(std::max<long>(a, r.top)), from.x + 1,
                                 static_cast<LONG>(std::min<long>(b, r.bottom))},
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
void Stamp(PixelBuffer& buffer, const RECT& clip, POINT p, int width, Pixel color) {
    const long low = p.x - (width - 1) / 2, top = p.y - (width - 1) / 2;
    FillRect(buffer, clip, RECT{static_cast<LONG>(low), static_cast<LONG>(top),
                                static_cast<LONG>(low + width), static_cast<LONG>(top + width)},
             color);
}

}  // namespace

void Line(PixelBuffer& buffer, const RECT& clip, POINT from, POINT to, Pixel color, int width) {
    if (width <= 1) {
        ThinLine(buffer, clip, from, to, color);
        return;
    }
    // A wide line is the thin one repeated across its minor axis, centred on it.
    const bool xMajor = std::llabs(static_cast<long long>(to.x) - from.x) >=
                        std::llabs(static_cast<long long>(to.y) - from.y);
    for (int k = -(width - 1) / 2; k <= width / 2; ++k) {
        const POINT a = xMajor ? POINT{from.x, from.y + k} : POINT{from.x + k, from.y};
        const POINT b = xMajor ? POINT{to.x, to.y + k} : POINT{to.x + k, to.y};
        ThinLine(buffer, clip, a, b, color);
    }
}

void Polyline(PixelBuffer& buffer, const RECT& clip, std::span<const POINT> points, Pixel color,
              int width) {
    for (std::size_t i = 1; i < points.size(); ++i) {
        Line(buffer, clip, points[i - 1], points[i], color, width);
        if (width > 1 && i + 1 < points.size()) Stamp(buffer, clip, points[i], width, color);
    }
}

std::vector<RECT> PolygonRects(const RECT& limit, std::span<const POINT> points) {
    std::vector<RECT> rects;
    if (points.size() < 3 || IsEmpty(limit)) return rects;
    long minY = points[0].y, maxY = points[0].y;
    for (const POINT& p : points) {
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
            const POINT& a = points[i];
            const POINT& b = points[(i + 1) % points.size()];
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
            for (std::size_t i = open; i < rects.size(); ++i) rects[i].bottom = static_cast<LONG>(y + 1);
            continue;
        }
        open = rects.size();
        for (const auto& [x0, x1] : spans)
            rects.push_back(RECT{static_cast<LONG>(x0), static_cast<LONG>(y), static_cast<LONG>(x1),
                                 static_cast<LONG>(y + 1)});
        previous.swap(spans);
    }
    return rects;
}

void FillPolygon(PixelBuffer& buffer, const RECT& clip, std::span<const POINT> points,
                 Pixel color) {
    const RECT r = Limit(buffer, clip);
    for (const RECT& rect : PolygonRects(r, points)) FillRect(buffer, r, rect, color);
}

bool ThinAxisLineRects(std::span<const POINT> points, bool closed, std::vector<RECT>& rects) {
    const std::size_t segments = closed ? points.size() : (points.empty() ? 0 : points.size() - 1);
    for (std::size_t i = 0; i < segments; ++i) {
        const POINT& a = points[i];
        const POINT& b = points[(i + 1) % points.size()];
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
            return static_cast<LONG>(std::clamp<std::int64_t>(v, INT32_MIN, INT32_MAX));
        };
        rects.push_back(RECT{hold(left), hold(top), hold(right), hold(bottom)});
    }
    return true;
}

void StrokeClosed(PixelBuffer& buffer, const RECT& clip, std::span<const POINT> points,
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

void BlitMask(PixelBuffer& buffer, const RECT& clip, int x, int y, const BitMask& mask,
              Pixel color) {
    BlitMaskRun(buffer, clip, x, y, mask.height, std::span<const BitMask>(&mask, 1), color, nullptr);
}

namespace {

bool BitSet(const std::uint8_t* bits, int i) { return ((bits[i >> 3] << (i & 7)) & 0x80u) != 0; }

// Mask columns [from, to) of one mask row onto `out`, which holds the pixel of column
// `from`: any mask width, one column at a time.
void OpaqueMaskRow(Pixel* out, const std::uint8_t* bits, int from, int to, Pixel ink, Pixel paper) {
    for (int i = from; i < to; ++i) *out++ = BitSet(bits, i) ? ink : paper;
}

void InkMaskRow(Pixel* out, const std::uint8_t* bits, int from, int to, Pixel ink) {
    for (int i = from; i < to; ++i, ++out) {
        if (BitSet(bits, i)) *out = ink;
    }
}

// Glyph masks are at most 32 columns wide as a rule: a row is then one word, column 0 in
// the top bit, painted without a test per byte.
constexpr int WORD_COLUMNS = 32;

template <int STRIDE>
std::uint32_t RowWord(const std::uint8_t* bits) {
    std::uint32_t word = 0;
    for (int i = 0; i < STRIDE; ++i) word |= std::uint32_t{bits[i]} << (24 - 8 * i);
    return word;
}

// The top `count` bits (0..32) of a word.
std::uint32_t TopBits(int count) { return count >= WORD_COLUMNS ? ~0u : ~(~0u >> count); }

// Eight pixel lanes per mask byte, all ones where its bit is set: a byte of an opaque mask
// row is then painted in one pass of vector-friendly selects.
struct ByteLanes {
    std::uint32_t lanes[256][8];
    constexpr ByteLanes() : lanes{} {
        for (int b = 0; b < 256; ++b)
            for (int j = 0; j < 8; ++j) lanes[b][j] = ((b << j) & 0x80) != 0 ? ~0u : 0u;
    }
};
constexpr ByteLanes BYTE_LANES{};

#if defined(__SSE2__)
// The eight pixels of one mask byte on a background, as two stores of four: a line of text
// is written to memory that is not in the cache, where the number of stores in flight, not
// their width, sets the pace. `change` is ink ^ paper in every lane, `back` the paper.
void StoreOpaqueByte(Pixel* out, std::uint8_t byte, __m128i change, __m128i back) {
    const auto* lanes = reinterpret_cast<const __m128i*>(BYTE_LANES.lanes[byte]);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out),
                     _mm_xor_si128(back, _mm_and_si128(change, _mm_loadu_si128(lanes))));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 4),
                     _mm_xor_si128(back, _mm_and_si128(change, _mm_loadu_si128(lanes + 1))));
}
#endif

void OpaqueWord(Pixel* out, std::uint32_t word, int count, Pixel ink, Pixel paper) {
    const Pixel change = ink ^ paper;
    int k = 0;
#if defined(__SSE2__)
    const __m128i changeLanes = _mm_set1_epi32(static_cast<int>(change));
    const __m128i paperLanes = _mm_set1_epi32(static_cast<int>(paper));
    for (; k + 8 <= count; k += 8, word <<= 8)
        StoreOpaqueByte(out + k, static_cast<std::uint8_t>(word >> 24), changeLanes, paperLanes);
#endif
    for (; k + 8 <= count; k += 8, word <<= 8) {
        const std::uint32_t* lanes = BYTE_LANES.lanes[word >> 24];
        for (int j = 0; j < 8; ++j) out[k + j] = paper ^ (change & lanes[j]);
    }
    for (; k < count; ++k, word <<= 1) out[k] = paper ^ (change & (0u - (word >> 31)));
}

// `word` holds no bits past the columns to paint.
void InkWord(Pixel* out, std::uint32_t word, Pixel ink) {
    while (word != 0) {
        const int k = std::countl_zero(word);
        out[k] = ink;
        word &= ~(0x80000000u >> k);
    }
}

// The mask rows of one cell of a line, each at most a word wide: `rows` rows from `bits`,
// columns [from, from + count) onto the pixels from `out` down, `pitch` pixels apart.
template <int STRIDE>
void PaintWordRows(Pixel* out, std::size_t pitch, const std::uint8_t* bits, int rows, int from,
                   int count, Pixel ink, const Pixel* paper) {
    const std::uint32_t keep = TopBits(count);
    for (int row = 0; row < rows; ++row, out += pitch, bits += STRIDE) {
        const std::uint32_t word = (RowWord<STRIDE>(bits) << from) & keep;
        if (paper != nullptr) OpaqueWord(out, word, count, ink, *paper);
        else InkWord(out, word, ink);
    }
}

// As above for masks of any width, one column at a time.
void PaintWideRows(Pixel* out, std::size_t pitch, const std::uint8_t* bits, int stride, int rows,
                   int from, int count, Pixel ink, const Pixel* paper) {
    for (int row = 0; row < rows; ++row, out += pitch, bits += stride) {
        if (paper != nullptr) OpaqueMaskRow(out, bits, from, from + count, ink, *paper);
        else InkMaskRow(out, bits, from, from + count, ink);
    }
}

// Eight pixels as one value: operations on it are two 128-bit instructions, or one of 256
// bits in a function built for AVX2.
using EightPixels = Pixel __attribute__((vector_size(32)));

// The usual cell of a fixed font on a background, whole: eight columns, `rows` rows of one
// mask byte (none for a blank), then clear rows up to `cellRows`, one vector store a row.
[[gnu::always_inline]] inline void PaintEightRows(Pixel* out, std::size_t pitch, const std::uint8_t* bits, int rows,
                                                  int cellRows, Pixel ink, Pixel paper) {
    const EightPixels change = EightPixels{} + (ink ^ paper);
    const EightPixels back = EightPixels{} + paper;
    int row = 0;
    for (; row < rows; ++row, out += pitch) {
        EightPixels lanes;
        std::memcpy(&lanes, BYTE_LANES.lanes[bits[row]], sizeof lanes);
        const EightPixels pixels = back ^ (change & lanes);
        std::memcpy(out, &pixels, sizeof pixels);
    }
    for (; row < cellRows; ++row, out += pitch) std::memcpy(out, &back, sizeof back);
}

using PaintEight = void (*)(Pixel*, std::size_t, const std::uint8_t*, int, int, Pixel, Pixel);

void PaintOpaqueEight(Pixel* out, std::size_t pitch, const std::uint8_t* bits, int rows, int cellRows, Pixel ink,
                      Pixel paper) {
    PaintEightRows(out, pitch, bits, rows, cellRows, ink, paper);
}

#if defined(__x86_64__) || defined(__i386__)
[[gnu::target("avx2")]] void PaintOpaqueEightAvx2(Pixel* out, std::size_t pitch, const std::uint8_t* bits, int rows,
                                                  int cellRows, Pixel ink, Pixel paper) {
    PaintEightRows(out, pitch, bits, rows, cellRows, ink, paper);
}
#endif

// The widest form the processor runs, found once.
PaintEight OpaqueEightPainter() {
#if defined(__x86_64__) || defined(__i386__)
    static const PaintEight painter = __builtin_cpu_supports("avx2") ? PaintOpaqueEightAvx2 : PaintOpaqueEight;
    return painter;
#else
    return PaintOpaqueEight;
#endif
}

// One cell of a line: `rows` mask rows, then clear rows up to `cellRows`. The mask's fields
// arrive as values: pixel stores could otherwise alias them and force reloads.
void PaintCell(Pixel* out, std::size_t pitch, const std::uint8_t* bits, int stride, int rows,
               int cellRows, int width, int from, int count, Pixel ink, const Pixel* paper) {
    const bool asWord = width <= WORD_COLUMNS;
    if (rows > 0) {
        switch (asWord ? stride : 0) {
            case 1: PaintWordRows<1>(out, pitch, bits, rows, from, count, ink, paper); break;
            case 2: PaintWordRows<2>(out, pitch, bits, rows, from, count, ink, paper); break;
            case 3: PaintWordRows<3>(out, pitch, bits, rows, from, count, ink, paper); break;
            case 4: PaintWordRows<4>(out, pitch, bits, rows, from, count, ink, paper); break;
            default: PaintWideRows(out, pitch, bits, stride, rows, from, count, ink, paper); break;
        }
    }
    if (paper == nullptr) return;
    out += pitch * static_cast<std::size_t>(std::max(rows, 0));
    for (int row = std::max(rows, 0); row < cellRows; ++row, out += pitch) std::fill_n(out, count, *paper);
}

// A line of `count` masks, the i-th given by maskAt(i).
template <typename MaskAt>
void BlitRun(PixelBuffer& buffer, const RECT& clip, int x, int y, int height, std::size_t count,
             MaskAt maskAt, Pixel ink, const Pixel* paper) {
    std::int64_t total = 0;
    for (std::size_t i = 0; i < count; ++i) total += std::max(maskAt(i).width, 0);
    const auto right = static_cast<LONG>(std::min<std::int64_t>(std::int64_t{x} + total, INT32_MAX));
    const RECT r = ClipToBuffer(buffer, clip, RECT{x, y, right, y + std::max(height, 0)});
    if (IsEmpty(r)) return;
    const auto pitch = static_cast<std::size_t>(buffer.width);
    Pixel* const top = buffer.Row(r.top);
    const int firstRow = r.top - y;        // mask row at the clip's top
    const int cellRows = r.bottom - r.top; // cell rows inside the clip
    const PaintEight paintEight = OpaqueEightPainter();
    std::int64_t next = x;
    for (std::size_t i = 0; i < count; ++i) {
        const BitMask& m = maskAt(i);
        const std::int64_t cellLeft = next;
        next += std::max(m.width, 0);
        if (next <= r.left) continue;
        if (cellLeft >= r.right) break;
        const int rows = m.bits == nullptr ? 0 : std::clamp(m.height - firstRow, 0, cellRows);
        const std::uint8_t* bits =
            rows == 0 ? nullptr : m.bits + static_cast<std::ptrdiff_t>(firstRow) * m.stride;
        // Most cells of a line: eight columns, whole, on a background.
        if (paper != nullptr && m.width == 8 && cellLeft >= r.left && next <= r.right &&
            (rows == 0 || m.stride == 1)) {
            paintEight(top + cellLeft, pitch, bits, rows, cellRows, ink, *paper);
            continue;
        }
        // Columns [from, from + count) of this cell are inside the clip.
        const auto from = static_cast<int>(std::max<std::int64_t>(cellLeft, r.left) - cellLeft);
        const auto columns = static_cast<int>(std::min<std::int64_t>(next, r.right) - cellLeft) - from;
        PaintCell(top + (cellLeft + from), pitch, bits, m.stride, rows, cellRows, m.width, from,
                  columns, ink, paper);
    }
}

}  // namespace

void BlitMaskRun(PixelBuffer& buffer, const RECT& clip, int x, int y, int height,
                 std::span<const BitMask> masks, Pixel ink, const Pixel* paper) {
    BlitRun(buffer, clip, x, y, height, masks.size(), [masks](std::size_t i) -> const BitMask& { return masks[i]; },
            ink, paper);
}

void BlitGlyphRun(PixelBuffer& buffer, const RECT& clip, int x, int y, int height, std::string_view codes,
                  std::span<const BitMask, 256> glyphs, Pixel ink, const Pixel* paper) {
    BlitRun(
        buffer, clip, x, y, height, codes.size(),
        [codes, glyphs](std::size_t i) -> const BitMask& { return glyphs[static_cast<unsigned char>(codes[i])]; },
        ink, paper);
}

void Blit(PixelBuffer& dst, const RECT& clip, int x, int y, int width, int height,
          const PixelBuffer& src, int srcX, int srcY) {
    if (width <= 0 || height <= 0) return;
    // Limit the source block to the source buffer, moving the destination with it.
    RECT s = Intersect(RECT{srcX, srcY, srcX + width, srcY + height},
                       RECT{0, 0, src.width, src.height});
    if (IsEmpty(s)) return;
    const int dx = x - srcX, dy = y - srcY;
    const RECT d = ClipToBuffer(dst, clip, RECT{s.left + dx, s.top + dy, s.right + dx, s.bottom + dy});
    if (IsEmpty(d)) return;
    const int w = d.right - d.left;
    const bool sameBuffer = &dst == &src;
    if (!sameBuffer) {
        host::CopyPixelRows(dst.Row(d.top) + d.left, static_cast<std::size_t>(dst.width),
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

}  // namespace win::raster
