/*
 * Keeps the unwritten solid colours of a bitmap as horizontal bands, each with a list of column
 * spans, and turns them into pixels on demand. Fill, Reveal and Take clip their rectangle, split
 * bands so that its top and bottom fall on band edges, then have Cut clear its columns in the
 * bands between; Fill puts its own span into the gap. Splitting only adds bands, and RevealAll
 * alone goes back to a single one. Empty relies on the running span total, so code that changes a
 * span list must adjust that total too.
 */
#include "platform/win/gdi/pending_fills.h"

#include <algorithm>

#include "platform/win/gdi/raster.h"

namespace win::gdi {

namespace {

// Beyond this many spans in one band, recording costs more than writing: a bitmap drawn in
// many small fills (a pattern, a chart) is written as it goes instead.
constexpr std::size_t MAX_SPANS = 64;

}  // namespace

PendingFills::PendingFills(int width, int height, std::uint32_t color)
    : width_(std::max(width, 0)), height_(std::max(height, 0)) {
    // A bitmap without area gets no band: Fill, Reveal and Take return on the empty clipped
    // rectangle before they index one.
    if (width_ > 0 && height_ > 0) {
        bands_.push_back(Band{0, height_, {Span{0, width_, color}}});
        spanCount_ = 1;
    }
}

// A rectangle outside the bitmap comes back with left >= right or top >= bottom, which callers
// must test.
RECT PendingFills::Clipped(const RECT& rect) const {
    return RECT{std::max<LONG>(rect.left, 0), std::max<LONG>(rect.top, 0), std::min<LONG>(rect.right, width_),
                std::min<LONG>(rect.bottom, height_)};
}

std::size_t PendingFills::BandAt(int y) const {
    // Finds the first band that starts below y and steps back one: with tops 0, 4 and 10, row 5
    // finds index 2 and gives 1.
    const auto after = std::upper_bound(bands_.begin(), bands_.end(), y,
                                        [](int row, const Band& band) { return row < band.top; });
    const auto index = static_cast<std::size_t>(after - bands_.begin());
    return index == 0 ? 0 : index - 1;
}

std::size_t PendingFills::SplitAt(int y) {
    if (y >= height_) return bands_.size();
    const std::size_t i = BandAt(y);
    if (bands_[i].top == y) return i;
    // Both halves keep the same spans: splitting rows 0 to 10 at 4 gives 0 to 4 and 4 to 10. The
    // insertion invalidates references to bands taken earlier.
    Band lower{y, bands_[i].bottom, bands_[i].spans};
    spanCount_ += lower.spans.size();
    bands_[i].bottom = y;
    bands_.insert(bands_.begin() + static_cast<std::ptrdiff_t>(i) + 1, std::move(lower));
    return i + 1;
}

void PendingFills::Cut(Band& band, int left, int right, internal::PixelBuffer* write) {
    std::vector<Span>& spans = band.spans;
    // Spans are sorted and disjoint: the ones meeting [left, right) are consecutive.
    auto first = std::lower_bound(spans.begin(), spans.end(), left,
                                  [](const Span& s, int x) { return s.right <= x; });
    auto last = first;
    while (last != spans.end() && last->left < right) ++last;
    if (first == last) return;
    std::vector<Span> kept;
    for (auto s = first; s != last; ++s) {
        if (write != nullptr) {
            const RECT part{std::max(s->left, left), band.top, std::min(s->right, right), band.bottom};
            raster::FillRect(*write, part, part, s->color);
        }
        // What sticks out on either side stays pending: cutting 30 to 50 out of a span 0 to 100
        // leaves 0 to 30 and 50 to 100.
        if (s->left < left) kept.push_back(Span{s->left, left, s->color});
        if (s->right > right) kept.push_back(Span{right, s->right, s->color});
    }
    spanCount_ = spanCount_ - static_cast<std::size_t>(last - first) + kept.size();
    const auto at = spans.erase(first, last);
    spans.insert(at, kept.begin(), kept.end());
}

bool PendingFills::Fill(const RECT& rect, std::uint32_t color) {
    const RECT r = Clipped(rect);
    if (r.left >= r.right || r.top >= r.bottom) return true;
    // The top first: splitting at the bottom inserts behind it and leaves its index alone.
    const std::size_t top = SplitAt(r.top);
    const std::size_t bottom = SplitAt(r.bottom);
    for (std::size_t i = top; i < bottom; ++i) {
        Band& band = bands_[i];
        Cut(band, r.left, r.right, nullptr);
        const auto at = std::lower_bound(band.spans.begin(), band.spans.end(), r.left,
                                         [](const Span& s, int x) { return s.left < x; });
        band.spans.insert(at, Span{r.left, r.right, color});
        ++spanCount_;
        // Stopping here leaves the lower bands without the new colour, so the caller has to fill
        // the whole rectangle itself after RevealAll.
        if (band.spans.size() > MAX_SPANS) return false;
    }
    return true;
}

void PendingFills::Reveal(internal::PixelBuffer& pixels, const RECT& rect) {
    const RECT r = Clipped(rect);
    if (r.left >= r.right || r.top >= r.bottom || Empty()) return;
    for (std::size_t i = BandAt(r.top); i < bands_.size() && bands_[i].top < r.bottom; ++i) {
        const std::vector<Span>& spans = bands_[i].spans;
        const bool meets = std::any_of(spans.begin(), spans.end(),
                                       [&](const Span& s) { return s.left < r.right && s.right > r.left; });
        if (!meets) continue;
        // Only the rows inside the rectangle are written; the band's others stay pending.
        if (bands_[i].top < r.top) i = SplitAt(r.top);
        if (bands_[i].bottom > r.bottom) SplitAt(r.bottom);
        Cut(bands_[i], r.left, r.right, &pixels);
    }
}

bool PendingFills::Take(const RECT& rect, std::uint32_t& color) {
    const RECT r = Clipped(rect);
    if (r.left >= r.right || r.top >= r.bottom || Empty()) return false;
    bool first = true;
    for (std::size_t i = BandAt(r.top); i < bands_.size() && bands_[i].top < r.bottom; ++i) {
        const std::vector<Span>& spans = bands_[i].spans;
        const auto s = std::lower_bound(spans.begin(), spans.end(), r.left,
                                        [](const Span& span, int x) { return span.right <= x; });
        // One span must cover the full width in each band. Neighbours of equal colour are not
        // joined, so 0 to 50 beside 50 to 100 fails for 0 to 100. `color` may have changed even
        // when the result is false.
        if (s == spans.end() || s->left > r.left || s->right < r.right || (!first && s->color != color)) return false;
        color = s->color;
        first = false;
    }
    // Splitting waits until each band has passed, so a refusal leaves the record as it was.
    const std::size_t top = SplitAt(r.top);
    const std::size_t bottom = SplitAt(r.bottom);
    for (std::size_t i = top; i < bottom; ++i) Cut(bands_[i], r.left, r.right, nullptr);
    return true;
}

void PendingFills::RevealAll(internal::PixelBuffer& pixels) {
    for (Band& band : bands_) {
        for (const Span& s : band.spans) {
            const RECT part{s.left, band.top, s.right, band.bottom};
            raster::FillRect(pixels, part, part, s.color);
        }
    }
    bands_.resize(std::min<std::size_t>(bands_.size(), 1));
    if (!bands_.empty()) bands_.front() = Band{0, height_, {}};
    spanCount_ = 0;
}

}  // namespace win::gdi
