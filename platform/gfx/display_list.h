// Drawing on a memory bitmap that is recorded instead of written: solid fills, and lines of
// text that cover their cells. An off-screen paint fills its whole bitmap, then each column,
// then draws text over them; written at once, most pixels would be written two or three
// times and read back from memory in between. Recorded, each pixel is written once, in its
// final colour, when a call reads it or draws over it in a way that is not recorded, or when
// the bitmap is copied out, which then writes the copy's pixels straight from the record.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <memory_resource>
#include <string_view>
#include <vector>

#include "platform/gfx/raster.h"
#include "platform/gfx/pixel_buffer.h"
#include "platform/win/types.h"

namespace win::gdi {

// A line of glyphs drawn with a background: every pixel of its cells is written.
struct TextRun {
    int x = 0;  // the line's top-left, in the bitmap
    int y = 0;
    int height = 0;
    std::string_view codes;  // the characters: the caller's, or the record's once recorded
    // The face's glyph masks by character code (compiled-in font data, kept for the program's
    // life).
    const std::array<raster::BitMask, 256>* glyphs = nullptr;
    std::uint32_t ink = 0;
    int cellWidth = 0;  // every glyph's width on a fixed face; 0 on a proportional one

    const raster::BitMask& Mask(std::size_t i) const { return (*glyphs)[static_cast<unsigned char>(codes[i])]; }
};

class PendingDrawing {
public:
    // A bitmap of `width` x `height` pixels, all of them `color`, none written yet.
    PendingDrawing(int width, int height, std::uint32_t color);
    // Moved with its bitmap; spans point into the memory it owns, which moves along.
    PendingDrawing(PendingDrawing&&) noexcept = default;
    PendingDrawing& operator=(PendingDrawing&&) = delete;

    // Records a fill of `rect` (clipped to the bitmap), whatever was pending or written there
    // before.
    void Fill(const RECT& rect, std::uint32_t color);
    // Records the part `rect` of a line of text on `paper`. With no paper (a transparent
    // background), only where every pixel of `rect` is still waiting: for a colour, which
    // becomes the paper there, or for a line with the same glyphs in the same places, whose
    // paper it takes. False when nothing was recorded: the caller reveals the rectangle and
    // draws.
    // A recorded line is copied into the record; `run` is only read during the call.
    bool Text(const RECT& rect, const TextRun& run, const std::uint32_t* paper);
    // The record has grown so large that writing costs less than keeping it: the owner
    // writes it all (RevealAll) and records no more.
    bool Overfull() const { return overfull_; }
    // Writes what is pending inside `rect` into `pixels`.
    void Reveal(internal::PixelBuffer& pixels, const RECT& rect);
    void RevealAll(internal::PixelBuffer& pixels);
    // Copies the block `from` of the bitmap whose written pixels are `pixels` to `to` at
    // `at`, within `clip` of `to`: what is pending is drawn there, not in the bitmap, which
    // keeps its record. The rows go to a few threads at once for a large block.
    void CopyTo(const internal::PixelBuffer& pixels, const RECT& from, internal::PixelBuffer& to, POINT at,
                const RECT& clip) const;
    // Nothing is pending: the pixels are the picture.
    bool Empty() const { return spanCount_ == 0; }

private:
    // Pixels [left, right) of each row of a band, waiting for `color`, or for a line of text
    // on that paper.
    struct Span {
        int left = 0;
        int right = 0;
        std::uint32_t color = 0;
        const TextRun* text = nullptr;  // one of runs_
    };
    // Rows [top, bottom) with the same spans, sorted and disjoint. The bands cover the bitmap.
    struct Band {
        int top = 0;
        int bottom = 0;
        std::pmr::vector<Span> spans;
    };

    // The index of the band holding row y. NextBandAt looks next to the band it found last
    // first; it is for drawing, not for CopyTo, which may run on several threads at once.
    std::size_t BandAt(int y) const;
    std::size_t NextBandAt(int y);
    // Makes row y the top of a band (y inside the bitmap); returns that band's index, or the
    // number of bands for the bitmap's bottom.
    std::size_t SplitAt(int y);
    // Takes [left, right) out of a band's spans; with `write`, writes it into `pixels` first;
    // with `put` (a span of exactly [left, right)), puts it there.
    void Cut(Band& band, int left, int right, internal::PixelBuffer* write, const Span* put = nullptr);
    // Records `span` over the rectangle `r`.
    void Record(const RECT& r, Span span);
    // A copy of `run` and its characters that lives as long as the record.
    const TextRun* Keep(const TextRun& run);
    RECT Clipped(const RECT& rect) const;

    int width_ = 0;
    int height_ = 0;
    // What the record allocates (spans, lines, their characters) is handed out from one
    // arena and released with it: a paint splits and trims hundreds of bands, and the heap's
    // work for each piece, and for giving it back from a cold cache, cost more than the
    // drawing. Memory given back is not reused; `Used` counts what was handed out, so that
    // a bitmap drawn on for ever is written before its record grows large.
    class Arena final : public std::pmr::monotonic_buffer_resource {
    public:
        std::size_t Used() const { return used_; }

    private:
        void* do_allocate(std::size_t bytes, std::size_t alignment) override {
            used_ += bytes;
            return monotonic_buffer_resource::do_allocate(bytes, alignment);
        }
        std::size_t used_ = 0;
    };
    // Held by pointer, so that a moved record's spans still point into it.
    std::unique_ptr<Arena> memory_;
    // Every line recorded, whether spans still show it or not (a deque: its elements stay
    // where they are).
    std::pmr::deque<TextRun> runs_;
    std::vector<Band> bands_;
    std::size_t lastBand_ = 0;  // NextBandAt's last find (may have gone stale: it is checked)
    // The parts of a line without a background and the paper under each: kept between
    // calls, so that recording a line needs no allocation.
    struct Piece {
        RECT rect;
        std::uint32_t paper;
    };
    std::vector<Piece> pieces_;
    std::size_t spanCount_ = 0;
    bool overfull_ = false;
};

}  // namespace win::gdi
