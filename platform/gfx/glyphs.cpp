#include "platform/gfx/glyphs.h"

#include <algorithm>
#include <climits>
#include <cstring>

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

// Whole cells [first, last) of a run, rows [fromRow, toRow) of each, cell by cell from `out`
// on (the first cell's top-left pixel): one copy of a known size per row of a cell, which the
// compiler turns into a few vector moves.
template <int WIDTH>
void CopyWholeCells(Pixel* out, std::size_t pitch, const GlyphCells::Sheet& sheet, const std::uint8_t* codes,
                    const std::uint8_t* end, int fromRow, int toRow) {
    const std::size_t cellPixels = WIDTH * static_cast<std::size_t>(sheet.face->height);
    const Pixel* const cells = sheet.pixels.data() + static_cast<std::size_t>(fromRow) * WIDTH;
    for (; codes != end; ++codes, out += WIDTH) {
        const Pixel* from = cells + sheet.slot[*codes] * cellPixels;
        Pixel* to = out;
        for (int row = fromRow; row < toRow; ++row, from += WIDTH, to += pitch) std::memcpy(to, from, WIDTH * sizeof(Pixel));
    }
}

void CopyWholeCells(Pixel* out, std::size_t pitch, const GlyphCells::Sheet& sheet, std::string_view codes,
                    std::size_t first, std::size_t last, int fromRow, int toRow) {
    const auto* from = reinterpret_cast<const std::uint8_t*>(codes.data()) + first;
    const auto* to = reinterpret_cast<const std::uint8_t*>(codes.data()) + last;
    switch (sheet.width) {
        case 6: CopyWholeCells<6>(out, pitch, sheet, from, to, fromRow, toRow); return;
        case 7: CopyWholeCells<7>(out, pitch, sheet, from, to, fromRow, toRow); return;
        case 8: CopyWholeCells<8>(out, pitch, sheet, from, to, fromRow, toRow); return;
        case 9: CopyWholeCells<9>(out, pitch, sheet, from, to, fromRow, toRow); return;
        case 10: CopyWholeCells<10>(out, pitch, sheet, from, to, fromRow, toRow); return;
        default: break;
    }
    const auto width = static_cast<std::size_t>(sheet.width);
    const std::size_t cellPixels = width * static_cast<std::size_t>(sheet.face->height);
    for (; from != to; ++from, out += width) {
        const Pixel* cell = sheet.pixels.data() + sheet.slot[*from] * cellPixels;
        for (int row = fromRow; row < toRow; ++row)
            std::copy_n(cell + static_cast<std::size_t>(row) * width, width, out + static_cast<std::size_t>(row - fromRow) * pitch);
    }
}

// The fixed-cell way: row by row, the cells cut by the clip in part, those between whole.
void DrawCells(PixelBuffer& buffer, const Rect& clip, const GlyphRun& run, GlyphCells::Sheet& sheet) {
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
    sheet.Make(run.codes.substr(first, last - first));
    const std::size_t cellPixels = static_cast<std::size_t>(width) * static_cast<std::size_t>(run.face->height);
    const auto part = [&](Pixel* out, std::size_t i, int row) {
        const std::int64_t cellLeft = x0 + static_cast<std::int64_t>(i) * width;
        const std::int64_t lo = std::max<std::int64_t>(cellLeft, r.left);
        const std::int64_t hi = std::min<std::int64_t>(cellLeft + width, r.right);
        const Pixel* cell = sheet.pixels.data() + sheet.slot[static_cast<std::uint8_t>(run.codes[i])] * cellPixels;
        std::copy_n(cell + static_cast<std::size_t>(row) * static_cast<std::size_t>(width) + (lo - cellLeft),
                    static_cast<std::size_t>(hi - lo), out + lo);
    };
    for (int y = r.top; y < r.bottom; ++y) {
        const int row = y - run.origin.y;
        Pixel* out = buffer.Row(y);
        if (first < whole) part(out, first, row);
        for (std::size_t i = std::max(wholeEnd, whole); i < last; ++i) part(out, i, row);
    }
    if (whole < wholeEnd)
        CopyWholeCells(buffer.Row(r.top) + x0 + static_cast<std::int64_t>(whole) * width,
                       static_cast<std::size_t>(buffer.width), sheet, run.codes, whole, wholeEnd, r.top - run.origin.y,
                       r.bottom - run.origin.y);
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

void GlyphCells::Sheet::Make(std::string_view codes) {
    const auto cellWidth = static_cast<std::size_t>(width);
    const auto height = static_cast<std::size_t>(std::max(face->height, 0));
    for (const char code : codes) {
        const auto c = static_cast<std::uint8_t>(code);
        if (slot[c] != NOT_MADE) continue;
        slot[c] = static_cast<std::uint16_t>(pixels.size() / (cellWidth * height));
        const Mask m = GlyphMask(*face, c);
        for (std::size_t row = 0; row < height; ++row)
            for (std::size_t x = 0; x < cellWidth; ++x)
                pixels.push_back(((m.bits[row * m.stride + x / 8] << (x % 8)) & 0x80) != 0 ? ink : paper);
    }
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
    if (run.paper && face.pitch == fonts::Pitch::Fixed) {
        if (GlyphCells::Sheet* sheet = cells.Find(face, run.ink, *run.paper)) {
            DrawCells(buffer, clip, run, *sheet);
            return;
        }
    }
    DrawMaskLine(
        buffer, clip, run.origin, face.height, run.codes.size(),
        [&](std::size_t i) { return GlyphMask(face, static_cast<std::uint8_t>(run.codes[i])); }, run.ink, run.paper);
}

void DrawMasks(PixelBuffer& buffer, const Rect& clip, Point origin, int height, std::span<const Mask> masks,
               Pixel ink, std::optional<Pixel> paper) {
    DrawMaskLine(
        buffer, clip, origin, height, masks.size(), [&](std::size_t i) { return masks[i]; }, ink, paper);
}

}  // namespace gfx
