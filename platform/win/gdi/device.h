// A device context resolved for one drawing call: the pixels it reaches, where its logical
// origin lies in them, and the clip in buffer coordinates.
#pragma once

#include "platform/win/gdi/objects.h"
#include "platform/win/internal/surface.h"

namespace win::gdi {

struct Device {
    DcObject* dc = nullptr;
    internal::PixelBuffer* buffer = nullptr;  // null when there is nothing to draw into
    POINT offset{0, 0};                       // logical (0, 0) in buffer coordinates
    RECT clip{0, 0, 0, 0};                    // buffer coordinates
    HWND hwnd = nullptr;                      // window contexts: where changes are reported
    BitmapObject* uniformBitmap = nullptr;    // opened to fill a bitmap of one unwritten colour

    POINT ToBuffer(int x, int y) const { return POINT{x + offset.x, y + offset.y}; }
    RECT ToBuffer(const RECT& r) const {
        return RECT{r.left + offset.x, r.top + offset.y, r.right + offset.x, r.bottom + offset.y};
    }
    bool CanDraw() const { return buffer != nullptr; }
    // Reports a changed rectangle (buffer coordinates) of a window's surface to the host.
    void Touch(const RECT& bufferRect) const;
    // For a call opened to fill: true when filling `bufferRect` (within the clip) with
    // `color` is done by recording the colour of a uniform bitmap it covers; otherwise the
    // pixels a uniform bitmap keeps are written first and the caller fills.
    bool FillUniform(const RECT& bufferRect, std::uint32_t color) const;
};

// A brush's colour, or nothing for a hollow or unknown brush. A system-colour index plus one
// in place of a brush (as window classes give their background) stands for that colour.
std::optional<COLORREF> BrushColor(HBRUSH brush);

// How a call uses the pixels: most read or partly change them, so a uniform bitmap's pixels
// are written on opening; a call that fills one rectangle says so and calls FillUniform.
enum class Access { ReadWrite, Fill };

// False when `hdc` is no live device context.
bool OpenDevice(HDC hdc, Device& device, Access access = Access::ReadWrite);

// The bounds a context can draw in, in device coordinates (before its clip region):
// the bitmap of a memory context, the visible window part of a window context.
RECT DeviceBounds(const Device& device);

}  // namespace win::gdi
