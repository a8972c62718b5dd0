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
    BitmapObject* pendingBitmap = nullptr;    // a bitmap with pending drawing, opened to fill or bounded

    POINT ToBuffer(int x, int y) const { return POINT{x + offset.x, y + offset.y}; }
    RECT ToBuffer(const RECT& r) const {
        return RECT{r.left + offset.x, r.top + offset.y, r.right + offset.x, r.bottom + offset.y};
    }
    bool CanDraw() const { return buffer != nullptr; }
    // Reports a changed rectangle (buffer coordinates) of a window's surface to the host.
    void Touch(const RECT& bufferRect) const;
    // For a call opened to fill: true when filling `bufferRect` (within the clip) with
    // `color` is done by recording it with the bitmap's pending drawing; otherwise the
    // caller fills the pixels.
    bool FillPending(const RECT& bufferRect, std::uint32_t color) const;
    // For a bounded call drawing the part `bufferRect` of a line of text (see
    // PendingDrawing::Text): true when it was recorded; otherwise the rectangle has been
    // revealed and the caller draws.
    bool TextPending(const RECT& bufferRect, const TextRun& run, const std::uint32_t* paper) const;
    // For a bounded call: writes the pending drawing inside `bufferRect` (anywhere in the
    // bitmap, clip or not), which the call is about to draw in or read.
    void Reveal(const RECT& bufferRect) const;
    // The bitmap's pending drawing for a bounded call, or null.
    const PendingDrawing* Pending() const;
};

// A brush's colour, or nothing for a hollow or unknown brush. A system-colour index plus one
// in place of a brush (as window classes give their background) stands for that colour.
std::optional<COLORREF> BrushColor(HBRUSH brush);

// How a call uses the pixels. By default a bitmap's pending drawing is all written on opening;
// a call that fills one rectangle says so and calls FillPending; a bounded call calls Reveal
// with the rectangle it works in before it touches a pixel.
enum class Access { ReadWrite, Fill, Bounded };

// False when `hdc` is no live device context.
bool OpenDevice(HDC hdc, Device& device, Access access = Access::ReadWrite);

// The bounds a context can draw in, in device coordinates (before its clip region):
// the bitmap of a memory context, the visible window part of a window context.
RECT DeviceBounds(const Device& device);

}  // namespace win::gdi
