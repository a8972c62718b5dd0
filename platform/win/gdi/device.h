// A device context resolved for one drawing call, translated onto the graphics layer: the
// pixels it reaches (a window's surface, or a memory bitmap with its display list), where its
// logical origin lies in them, and the clip in their coordinates.
#pragma once

#include "platform/gfx/gfx.h"
#include "platform/win/gdi/objects.h"
#include "platform/win/internal/surface.h"

namespace win::gdi {

// The window system's geometry and colours in the graphics layer's terms.
constexpr gfx::Rect ToGfx(const RECT& r) { return gfx::Rect{r.left, r.top, r.right, r.bottom}; }
constexpr RECT ToRect(const gfx::Rect& r) { return RECT{r.left, r.top, r.right, r.bottom}; }
constexpr gfx::Point ToGfx(const POINT& p) { return gfx::Point{p.x, p.y}; }
// COLORREF (0x00BBGGRR) to and from the pixel layout (0x00RRGGBB).
constexpr gfx::Pixel ToPixel(COLORREF c) { return ((c & 0xFFu) << 16) | (c & 0xFF00u) | ((c >> 16) & 0xFFu); }
constexpr COLORREF ToColorRef(gfx::Pixel p) { return ((p & 0xFFu) << 16) | (p & 0xFF00u) | ((p >> 16) & 0xFFu); }
constexpr RECT Intersect(const RECT& a, const RECT& b) { return ToRect(gfx::Intersect(ToGfx(a), ToGfx(b))); }
constexpr bool IsEmpty(const RECT& r) { return gfx::IsEmpty(ToGfx(r)); }

struct Device {
    DcObject* dc = nullptr;
    gfx::PixelBuffer* surface = nullptr;  // a window context's pixels, drawn on directly
    gfx::Bitmap* bitmap = nullptr;        // a memory context's bitmap
    POINT offset{0, 0};                   // logical (0, 0) in the pixels' coordinates
    RECT clip{0, 0, 0, 0};                // the pixels' coordinates
    RECT* dirty = nullptr;                // window contexts: the surface's changed part

    POINT ToBuffer(int x, int y) const { return POINT{x + offset.x, y + offset.y}; }
    RECT ToBuffer(const RECT& r) const {
        return RECT{r.left + offset.x, r.top + offset.y, r.right + offset.x, r.bottom + offset.y};
    }
    bool CanDraw() const { return surface != nullptr || bitmap != nullptr; }
    // The rectangle of the pixels.
    gfx::Rect Bounds() const;
    // Reports a changed rectangle (buffer coordinates) of a window's surface to the host.
    void Touch(const RECT& bufferRect) const;
    // Fills `bufferRect` within the clip, recorded on a bitmap.
    void Fill(const RECT& bufferRect, gfx::Pixel color) const;
    // Draws a line of text within `bufferClip` (already inside the clip), recorded on a bitmap.
    void Text(const gfx::GlyphRun& run, const RECT& bufferClip) const;
    // The pixels, for any other call: a bitmap's with everything recorded written first.
    gfx::PixelBuffer& Pixels() const;
};

// The desktop's pre-coloured glyph cells.
gfx::GlyphCells& Cells();

// A brush's colour, or nothing for a hollow or unknown brush. A system-colour index plus one
// in place of a brush (as window classes give their background) stands for that colour.
std::optional<COLORREF> BrushColor(HBRUSH brush);

// False when `hdc` is no live device context.
bool OpenDevice(HDC hdc, Device& device);

// The bounds a context can draw in, in device coordinates (before its clip region):
// the bitmap of a memory context, the visible window part of a window context.
RECT DeviceBounds(const Device& device);

}  // namespace win::gdi
