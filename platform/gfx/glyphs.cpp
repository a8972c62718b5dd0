#include "platform/gfx/glyphs.h"

#include <algorithm>
#include <climits>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/gfx/pixel_rows.h"
#include "platform/gfx/raster.h"

namespace gfx {

Mask GlyphMask(const fonts::Face& face, std::uint8_t c) {
    return Mask{face.Bits(c), face.glyphs[c].advance, face.height, face.Stride(c)};
}

int TextWidth(const fonts::Face& face, std::string_view text) {
    // Every glyph of a fixed face has the face's width. In 64 bits, held to an int.
    std::uint64_t width = 0;
    if (face.pitch == fonts::Pitch::Fixed) {
        width = static_cast<std::uint64_t>(text.size()) * static_cast<std::uint64_t>(face.aveCharWidth);
    } else {
        for (const char c : text) width += face.glyphs[static_cast<unsigned char>(c)].advance;
    }
    return static_cast<int>(std::min<std::uint64_t>(width, INT_MAX));
}

namespace {

int Hold(std::int64_t v) { return static_cast<int>(std::clamp<std::int64_t>(v, INT_MIN, INT_MAX)); }

// The box of a line of cells `width` wide and `height` high from `origin`.
Rect CellBox(Point origin, std::int64_t width, int height) {
    return Rect{origin.x, origin.y, Hold(std::int64_t{origin.x} + width),
                Hold(std::int64_t{origin.y} + std::max(height, 0))};
}

// The general way: masks side by side, the i-th given by maskAt(i), bit by bit.
template <typename MaskAt>
void DrawMaskLine(PixelBuffer& buffer, const Rect& clip, Point origin, int height, std::size_t count, MaskAt maskAt,
                  Pixel ink, std::optional<Pixel> paper) {
    std::int64_t total = 0;
    for (std::size_t i = 0; i < count; ++i) total += std::max(maskAt(i).width, 0);
    const Rect r = ClipToBuffer(buffer, clip, CellBox(origin, total, height));
    if (IsEmpty(r)) return;
    std::int64_t next = origin.x;
    for (std::size_t i = 0; i < count; ++i) {
        const Mask m = maskAt(i);
        const std::int64_t cellLeft = next;
        next += std::max(m.width, 0);
        if (next <= r.left) continue;
        if (cellLeft >= r.right) break;
        // Columns [from, to) of this cell are inside the clip.
        const auto from = static_cast<int>(std::max<std::int64_t>(cellLeft, r.left) - cellLeft);
        const auto to = static_cast<int>(std::min<std::int64_t>(next, r.right) - cellLeft);
        for (int y = r.top; y < r.bottom; ++y) {
            const int row = y - origin.y;
            const std::uint8_t* bits =
                m.bits != nullptr && row < m.height ? m.bits + static_cast<std::ptrdiff_t>(row) * m.stride : nullptr;
            Pixel* out = buffer.Row(y) + cellLeft;
            for (int mx = from; mx < to; ++mx) {
                const bool set = bits != nullptr && ((bits[mx >> 3] << (mx & 7)) & 0x80) != 0;
                if (set) out[mx] = ink;
                else if (paper) out[mx] = *paper;
            }
        }
    }
}

// Whole cells side by side: the top left pixel of the first, where the row of each to be put
// first lies in its cell (rows WIDTH apart), and how many rows are put.
struct CellLine {
    Pixel* out;
    std::size_t pitch;
    std::int64_t x;
    int y;
    const Pixel* cells;           // the sheet's pixels, at the row put first
    const std::size_t* offsets;   // where each cell lies from there
    std::size_t count;
    int rows;
};

#if defined(__SSE2__)
// Four pixels of a cell. The cells' pixels start on a 16-byte boundary (a vector's memory), so
// in cells a multiple of four pixels wide every row does too, and the compare takes them
// straight from memory.
static_assert(__STDCPP_DEFAULT_NEW_ALIGNMENT__ >= 16);
template <int WIDTH>
__m128i LoadCell(const Pixel* p) {
    if constexpr (WIDTH % 4 == 0) return _mm_load_si128(reinterpret_cast<const __m128i*>(p));
    else return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}
#endif

// How the fixed-cell way puts cells into the picture: written (Write), or written only where
// they differ, keeping the block that changed (WriteIfChanged).
struct Write {
    // `n` pixels of a row of a cell cut by the clip, at column `x` of row `y`.
    void Part(Pixel* to, const Pixel* from, std::size_t n, std::int64_t, int) { std::copy_n(from, n, to); }
    // Cell by cell, one copy of a known size a row, which the compiler turns into a few
    // vector moves.
    template <int WIDTH>
    void Whole(const CellLine& line) {
        Pixel* out = line.out;
        for (std::size_t i = 0; i < line.count; ++i, out += WIDTH) {
            const Pixel* from = line.cells + line.offsets[i];
            Pixel* to = out;
            for (int row = 0; row < line.rows; ++row, from += WIDTH, to += line.pitch)
                std::memcpy(to, from, WIDTH * sizeof(Pixel));
        }
    }
};

struct WriteIfChanged {
    // The columns and rows changed, as bounds kept without branches.
    std::int64_t left = INT_MAX;
    std::int64_t right = INT_MIN;
    int top = INT_MAX;
    int bottom = INT_MIN;

    void Note(std::int64_t x0, std::int64_t x1, int y) {
        left = std::min(left, x0);
        right = std::max(right, x1);
        top = std::min(top, y);
        bottom = std::max(bottom, y + 1);
    }
    void Part(Pixel* to, const Pixel* from, std::size_t n, std::int64_t x, int y) {
        const std::size_t first = CopyChangedRow(to, from, n);
        if (first < n) Note(x + static_cast<std::int64_t>(first), x + static_cast<std::int64_t>(n), y);
    }
    // Two rows at a time along the picture, so that its rows are read in order and each cell
    // is looked up once for both: compared across every cell without a branch, and each row
    // of a pair that differs anywhere written whole (most rows of a repaint are as they were).
    template <int WIDTH>
    void Whole(const CellLine& line) {
        Pixel* out = line.out;
        int row = 0;
        for (; row + 2 <= line.rows; row += 2, out += 2 * line.pitch) {
            if (SameCellRows<WIDTH, 2>(out, line, RowAt<WIDTH>(row))) continue;
            PutIfChanged<WIDTH>(line, out, row);
            PutIfChanged<WIDTH>(line, out + line.pitch, row + 1);
        }
        if (row < line.rows) PutIfChanged<WIDTH>(line, out, row);
    }
    Rect Changed() const {
        if (left >= right) return Rect{};
        return Rect{static_cast<int>(left), top, static_cast<int>(right), bottom};
    }

private:
    template <int WIDTH>
    static std::size_t RowAt(int row) { return static_cast<std::size_t>(row) * WIDTH; }

    // Row `row` of the line's cells, at `out`, written whole where it differs anywhere.
    template <int WIDTH>
    void PutIfChanged(const CellLine& line, Pixel* out, int row) {
        const std::size_t at = RowAt<WIDTH>(row);
        if (SameCellRows<WIDTH, 1>(out, line, at)) return;
        for (std::size_t i = 0; i < line.count; ++i) std::memcpy(out + i * WIDTH, line.cells + line.offsets[i] + at, WIDTH * sizeof(Pixel));
        Note(line.x, line.x + static_cast<std::int64_t>(line.count) * WIDTH, line.y + row);
    }

    // Whether the line's cells' ROWS rows from `at` into each cell (rows WIDTH apart there) are
    // what the rows from `out` on hold.
    template <int WIDTH, int ROWS>
    static bool SameCellRows(const Pixel* out, const CellLine& line, std::size_t at) {
        const std::size_t next = line.pitch;
        const std::size_t count = line.count;
        const Pixel* const cells = line.cells + at;
        Pixel differ = 0;
        constexpr int VECTORS = WIDTH / 4;
        constexpr int DONE = 4 * VECTORS;
#if defined(__SSE2__)
        __m128i any = _mm_setzero_si128();
#pragma GCC unroll 4
        for (std::size_t i = 0; i < count; ++i, out += WIDTH) {
            const Pixel* from = cells + line.offsets[i];
            for (int r = 0; r < ROWS; ++r) {
                const Pixel* mine = out + static_cast<std::size_t>(r) * next;
                const Pixel* cell = from + r * WIDTH;
                // The same place of the rows after these is asked for now, so that it is in
                // the cache by the time it is compared: the short stretches of rows a line's
                // cells cover are too short for the processor to see the pattern.
                // (As an address: below the last row there is no pixel to point at.)
                _mm_prefetch(reinterpret_cast<const char*>(reinterpret_cast<std::uintptr_t>(mine) +
                                                           ROWS * next * sizeof(Pixel)),
                             _MM_HINT_T0);
                for (int v = 0; v < VECTORS; ++v)
                    any = _mm_or_si128(any, _mm_xor_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(mine + 4 * v)),
                                                          LoadCell<WIDTH>(cell + 4 * v)));
                if constexpr (DONE < WIDTH)
                    for (int k = DONE; k < WIDTH; ++k) differ |= mine[k] ^ cell[k];
            }
        }
        differ |= static_cast<Pixel>(_mm_movemask_epi8(_mm_cmpeq_epi32(any, _mm_setzero_si128())) ^ 0xFFFF);
#else
        for (std::size_t i = 0; i < count; ++i, out += WIDTH)
            for (int r = 0; r < ROWS; ++r)
                for (int k = 0; k < WIDTH; ++k) differ |= out[r * next + k] ^ cells[line.offsets[i] + r * WIDTH + k];
#endif
        return differ == 0;
    }
};

// Whole cells [first, last) of a run, rows [fromRow, toRow) of each, from `out` on (the first
// cell's top-left pixel, at `x`, `y`): each character's cell is looked up once, then put a
// known width at a time.
template <int WIDTH, typename Put>
void PutWholeCells(Pixel* out, std::size_t pitch, std::int64_t x, int y, GlyphCells::Sheet& sheet,
                   const std::uint8_t* codes, const std::uint8_t* end, int fromRow, int toRow, Put& put) {
    const std::size_t cellPixels = WIDTH * static_cast<std::size_t>(sheet.face->height);
    const auto cells = [&] { return sheet.pixels.data() + static_cast<std::size_t>(fromRow) * WIDTH; };
    constexpr std::size_t CHUNK = 256;
    std::size_t chunk[CHUNK];
    while (codes != end) {
        const auto count = std::min(CHUNK, static_cast<std::size_t>(end - codes));
        // Offsets, not addresses: a cell made here may move the sheet's pixels.
        for (std::size_t i = 0; i < count; ++i) chunk[i] = sheet.SlotOf(codes[i]) * cellPixels;
        put.template Whole<WIDTH>(CellLine{out, pitch, x, y, cells(), chunk, count, toRow - fromRow});
        codes += count;
        out += count * WIDTH;
        x += static_cast<std::int64_t>(count) * WIDTH;
    }
}

template <typename Put>
void PutWholeCells(Pixel* out, std::size_t pitch, std::int64_t x, int y, GlyphCells::Sheet& sheet,
                   std::string_view codes, std::size_t first, std::size_t last, int fromRow, int toRow, Put& put) {
    const auto* from = reinterpret_cast<const std::uint8_t*>(codes.data()) + first;
    const auto* to = reinterpret_cast<const std::uint8_t*>(codes.data()) + last;
    switch (sheet.width) {
        case 6: PutWholeCells<6>(out, pitch, x, y, sheet, from, to, fromRow, toRow, put); return;
        case 7: PutWholeCells<7>(out, pitch, x, y, sheet, from, to, fromRow, toRow, put); return;
        case 8: PutWholeCells<8>(out, pitch, x, y, sheet, from, to, fromRow, toRow, put); return;
        case 9: PutWholeCells<9>(out, pitch, x, y, sheet, from, to, fromRow, toRow, put); return;
        case 10: PutWholeCells<10>(out, pitch, x, y, sheet, from, to, fromRow, toRow, put); return;
        default: break;
    }
    const auto width = static_cast<std::size_t>(sheet.width);
    const std::size_t cellPixels = width * static_cast<std::size_t>(sheet.face->height);
    for (; from != to; ++from, out += width, x += sheet.width) {
        const std::size_t slot = sheet.SlotOf(*from);  // first: it may move the sheet's pixels
        const Pixel* cell = sheet.pixels.data() + slot * cellPixels;
        for (int row = fromRow; row < toRow; ++row)
            put.Part(out + static_cast<std::size_t>(row - fromRow) * pitch, cell + static_cast<std::size_t>(row) * width,
                     width, x, y + row - fromRow);
    }
}

// The fixed-cell way: row by row, the cells cut by the clip in part, those between whole.
template <typename Put>
void DrawCells(PixelBuffer& buffer, const Rect& clip, const GlyphRun& run, GlyphCells::Sheet& sheet, Put& put) {
    const std::int64_t width = sheet.width;
    const Rect r = ClipToBuffer(buffer, clip, CellBox(run.origin, width * std::int64_t(run.codes.size()),
                                                     run.face->height));
    if (IsEmpty(r)) return;
    const std::int64_t x0 = run.origin.x;
    // Cells [first, last) meet the clip; [whole, wholeEnd) lie inside it.
    const auto first = static_cast<std::size_t>((r.left - x0) / width);
    const auto last = std::min(static_cast<std::size_t>((r.right - x0 + width - 1) / width), run.codes.size());
    const auto whole = static_cast<std::size_t>((r.left - x0 + width - 1) / width);
    const auto wholeEnd = std::max(whole, static_cast<std::size_t>((r.right - x0) / width));
    const std::size_t cellPixels = static_cast<std::size_t>(width) * static_cast<std::size_t>(run.face->height);
    const auto part = [&](Pixel* out, std::size_t i, int y) {
        const std::int64_t cellLeft = x0 + static_cast<std::int64_t>(i) * width;
        const std::int64_t lo = std::max<std::int64_t>(cellLeft, r.left);
        const std::int64_t hi = std::min<std::int64_t>(cellLeft + width, r.right);
        const std::size_t slot = sheet.SlotOf(static_cast<std::uint8_t>(run.codes[i]));  // first: it may move the pixels
        const Pixel* cell = sheet.pixels.data() + slot * cellPixels;
        put.Part(out + lo, cell + static_cast<std::size_t>(y - run.origin.y) * static_cast<std::size_t>(width) + (lo - cellLeft),
                 static_cast<std::size_t>(hi - lo), lo, y);
    };
    for (int y = r.top; y < r.bottom; ++y) {
        Pixel* out = buffer.Row(y);
        if (first < whole) part(out, first, y);
        for (std::size_t i = std::max(wholeEnd, whole); i < last; ++i) part(out, i, y);
    }
    if (whole < wholeEnd) {
        const std::int64_t x = x0 + static_cast<std::int64_t>(whole) * width;
        PutWholeCells(buffer.Row(r.top) + x, static_cast<std::size_t>(buffer.width), x, r.top, sheet, run.codes, whole,
                      wholeEnd, r.top - run.origin.y, r.bottom - run.origin.y, put);
    }
}

// The cells a run is drawn from, when it is drawn from cells.
GlyphCells::Sheet* SheetOf(const GlyphRun& run, GlyphCells& cells) {
    if (!run.paper || run.face->pitch != fonts::Pitch::Fixed) return nullptr;
    return cells.Find(*run.face, run.ink, *run.paper);
}

// Whether every glyph of the face has the same non-zero advance.
bool OneCellWidth(const fonts::Face& face) {
    for (int c = 0; c < 256; ++c)
        if (face.glyphs[c].advance != face.aveCharWidth) return false;
    return face.aveCharWidth > 0;
}

}  // namespace

Rect RunBox(const GlyphRun& run) {
    if (run.face == nullptr) return Rect{};
    return CellBox(run.origin, TextWidth(*run.face, run.codes), run.face->height);
}

std::uint16_t GlyphCells::Sheet::Make(std::uint8_t c) {
    const auto cellWidth = static_cast<std::size_t>(width);
    const auto height = static_cast<std::size_t>(face->height);
    slot[c] = static_cast<std::uint16_t>(pixels.size() / (cellWidth * height));
    const Mask m = GlyphMask(*face, c);
    for (std::size_t row = 0; row < height; ++row)
        for (std::size_t x = 0; x < cellWidth; ++x)
            pixels.push_back(((m.bits[row * m.stride + x / 8] << (x % 8)) & 0x80) != 0 ? ink : paper);
    return slot[c];
}

GlyphCells::Sheet* GlyphCells::Find(const fonts::Face& face, Pixel ink, Pixel paper) {
    const auto matches = [&](const Sheet& s) { return s.face == &face && s.ink == ink && s.paper == paper; };
    // A paint turns from one pair to the next and back: the last find first.
    if (last_ >= sheets_.size() || !matches(sheets_[last_])) {
        const auto it = std::find_if(sheets_.begin(), sheets_.end(), matches);
        if (it != sheets_.end()) {
            last_ = static_cast<std::size_t>(it - sheets_.begin());
        } else {
            if (sheets_.size() >= MAX_PAIRS) sheets_.erase(sheets_.begin());
            Sheet& sheet = sheets_.emplace_back();
            sheet.face = &face;
            sheet.ink = ink;
            sheet.paper = paper;
            sheet.width = OneCellWidth(face) && face.height > 0 ? face.aveCharWidth : 0;
            std::fill(std::begin(sheet.slot), std::end(sheet.slot), Sheet::NOT_MADE);
            last_ = sheets_.size() - 1;
        }
    }
    Sheet& found = sheets_[last_];
    return found.width > 0 ? &found : nullptr;
}

void DrawGlyphRun(PixelBuffer& buffer, const Rect& clip, const GlyphRun& run, GlyphCells& cells) {
    if (run.face == nullptr || run.codes.empty()) return;
    const fonts::Face& face = *run.face;
    if (GlyphCells::Sheet* sheet = SheetOf(run, cells)) {
        Write write;
        DrawCells(buffer, clip, run, *sheet, write);
        return;
    }
    DrawMaskLine(
        buffer, clip, run.origin, face.height, run.codes.size(),
        [&](std::size_t i) { return GlyphMask(face, static_cast<std::uint8_t>(run.codes[i])); }, run.ink, run.paper);
}

std::optional<Rect> DrawGlyphRunChanged(PixelBuffer& buffer, const Rect& clip, const GlyphRun& run, GlyphCells& cells) {
    if (run.face == nullptr || run.codes.empty()) return Rect{};
    GlyphCells::Sheet* sheet = SheetOf(run, cells);
    if (sheet == nullptr) return std::nullopt;
    WriteIfChanged write;
    DrawCells(buffer, clip, run, *sheet, write);
    return write.Changed();
}

void DrawMasks(PixelBuffer& buffer, const Rect& clip, Point origin, int height, std::span<const Mask> masks,
               Pixel ink, std::optional<Pixel> paper) {
    DrawMaskLine(
        buffer, clip, origin, height, masks.size(), [&](std::size_t i) { return masks[i]; }, ink, paper);
}

}  // namespace gfx
