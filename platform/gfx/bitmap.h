// An off-screen bitmap: its pixels and the display list of what is drawn on it. Fills and
// lines of text are recorded; a copy out of the bitmap plays them straight into the copy's
// destination and leaves the bitmap as it is. Any other operation works on the pixels, which
// Pixels() hands out with the list played into them first.
#pragma once

#include "platform/gfx/display_list.h"
#include "platform/gfx/geometry.h"
#include "platform/gfx/glyphs.h"
#include "platform/gfx/pixel_buffer.h"

namespace gfx {

class Bitmap {
public:
    // Black; no pixel is written before one is needed.
    Bitmap(int width, int height);
    // These pixels, nothing recorded.
    explicit Bitmap(PixelBuffer pixels);

    int Width() const { return pixels_.width; }
    int Height() const { return pixels_.height; }
    Rect Bounds() const { return pixels_.Bounds(); }

    // Black again, nothing recorded, as a new bitmap of its size; its memory is kept for what
    // is drawn next.
    void Reset();

    // Recorded: a fill of `rect` (cut to the bitmap), and `run` within `clip`.
    void Fill(const Rect& rect, Pixel color, GlyphCells& cells);
    void Text(const GlyphRun& run, const Rect& clip, GlyphCells& cells);

    // The pixels, everything recorded written into them; recording goes on over them.
    PixelBuffer& Pixels(GlyphCells& cells);
    // The pixels as they are, the list not played: for reading the size, or when nothing is
    // recorded (Recorded() false).
    const PixelBuffer& WrittenPixels() const { return pixels_; }
    bool Recorded() const { return !list_.Empty(); }

    // Copies the block `from` to `to` at `at`, within `clip` of `to`, the list played into it;
    // gives a block of `to` holding every pixel that changed (see DisplayList::Play).
    Rect CopyTo(const Rect& from, PixelBuffer& to, Point at, const Rect& clip, GlyphCells& cells) const;

private:
    void PlayOut(GlyphCells& cells);

    PixelBuffer pixels_;
    DisplayList list_;
};

}  // namespace gfx
