// Solid fills of a memory bitmap that are recorded instead of written. An off-screen paint
// fills its whole bitmap, then each column, then draws text over them: written at once, most
// pixels would be written two or three times and then read back from memory by the text.
// Recorded, each pixel is written once, in the colour of the last fill over it, just before a
// call draws there or reads it, so the rows are still in the cache for the drawing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/win/internal/surface.h"
#include "platform/win/types.h"

namespace win::gdi {

class PendingFills {
public:
    // A bitmap of `width` x `height` pixels, all of them `color`, none written yet.
    PendingFills(int width, int height, std::uint32_t color);

    // Records a fill of `rect` (clipped to the bitmap), whatever was pending or written there
    // before. False when the record would grow too large; the caller then writes everything
    // (RevealAll) and fills the rectangle itself.
    bool Fill(const RECT& rect, std::uint32_t color);
    // Writes the colours pending inside `rect` into `pixels`.
    void Reveal(internal::PixelBuffer& pixels, const RECT& rect);
    void RevealAll(internal::PixelBuffer& pixels);
    // When all of `rect` (clipped to the bitmap) waits for one colour: takes it out of the
    // record unwritten and gives the colour. The caller writes every pixel of the rectangle.
    bool Take(const RECT& rect, std::uint32_t& color);
    // Nothing is pending: the pixels are the picture.
    bool Empty() const { return spanCount_ == 0; }

private:
    // Pixels [left, right) of each row of a band, waiting for `color`.
    struct Span {
        int left = 0;
        int right = 0;
        std::uint32_t color = 0;
    };
    // Rows [top, bottom) with the same spans, sorted and disjoint. The bands cover the bitmap.
    struct Band {
        int top = 0;
        int bottom = 0;
        std::vector<Span> spans;
    };

    // The index of the band holding row y, or bands_.size() for the bitmap's bottom.
    std::size_t BandAt(int y) const;
    // Makes row y the top of a band (y inside the bitmap); returns that band's index.
    std::size_t SplitAt(int y);
    // Takes [left, right) out of a band's spans; with `write`, writes it into `pixels` first.
    void Cut(Band& band, int left, int right, internal::PixelBuffer* write);
    RECT Clipped(const RECT& rect) const;

    int width_ = 0;
    int height_ = 0;
    std::vector<Band> bands_;
    std::size_t spanCount_ = 0;
};

}  // namespace win::gdi
