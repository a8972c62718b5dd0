// How the drawing code reaches a window's pixels. Every top-level window owns one pixel
// buffer; child windows draw into their part of it. The window system answers where a
// window lies in that buffer and what of it is visible, and collects the dirty rectangles
// that it later presents through the host.
#pragma once

#include "platform/gfx/pixel_buffer.h"
#include "platform/win/types.h"

namespace win::internal {

// Window surfaces are pixel buffers of the graphics layer.
using gfx::PixelBuffer;

// The most pixels a window or bitmap has: 64 M (256 MB), far beyond any screen, yet a bad
// size cannot exhaust memory.
inline constexpr long long MAX_PICTURE_PIXELS = 1LL << 26;

// Where a window draws: the buffer of its top-level window, the offset of the drawing
// origin (the window's client or window origin) in that buffer, and the visible part of
// the window in buffer coordinates (clipped by every ancestor, empty when hidden).
struct DrawTarget {
    PixelBuffer* buffer = nullptr;
    POINT origin{0, 0};
    RECT visible{0, 0, 0, 0};
    // The part of the buffer changed since the last presentation (buffer coordinates), which
    // drawing grows.
    RECT* dirty = nullptr;
};

// The target for drawing in the client area (clientArea true) or the whole window.
// False when the window does not exist.
bool GetDrawTarget(HWND hwnd, bool clientArea, DrawTarget& target);

}  // namespace win::internal
