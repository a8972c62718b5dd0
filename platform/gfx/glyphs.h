// Lines of text in the compiled-in bitmap faces. A glyph run is drawn one of two ways: a run
// with a background in a fixed-pitch face copies pre-coloured cells (the glyph already in its
// ink on its paper, one row of a cell a copy), which is how almost every character of a
// paint is drawn; anything else goes glyph by glyph through the face's masks.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "platform/gfx/fonts/font_data.h"
#include "platform/gfx/geometry.h"
#include "platform/gfx/pixel_buffer.h"

namespace gfx {

// A 1-bit mask, rows `stride` bytes apart, most significant bit leftmost (no bits: all clear).
struct Mask {
    const std::uint8_t* bits = nullptr;
    int width = 0;
    int height = 0;
    int stride = 0;
};

// The mask of character `c` in `face`: its advance wide, the face's height high.
Mask GlyphMask(const fonts::Face& face, std::uint8_t c);

// The width of `text` in `face`, held to an int (a text of a few hundred million characters
// is wider than any coordinate).
int TextWidth(const fonts::Face& face, std::string_view text);

// A line of characters of one face with its first cell's top-left at `origin`. With `paper`,
// every pixel of the cells is painted, the glyphs in `ink` and the rest in the paper; without,
// only the glyphs' set bits are.
struct GlyphRun {
    const fonts::Face* face = nullptr;
    Point origin;
    std::string_view codes;
    Pixel ink = 0;
    std::optional<Pixel> paper;
};

// The cells a run covers: TextWidth wide from its origin and the face's height high, held
// within the coordinate range.
Rect RunBox(const GlyphRun& run);

// The pre-coloured cells of fixed-pitch faces, per face, ink and paper, each cell made the
// first time its character is drawn in those colours and kept for the next paint (a window
// uses a few pairs and a few dozen characters in each; past MAX_PAIRS the oldest pair goes).
// The window system keeps one per desktop.
class GlyphCells {
public:
    // One face's cells in one pair of colours: the cell of character c holds `width` x the
    // face's height pixels, rows `width` apart, from pixels[slot[c] * width * height] on.
    struct Sheet {
        static constexpr std::uint16_t NOT_MADE = 0xFFFF;
        const fonts::Face* face = nullptr;
        Pixel ink = 0;
        Pixel paper = 0;
        int width = 0;
        std::uint16_t slot[256];
        std::vector<Pixel> pixels;

        // The slot of character c's cell, made now if it is not made yet (which may move
        // `pixels`).
        std::uint16_t SlotOf(std::uint8_t c) { return slot[c] != NOT_MADE ? slot[c] : Make(c); }

    private:
        std::uint16_t Make(std::uint8_t c);
    };

    static constexpr std::size_t MAX_PAIRS = 32;

    // The face's cells in ink on paper; null when the face's glyphs are not all one width.
    // Valid until the next call.
    Sheet* Find(const fonts::Face& face, Pixel ink, Pixel paper);

private:
    std::vector<Sheet> sheets_;  // oldest first
    std::size_t last_ = 0;       // Find's last find
};

// Draws `run` within `clip`.
void DrawGlyphRun(PixelBuffer& buffer, const Rect& clip, const GlyphRun& run, GlyphCells& cells);
// Draws `run` within `clip` as DrawGlyphRun does, but writes only the pixels that differ from
// what the buffer holds (a repaint over the picture it repaints), and gives a block holding
// every pixel it changed, empty when none did. Only a run drawn from cells is drawn so: any
// other is left undrawn, and gives nothing.
std::optional<Rect> DrawGlyphRunChanged(PixelBuffer& buffer, const Rect& clip, const GlyphRun& run, GlyphCells& cells);

// The way through the masks on its own: masks side by side from `origin`, each its own width
// right of the one before, in cells `height` pixels high (mask rows below a mask's own height
// are clear). Set bits are painted in `ink`; with `paper` every clear bit of the cells too.
void DrawMasks(PixelBuffer& buffer, const Rect& clip, Point origin, int height, std::span<const Mask> masks,
               Pixel ink, std::optional<Pixel> paper);

}  // namespace gfx
