/*
 * Drawing gathers in list_, which lies over pixels_, and is written into them only when the list
 * is full or a caller asks for the pixels.
 */
#include "platform/gfx/bitmap.h"

#include <utility>

namespace gfx {

namespace {

PixelBuffer Unwritten(int width, int height) {
    PixelBuffer pixels;
    pixels.ResizeUninitialised(width, height);
    return pixels;
}

}  // namespace

// The pixels start out unset; the list's base of 0 stands for black until they are written.
Bitmap::Bitmap(int width, int height) : pixels_(Unwritten(width, height)), list_(pixels_.width, pixels_.height, 0) {}

Bitmap::Bitmap(PixelBuffer pixels)
    : pixels_(std::move(pixels)), list_(pixels_.width, pixels_.height, std::nullopt) {}

void Bitmap::Reset() { list_.Reset(0); }

void Bitmap::Fill(const Rect& rect, Pixel color, GlyphCells& cells) {
    list_.Fill(rect, color);
    if (list_.Full()) PlayOut(cells);
}

void Bitmap::Text(const GlyphRun& run, const Rect& clip, GlyphCells& cells) {
    list_.Text(run, clip);
    if (list_.Full()) PlayOut(cells);
}

PixelBuffer& Bitmap::Pixels(GlyphCells& cells) {
    PlayOut(cells);
    return pixels_;
}

void Bitmap::PlayOut(GlyphCells& cells) {
    if (list_.Empty()) return;
    list_.Play(pixels_, Bounds(), pixels_, Point{0, 0}, Bounds(), cells);
    // From here on the pixels themselves are the background; keeping a base colour would hide what
    // was just played into them.
    list_.Reset(std::nullopt);
}

Rect Bitmap::CopyTo(const Rect& from, PixelBuffer& to, Point at, const Rect& clip, GlyphCells& cells) const {
    return list_.Play(pixels_, from, to, at, clip, cells);
}

}  // namespace gfx
