// The display list of an off-screen picture: its fills and lines of text, recorded in order
// instead of written, and played back into whatever the picture is copied to. An off-screen
// paint fills its whole picture, then each column, then draws text over them; written at
// once, most pixels would be written two or three times, the picture then read back and
// written again by the copy. Played back, the copy composes the picture in the destination,
// a band of rows at a time, so that the band stays in the cache while every command draws
// over it: each destination pixel leaves the cache once, finished.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/gfx/geometry.h"
#include "platform/gfx/glyphs.h"
#include "platform/gfx/pixel_buffer.h"

namespace gfx {

class DisplayList {
public:
    // Rows of a band. Commands are indexed by the bands they meet, and played back band by band.
    static constexpr int BAND_ROWS = 16;
    // A list past these sizes costs more to keep than the picture it stands for (a bitmap drawn
    // on for ever and never copied): its owner plays it out (Full).
    static constexpr std::size_t MAX_COMMANDS = 16384;
    static constexpr std::size_t MAX_TEXT_BYTES = std::size_t{1} << 20;

    // A list for a picture of `width` x `height` whose pixels, before the first command, are
    // all `base` or, with no base, whatever the owner's pixels hold.
    DisplayList(int width, int height, std::optional<Pixel> base);

    // Records a fill of `rect`, cut to the picture. A fill of the whole picture forgets every
    // command before it.
    void Fill(const Rect& rect, Pixel color);
    // Records `run` within `clip`, cut to the picture; its characters are copied. A run without
    // a background is recorded with the colour of the fill (or the base) it lies on as its
    // background, piece by piece, wherever that fill is the last thing drawn there: most text
    // is then drawn the fast way, from pre-coloured cells (see glyphs.h).
    void Text(const GlyphRun& run, const Rect& clip);

    // The list of a fresh picture of its size again, its memory kept for the next commands.
    void Reset(std::optional<Pixel> base);

    bool Full() const { return commands_.size() > MAX_COMMANDS || text_.size() > MAX_TEXT_BYTES; }
    // Nothing to play: the owner's pixels are the picture.
    bool Empty() const { return commands_.empty() && !base_; }
    // Recorded lines drawn the slow way, glyph by glyph without a background (nothing known
    // lies under them).
    std::size_t LinesWithoutBackground() const;

    // Draws the block `from` of the picture into `to` at `at`, within `clip` there, band by band:
    // the base (or, with none, `pixels`: the owner's pixels), then every command meeting the
    // band, in order. `to` may be `pixels` itself only with `from` at `at` (playing the list
    // out into its owner). Into another picture, only what differs is written: each piece of
    // a row (a fill, a line's cells, the base) from its first pixel that differs on, each row
    // of a band composed first likewise; gives a block of `to` that holds every pixel changed
    // and lies in the block copied to (playing out: the block played).
    Rect Play(const PixelBuffer& pixels, const Rect& from, PixelBuffer& to, Point at, const Rect& clip,
              GlyphCells& cells) const;

private:
    // A fill (no face), or a line of text in the rectangle it may draw in.
    struct Command {
        Rect rect;          // inside the picture
        Pixel color = 0;    // the fill's colour, or the text's ink
        const fonts::Face* face = nullptr;
        Point origin;
        std::uint32_t codesAt = 0;  // the characters, in text_
        std::uint32_t codesLength = 0;
        std::optional<Pixel> paper;
    };

    // Appends a command and indexes it in the bands it meets.
    void Add(const Command& command);
    // Records the part `piece` (inside one band) of a line without a background.
    void AddOnWhatLiesUnder(const Command& text, const Rect& piece, std::size_t band,
                            std::vector<Command>& out);
    // Whether `over`, drawn without a background, changes nothing of `under` (an opaque line)
    // inside `part` but the ink of its glyphs: the same glyphs in the same places.
    bool SameGlyphs(const Command& over, const Command& under, const Rect& part) const;
    GlyphRun RunOf(const Command& text, int dx, int dy) const;

    int width_ = 0;
    int height_ = 0;
    std::optional<Pixel> base_;
    std::vector<Command> commands_;
    std::vector<std::vector<std::uint32_t>> bands_;  // per band, the commands meeting it, in order
    std::string text_;                               // every recorded line's characters
    // Working space of a line without a background, kept from line to line so that a paint
    // allocates it once: the pieces worked out, and the parts still open and left over.
    std::vector<Command> pieces_;
    std::vector<Rect> open_;
    std::vector<Rect> rest_;
    // Where a copy composes a band that has a line without a background before it writes
    // what changed, and draws a line it cannot compare cell by cell.
    mutable PixelBuffer band_;
};

}  // namespace gfx
