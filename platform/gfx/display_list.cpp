#include "platform/gfx/display_list.h"

#include <algorithm>
#include <climits>
#include <cstring>

#include "platform/gfx/pixel_rows.h"
#include "platform/gfx/raster.h"

namespace gfx {

namespace {

// How far back a line without a background looks for what lies under it, and into how many
// pieces it may be cut: beyond that it is simply drawn as it is, glyphs only.
constexpr int MAX_LOOK_BACK = 64;
constexpr std::size_t MAX_PIECES = 8;

// `from` less `cut`, as up to four rectangles added to `out`.
void Subtract(const Rect& from, const Rect& cut, std::vector<Rect>& out) {
    const Rect c = Intersect(from, cut);
    if (IsEmpty(c)) {
        out.push_back(from);
        return;
    }
    if (from.top < c.top) out.push_back(Rect{from.left, from.top, from.right, c.top});
    if (c.bottom < from.bottom) out.push_back(Rect{from.left, c.bottom, from.right, from.bottom});
    if (from.left < c.left) out.push_back(Rect{from.left, c.top, c.left, c.bottom});
    if (c.right < from.right) out.push_back(Rect{c.right, c.top, from.right, c.bottom});
}

int Hold(std::int64_t v) { return static_cast<int>(std::clamp<std::int64_t>(v, INT_MIN, INT_MAX)); }

Rect OffsetHeld(const Rect& r, std::int64_t dx, std::int64_t dy) {
    return Rect{Hold(r.left + dx), Hold(r.top + dy), Hold(r.right + dx), Hold(r.bottom + dy)};
}

}  // namespace

DisplayList::DisplayList(int width, int height, std::optional<Pixel> base)
    : width_(std::max(width, 0)),
      height_(std::max(height, 0)),
      base_(base),
      bands_(static_cast<std::size_t>((height_ + BAND_ROWS - 1) / BAND_ROWS)) {}

void DisplayList::Reset(std::optional<Pixel> base) {
    commands_.clear();
    for (std::vector<std::uint32_t>& band : bands_) band.clear();
    text_.clear();
    base_ = base;
}

void DisplayList::Add(const Command& command) {
    const auto index = static_cast<std::uint32_t>(commands_.size());
    commands_.push_back(command);
    for (int band = command.rect.top / BAND_ROWS; band * BAND_ROWS < command.rect.bottom; ++band)
        bands_[static_cast<std::size_t>(band)].push_back(index);
}

void DisplayList::Fill(const Rect& rect, Pixel color) {
    const Rect r = Intersect(Rect{0, 0, width_, height_}, rect);
    if (IsEmpty(r)) return;
    if (r.left == 0 && r.top == 0 && r.right == width_ && r.bottom == height_) {
        // Nothing drawn before shows any more.
        commands_.clear();
        for (std::vector<std::uint32_t>& band : bands_) band.clear();
        text_.clear();
        base_ = color;
        return;
    }
    Add(Command{r, color});
}

void DisplayList::Text(const GlyphRun& run, const Rect& clip) {
    if (run.face == nullptr || run.codes.empty()) return;
    const Rect area = Intersect(Intersect(Rect{0, 0, width_, height_}, clip), RunBox(run));
    if (IsEmpty(area)) return;
    Command text{area, run.ink, run.face, run.origin, static_cast<std::uint32_t>(text_.size()),
                 static_cast<std::uint32_t>(run.codes.size()), run.paper};
    text_.append(run.codes);
    if (run.paper) {
        Add(text);
        return;
    }
    // Worked out band by band, then added: adding meanwhile would move the bands looked at.
    pieces_.clear();
    for (int band = area.top / BAND_ROWS; band * BAND_ROWS < area.bottom; ++band) {
        const Rect rows{area.left, band * BAND_ROWS, area.right, (band + 1) * BAND_ROWS};
        AddOnWhatLiesUnder(text, Intersect(area, rows), static_cast<std::size_t>(band), pieces_);
    }
    for (const Command& piece : pieces_) Add(piece);
}

void DisplayList::AddOnWhatLiesUnder(const Command& text, const Rect& piece, std::size_t band,
                                     std::vector<Command>& out) {
    const auto emit = [&](const Rect& r, std::optional<Pixel> paper) {
        Command part = text;
        part.rect = r;
        part.paper = paper;
        out.push_back(part);
    };
    // The parts of the piece not yet known to lie on one fill, looking back from the last
    // command of the band.
    std::vector<Rect>& open = open_;
    std::vector<Rect>& rest = rest_;
    open.assign(1, piece);
    const std::vector<std::uint32_t>& commands = bands_[band];
    int looked = 0;
    bool allSeen = true;
    for (auto it = commands.rbegin(); it != commands.rend() && !open.empty(); ++it) {
        if (++looked > MAX_LOOK_BACK || open.size() > MAX_PIECES) {
            allSeen = false;
            break;
        }
        const Command& under = commands_[*it];
        rest.clear();
        for (const Rect& r : open) {
            const Rect common = Intersect(r, under.rect);
            if (IsEmpty(common)) {
                rest.push_back(r);
            } else if (under.face != nullptr) {
                // Text there: drawing the same glyphs again over it only changes their ink.
                if (SameGlyphs(text, under, common)) {
                    emit(common, under.paper);
                    Subtract(r, under.rect, rest);
                } else {
                    emit(r, std::nullopt);
                }
            } else {
                emit(common, under.color);
                Subtract(r, under.rect, rest);
            }
        }
        open.swap(rest);
    }
    // What nothing in the band covers shows the base; whatever else is left is drawn as it is.
    for (const Rect& r : open) emit(r, allSeen ? base_ : std::nullopt);
}

bool DisplayList::SameGlyphs(const Command& over, const Command& under, const Rect& part) const {
    // Opaque lines of one fixed face, in the same row, their cells in step, and the same
    // characters in the cells that meet `part`.
    if (!under.paper || over.face != under.face || over.origin.y != under.origin.y ||
        over.face->pitch != fonts::Pitch::Fixed || over.face->aveCharWidth <= 0)
        return false;
    const std::int64_t cell = over.face->aveCharWidth;
    const std::int64_t shift = std::int64_t{over.origin.x} - under.origin.x;
    if (shift % cell != 0) return false;
    const std::int64_t first = (std::int64_t{part.left} - over.origin.x) / cell;
    const std::int64_t last = (std::int64_t{part.right} - over.origin.x + cell - 1) / cell;
    const std::int64_t moved = shift / cell;
    if (first < 0 || last > over.codesLength || first + moved < 0 || last + moved > under.codesLength) return false;
    const std::string_view mine = std::string_view(text_).substr(over.codesAt, over.codesLength);
    const std::string_view theirs = std::string_view(text_).substr(under.codesAt, under.codesLength);
    const auto count = static_cast<std::size_t>(last - first);
    return mine.substr(static_cast<std::size_t>(first), count) == theirs.substr(static_cast<std::size_t>(first + moved), count);
}

std::size_t DisplayList::LinesWithoutBackground() const {
    return static_cast<std::size_t>(
        std::count_if(commands_.begin(), commands_.end(), [](const Command& c) { return c.face != nullptr && !c.paper; }));
}

GlyphRun DisplayList::RunOf(const Command& text, int dx, int dy) const {
    return GlyphRun{text.face, Point{Hold(std::int64_t{text.origin.x} + dx), Hold(std::int64_t{text.origin.y} + dy)},
                    std::string_view(text_).substr(text.codesAt, text.codesLength), text.color, text.paper};
}

namespace {

// Columns [left, right) of a stripe of rows.
struct Span {
    int left = 0;
    int right = 0;
};

// Adds to `out` the parts of [left, right) that `covered` (sorted, disjoint) leaves open.
void Uncovered(int left, int right, const std::vector<Span>& covered, std::vector<Span>& out) {
    for (const Span& c : covered) {
        if (c.right <= left) continue;
        if (c.left >= right) break;
        if (left < c.left) out.push_back(Span{left, c.left});
        left = std::max(left, c.right);
        if (left >= right) return;
    }
    if (left < right) out.push_back(Span{left, right});
}

// Adds [left, right) to `covered`, keeping it sorted and disjoint.
void Cover(int left, int right, std::vector<Span>& covered) {
    auto first = std::lower_bound(covered.begin(), covered.end(), left,
                                  [](const Span& s, int x) { return s.right < x; });
    auto last = first;
    while (last != covered.end() && last->left <= right) {
        left = std::min(left, last->left);
        right = std::max(right, last->right);
        ++last;
    }
    *covered.insert(covered.erase(first, last), Span{left, right}) = Span{left, right};
}

// Puts each row of `where` of `to` with `putRow(row, index, width)`, which writes the row from
// its first pixel that differs on and gives that pixel's index (see CopyChangedRow); gives the
// block that changed.
template <typename PutRow>
Rect PutChangedRows(PixelBuffer& to, const Rect& where, PutRow putRow) {
    Rect changed{};
    const auto width = static_cast<std::size_t>(where.Width());
    for (int y = where.top; y < where.bottom; ++y) {
        const std::size_t first = putRow(to.Row(y) + where.left, y - where.top, width);
        if (first < width) changed = Unite(changed, Rect{where.left + static_cast<int>(first), y, where.right, y + 1});
    }
    return changed;
}

// Rows of pixels `stride` apart from `from` on, written over `where` of `to` where they differ.
Rect CopyChanged(PixelBuffer& to, const Rect& where, const Pixel* from, std::size_t stride) {
    return PutChangedRows(to, where, [&](Pixel* row, int index, std::size_t width) {
        return CopyChangedRow(row, from + static_cast<std::size_t>(index) * stride, width);
    });
}

Rect FillChanged(PixelBuffer& to, const Rect& where, Pixel color) {
    return PutChangedRows(to, where, [&](Pixel* row, int, std::size_t width) { return FillChangedRow(row, width, color); });
}

}  // namespace

Rect DisplayList::Play(const PixelBuffer& pixels, const Rect& from, PixelBuffer& to, Point at, const Rect& clip,
                       GlyphCells& cells) const {
    const std::int64_t dx64 = std::int64_t{at.x} - from.left;
    const std::int64_t dy64 = std::int64_t{at.y} - from.top;
    const Rect source = Intersect(Rect{0, 0, width_, height_}, from);
    const Rect target = Intersect(Intersect(OffsetHeld(source, dx64, dy64), clip), to.Bounds());
    if (IsEmpty(target)) return Rect{};
    // Both blocks lie inside pictures now: the offsets fit an int.
    const auto dx = static_cast<int>(dx64);
    const auto dy = static_cast<int>(dy64);
    const Rect block = Offset(target, -dx, -dy);
    const bool ownPixels = &to == &pixels;
    // Into another picture, what a repaint leaves as it was is neither written nor reported
    // changed, so that the host is handed only what did change. Each piece of a band is then
    // compared with the destination as it is drawn, and written only where it differs: the
    // pixels a piece draws are known without drawing them (a fill, cells of a line, the
    // base), so a band is read once and nothing composed twice. A band with a line without a
    // background (drawn over what lies under it) is composed in a buffer of its own first (it
    // stays in the cache), then written where it differs.
    // A band that changed is likely followed by more (a scrolled or new picture): the bands
    // after it are drawn straight in, as many as were compared and found changed in a row
    // (doubling), so that a copy that changes everything compares only a few bands.
    const bool compare = !ownPixels;
    Rect changed{};
    int straight = 0;
    int backoff = 1;
    // A band is cut into stripes of rows at every edge of a command in it: inside a stripe each
    // command covers a span of columns or nothing. Looking from the last command back, each
    // one is drawn only where no later command that paints every pixel of its rectangle (a
    // fill, a line with a background) covers it, so each pixel of the destination is written
    // about once.
    struct Part {
        std::uint32_t index;
        Rect rect;
    };
    struct Piece {
        std::uint32_t index;
        Span span;
    };
    std::vector<Part> parts;
    std::vector<int> edges;
    std::vector<Span> covered;
    std::vector<Span> open;
    std::vector<Piece> pieces;
    // How a band is drawn: straight into `to`; composed in the band's buffer, then written
    // where it differs; or each piece written into `to` where it differs.
    enum class Way { Straight, Composed, Compared };
    Way way = Way::Straight;
    // Where a band is drawn: `to` itself, or the band's buffer, `bx`, `by` from the source's
    // coordinates; and what a compared band changed.
    PixelBuffer* canvas = &to;
    int bx = dx;
    int by = dy;
    Rect bandChanged{};
    Rect tile{};
    const auto putBase = [&](const Rect& r) {
        const Rect out = Offset(r, bx, by);
        if (way == Way::Compared) {
            bandChanged = Unite(bandChanged, base_ ? FillChanged(to, out, *base_)
                                                   : CopyChanged(to, out, pixels.Row(r.top) + r.left,
                                                                 static_cast<std::size_t>(pixels.width)));
        } else if (base_) {
            FillRect(*canvas, out, out, *base_);
        } else if (!ownPixels) {
            CopyPixelRows(canvas->Row(out.top) + out.left, static_cast<std::size_t>(canvas->width), pixels.Row(r.top) + r.left,
                          static_cast<std::size_t>(pixels.width), static_cast<std::size_t>(r.Width()),
                          static_cast<std::size_t>(r.Height()));
        }
    };
    const auto putText = [&](const Command& c, const Rect& r) {
        const Rect where = Offset(r, bx, by);
        if (way != Way::Compared) {
            DrawGlyphRun(*canvas, where, RunOf(c, bx, by), cells);
            return;
        }
        if (const std::optional<Rect> written = DrawGlyphRunChanged(to, where, RunOf(c, bx, by), cells)) {
            bandChanged = Unite(bandChanged, *written);
            return;
        }
        // A line not drawn from cells: drawn in the band's buffer, then written where it
        // differs (it paints every pixel of its rectangle, whatever lies under it).
        const Rect inBand = Offset(r, -tile.left, -tile.top);
        DrawGlyphRun(band_, inBand, RunOf(c, -tile.left, -tile.top), cells);
        bandChanged = Unite(bandChanged, CopyChanged(to, where, band_.Row(inBand.top) + inBand.left,
                                                     static_cast<std::size_t>(band_.width)));
    };
    for (int band = block.top / BAND_ROWS; band * BAND_ROWS < block.bottom; ++band) {
        tile = Intersect(block, Rect{block.left, band * BAND_ROWS, block.right, (band + 1) * BAND_ROWS});
        parts.clear();
        edges.assign({tile.top, tile.bottom});
        bool overWhatLiesUnder = false;
        for (const std::uint32_t index : bands_[static_cast<std::size_t>(band)]) {
            const Rect part = Intersect(commands_[index].rect, tile);
            if (IsEmpty(part)) continue;
            parts.push_back(Part{index, part});
            edges.push_back(part.top);
            edges.push_back(part.bottom);
            overWhatLiesUnder |= commands_[index].face != nullptr && !commands_[index].paper;
        }
        way = !compare || straight > 0 ? Way::Straight : overWhatLiesUnder ? Way::Composed : Way::Compared;
        if (way != Way::Straight && (band_.width != tile.Width() || band_.height < tile.Height()))
            band_.ResizeUninitialised(tile.Width(), BAND_ROWS);
        canvas = way == Way::Composed ? &band_ : &to;
        bx = way == Way::Composed ? -tile.left : dx;
        by = way == Way::Composed ? -tile.top : dy;
        bandChanged = Rect{};
        std::sort(edges.begin(), edges.end());
        edges.erase(std::unique(edges.begin(), edges.end()), edges.end());
        for (std::size_t e = 0; e + 1 < edges.size(); ++e) {
            const int top = edges[e];
            const int bottom = edges[e + 1];
            covered.clear();
            pieces.clear();
            for (auto p = parts.rbegin(); p != parts.rend(); ++p) {
                if (p->rect.top > top || p->rect.bottom < bottom) continue;
                open.clear();
                Uncovered(p->rect.left, p->rect.right, covered, open);
                for (const Span& span : open) pieces.push_back(Piece{p->index, span});
                const Command& c = commands_[p->index];
                if (c.face == nullptr || c.paper) Cover(p->rect.left, p->rect.right, covered);
            }
            open.clear();
            Uncovered(tile.left, tile.right, covered, open);
            for (const Span& span : open) putBase(Rect{span.left, top, span.right, bottom});
            // In the order drawn.
            for (auto piece = pieces.rbegin(); piece != pieces.rend(); ++piece) {
                const Command& c = commands_[piece->index];
                const Rect r{piece->span.left, top, piece->span.right, bottom};
                if (c.face != nullptr) {
                    putText(c, r);
                } else if (way == Way::Compared) {
                    bandChanged = Unite(bandChanged, FillChanged(to, Offset(r, bx, by), c.color));
                } else {
                    const Rect where = Offset(r, bx, by);
                    FillRect(*canvas, where, where, c.color);
                }
            }
        }
        if (way == Way::Composed)
            bandChanged = CopyChanged(to, Offset(tile, dx, dy), band_.Row(0), static_cast<std::size_t>(band_.width));
        if (way != Way::Straight) {
            changed = Unite(changed, bandChanged);
            if (IsEmpty(bandChanged)) {
                backoff = 1;
            } else {
                straight = backoff;
                backoff *= 2;
            }
        } else if (compare) {
            changed = Unite(changed, Offset(tile, dx, dy));
            --straight;
        }
    }
    return compare ? changed : target;
}

}  // namespace gfx
