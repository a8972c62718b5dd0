#include "platform/gfx/display_list.h"

#include <algorithm>
#include <cstring>

#include "platform/gfx/pixel_rows.h"

namespace win::gdi {

namespace {

// Beyond this many spans in one band, recording costs more than writing: a bitmap drawn in
// many small pieces (a pattern, a chart) is written as it goes instead.
constexpr std::size_t MAX_SPANS = 64;
// The record's memory is only released with it, lines drawn over and spans cut away
// included: a bitmap drawn on again and again without being written would hold more and
// more. Past this many bytes it is written instead. A full 1080p paint uses about 80 KB.
constexpr std::size_t MAX_RECORD_BYTES = std::size_t{4} << 20;

RECT Offset(const RECT& r, int dx, int dy) { return RECT{r.left + dx, r.top + dy, r.right + dx, r.bottom + dy}; }

}  // namespace

PendingDrawing::PendingDrawing(int width, int height, std::uint32_t color)
    : width_(std::max(width, 0)),
      height_(std::max(height, 0)),
      memory_(std::make_unique<Arena>()),
      runs_(memory_.get()) {
    if (width_ > 0 && height_ > 0) {
        bands_.push_back(Band{0, height_, std::pmr::vector<Span>({Span{0, width_, color}}, memory_.get())});
        spanCount_ = 1;
    }
}

RECT PendingDrawing::Clipped(const RECT& rect) const {
    return RECT{std::max<LONG>(rect.left, 0), std::max<LONG>(rect.top, 0), std::min<LONG>(rect.right, width_),
                std::min<LONG>(rect.bottom, height_)};
}

std::size_t PendingDrawing::NextBandAt(int y) {
    // Drawing mostly goes down the bitmap a line at a time: the band found last, or the one
    // below it, holds y.
    for (std::size_t i = lastBand_; i < bands_.size() && i < lastBand_ + 2; ++i) {
        if (bands_[i].top <= y && y < bands_[i].bottom) {
            lastBand_ = i;
            return i;
        }
    }
    lastBand_ = BandAt(y);
    return lastBand_;
}

std::size_t PendingDrawing::BandAt(int y) const {
    const auto after = std::upper_bound(bands_.begin(), bands_.end(), y,
                                        [](int row, const Band& band) { return row < band.top; });
    const auto index = static_cast<std::size_t>(after - bands_.begin());
    return index == 0 ? 0 : index - 1;
}

std::size_t PendingDrawing::SplitAt(int y) {
    if (y >= height_) return bands_.size();
    const std::size_t i = NextBandAt(y);
    if (bands_[i].top == y) return i;
    Band lower{y, bands_[i].bottom, std::pmr::vector<Span>(bands_[i].spans, memory_.get())};
    spanCount_ += lower.spans.size();
    bands_[i].bottom = y;
    bands_.insert(bands_.begin() + static_cast<std::ptrdiff_t>(i) + 1, std::move(lower));
    return i + 1;
}

namespace {

// Draws the part `part` of a span (bitmap coordinates) into `to`, moved by (dx, dy) and
// limited to `clip` there.
void PaintSpan(internal::PixelBuffer& to, const RECT& part, int dx, int dy, const RECT& clip, std::uint32_t color,
               const TextRun* text) {
    const RECT target = raster::Intersect(Offset(part, dx, dy), clip);
    if (raster::IsEmpty(target)) return;
    if (text != nullptr) {
        // Opaque: the run writes every pixel of its cells, and the span lies in them.
        raster::BlitGlyphRun(to, target, text->x + dx, text->y + dy, text->height, text->codes, *text->glyphs,
                             text->ink, &color);
    } else {
        raster::FillRect(to, target, target, color);
    }
}

}  // namespace

void PendingDrawing::Cut(Band& band, int left, int right, internal::PixelBuffer* write, const Span* put) {
    std::pmr::vector<Span>& spans = band.spans;
    // Spans are sorted and disjoint: the ones meeting [left, right) are consecutive.
    auto first = std::lower_bound(spans.begin(), spans.end(), left,
                                  [](const Span& s, int x) { return s.right <= x; });
    auto last = first;
    while (last != spans.end() && last->left < right) ++last;
    if (first != last && write != nullptr) {
        for (auto s = first; s != last; ++s) {
            const RECT part{std::max(s->left, left), band.top, std::min(s->right, right), band.bottom};
            PaintSpan(*write, part, 0, 0, part, s->color, s->text);
        }
    }
    // Only the first span can reach out left of the cut and only the last one right of it:
    // they keep those parts, and the spans wholly inside go (the first of them making room
    // for `put`).
    if (first != last && first->left < left && (last - 1)->right > right && last - first == 1) {
        // A cut inside one span splits it in two, `put` between the parts.
        Span rightPart = *first;
        rightPart.left = right;
        first->right = left;
        if (put != nullptr) {
            const Span parts[] = {*put, rightPart};
            spans.insert(first + 1, std::begin(parts), std::end(parts));
            spanCount_ += 2;
        } else {
            spans.insert(first + 1, rightPart);
            ++spanCount_;
        }
        return;
    }
    if (first != last && first->left < left) (first++)->right = left;
    if (first != last && (last - 1)->right > right) (--last)->left = right;
    if (put != nullptr) {
        if (first == last) {
            spans.insert(first, *put);
            ++spanCount_;
            return;
        }
        *first++ = *put;
    }
    spanCount_ -= static_cast<std::size_t>(last - first);
    spans.erase(first, last);
}

void PendingDrawing::Record(const RECT& r, Span span) {
    // The top first: splitting at the bottom inserts behind it and leaves its index alone.
    const std::size_t top = SplitAt(r.top);
    const std::size_t bottom = SplitAt(r.bottom);
    for (std::size_t i = top; i < bottom; ++i) {
        Band& band = bands_[i];
        Cut(band, r.left, r.right, nullptr, &span);
        overfull_ = overfull_ || band.spans.size() > MAX_SPANS || memory_->Used() > MAX_RECORD_BYTES;
    }
}

void PendingDrawing::Fill(const RECT& rect, std::uint32_t color) {
    const RECT r = Clipped(rect);
    if (r.left < r.right && r.top < r.bottom) Record(r, Span{r.left, r.right, color});
}

const TextRun* PendingDrawing::Keep(const TextRun& run) {
    TextRun& kept = runs_.emplace_back(run);
    if (!run.codes.empty()) {
        auto* codes = static_cast<char*>(memory_->allocate(run.codes.size(), 1));
        std::memcpy(codes, run.codes.data(), run.codes.size());
        kept.codes = std::string_view(codes, run.codes.size());
    }
    overfull_ = overfull_ || memory_->Used() > MAX_RECORD_BYTES;
    return &kept;
}

namespace {

// True when `over`, drawn without a background on top of `under` (opaque on its paper),
// changes no pixel of rows [top, bottom) x [left, right) but to its own glyphs: both lines
// have the same glyph at the same place in every cell there, as when a part of a line is
// drawn again in another colour.
bool SameGlyphs(const TextRun& over, const TextRun& under, int left, int right) {
    if (over.y != under.y || over.height != under.height) return false;
    if (over.glyphs == under.glyphs && over.cellWidth > 0 && over.cellWidth == under.cellWidth &&
        (std::int64_t{over.x} - under.x) % over.cellWidth == 0) {
        // One fixed face, cells in step: the same characters there are the same glyphs.
        const std::int64_t cell = over.cellWidth;
        const std::int64_t first = (std::int64_t{left} - over.x) / cell;
        const std::int64_t last = std::min<std::int64_t>((std::int64_t{right} - over.x + cell - 1) / cell,
                                                         static_cast<std::int64_t>(over.codes.size()));
        const std::int64_t shift = (std::int64_t{over.x} - under.x) / cell;
        if (first >= 0 && first < last && first + shift >= 0 &&
            last + shift <= static_cast<std::int64_t>(under.codes.size()) &&
            over.codes.substr(static_cast<std::size_t>(first), static_cast<std::size_t>(last - first)) ==
                under.codes.substr(static_cast<std::size_t>(first + shift), static_cast<std::size_t>(last - first)))
            return true;
        // Otherwise other characters may still share a glyph (blanks): compared below.
    }
    std::int64_t overX = over.x;
    std::int64_t underX = under.x;
    std::size_t u = 0;
    for (std::size_t i = 0; i < over.codes.size(); ++i) {
        const raster::BitMask& m = over.Mask(i);
        const std::int64_t cellLeft = overX;
        overX += std::max(m.width, 0);
        if (overX <= left) continue;
        if (cellLeft >= right) break;
        // The cell of `under` starting where this one does.
        while (u < under.codes.size() && underX < cellLeft) underX += std::max(under.Mask(u++).width, 0);
        if (u == under.codes.size() || underX != cellLeft) return false;
        const raster::BitMask& n = under.Mask(u);
        if (n.width != m.width || n.bits != m.bits || n.stride != m.stride || n.height != m.height) return false;
    }
    return true;
}

}  // namespace

bool PendingDrawing::Text(const RECT& rect, const TextRun& run, const std::uint32_t* paper) {
    const RECT r = Clipped(rect);
    if (r.left >= r.right || r.top >= r.bottom) return true;
    if (paper != nullptr) {
        Record(r, Span{r.left, r.right, *paper, Keep(run)});
        return true;
    }
    // A line without a background is recorded where every pixel of `rect` is still waiting,
    // piece by piece on the paper that is waiting there: a colour, or a line of the same
    // glyphs in the same places (drawn again in another colour).
    pieces_.clear();
    for (std::size_t i = NextBandAt(r.top); i < bands_.size() && bands_[i].top < r.bottom; ++i) {
        const Band& band = bands_[i];
        const LONG top = std::max<LONG>(band.top, r.top);
        const LONG bottom = std::min<LONG>(band.bottom, r.bottom);
        const std::pmr::vector<Span>& spans = band.spans;
        auto s = std::lower_bound(spans.begin(), spans.end(), r.left,
                                  [](const Span& span, int x) { return span.right <= x; });
        LONG x = r.left;
        for (; x < r.right; ++s) {
            if (s == spans.end() || s->left > x) return false;  // written pixels
            const LONG right = std::min<LONG>(s->right, r.right);
            if (s->text != nullptr && !SameGlyphs(run, *s->text, x, right)) return false;
            pieces_.push_back(Piece{RECT{x, top, right, bottom}, s->color});
            x = right;
        }
    }
    const TextRun* kept = Keep(run);
    for (const Piece& p : pieces_) Record(p.rect, Span{p.rect.left, p.rect.right, p.paper, kept});
    return true;
}

void PendingDrawing::Reveal(internal::PixelBuffer& pixels, const RECT& rect) {
    const RECT r = Clipped(rect);
    if (r.left >= r.right || r.top >= r.bottom || Empty()) return;
    for (std::size_t i = NextBandAt(r.top); i < bands_.size() && bands_[i].top < r.bottom; ++i) {
        const std::pmr::vector<Span>& spans = bands_[i].spans;
        const bool meets = std::any_of(spans.begin(), spans.end(),
                                       [&](const Span& s) { return s.left < r.right && s.right > r.left; });
        if (!meets) continue;
        // Only the rows inside the rectangle are written; the band's others stay pending.
        if (bands_[i].top < r.top) i = SplitAt(r.top);
        if (bands_[i].bottom > r.bottom) SplitAt(r.bottom);
        Cut(bands_[i], r.left, r.right, &pixels);
    }
}

void PendingDrawing::RevealAll(internal::PixelBuffer& pixels) {
    for (const Band& band : bands_) {
        for (const Span& s : band.spans) {
            const RECT part{s.left, band.top, s.right, band.bottom};
            PaintSpan(pixels, part, 0, 0, part, s.color, s.text);
        }
    }
    bands_.resize(std::min<std::size_t>(bands_.size(), 1));
    if (!bands_.empty()) bands_.front() = Band{0, height_, std::pmr::vector<Span>(memory_.get())};
    spanCount_ = 0;
}

void PendingDrawing::CopyTo(const internal::PixelBuffer& pixels, const RECT& from, internal::PixelBuffer& to,
                            POINT at, const RECT& clip) const {
    const int dx = at.x - from.left;
    const int dy = at.y - from.top;
    const RECT bounds{0, 0, to.width, to.height};
    const RECT target = raster::Intersect(raster::Intersect(Offset(Clipped(from), dx, dy), clip), bounds);
    if (raster::IsEmpty(target)) return;
    const RECT source = Offset(target, -dx, -dy);
    // Rows [first, first + count) of the source block, band by band, span by span; what is
    // not pending between the spans is copied from the written pixels.
    const auto copyRows = [&](std::size_t first, std::size_t count) {
        const int top = source.top + static_cast<int>(first);
        const int bottom = top + static_cast<int>(count);
        for (std::size_t i = BandAt(top); i < bands_.size() && bands_[i].top < bottom; ++i) {
            const Band& band = bands_[i];
            const int rowsTop = std::max(band.top, top);
            const int rowsBottom = std::min(band.bottom, bottom);
            int x = source.left;
            const auto copyUpTo = [&](int end) {
                if (end <= x) return;
                host::CopyPixelRows(to.Row(rowsTop + dy) + x + dx, static_cast<std::size_t>(to.width),
                                    pixels.Row(rowsTop) + x, static_cast<std::size_t>(pixels.width),
                                    static_cast<std::size_t>(end - x), static_cast<std::size_t>(rowsBottom - rowsTop));
                x = end;
            };
            for (const Span& s : band.spans) {
                if (s.right <= x) continue;
                if (s.left >= source.right) break;
                copyUpTo(std::min<int>(s.left, source.right));
                const int right = std::min<int>(s.right, source.right);
                PaintSpan(to, RECT{x, rowsTop, right, rowsBottom}, dx, dy, target, s.color, s.text);
                x = right;
            }
            copyUpTo(source.right);
        }
    };
    const auto width = static_cast<std::size_t>(target.right - target.left);
    const auto rows = static_cast<std::size_t>(target.bottom - target.top);
    host::ForPixelRows(width * rows * sizeof(std::uint32_t), rows, copyRows);
}

}  // namespace win::gdi
