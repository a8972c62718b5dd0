#include "platform/win/gdi/patterns.h"

#include <algorithm>

#include "platform/win/gdi/device.h"
#include "platform/gfx/raster.h"

namespace win::gdi {

BOOL FillChecker(HDC hdc, const RECT& rect, COLORREF even, COLORREF odd) {
    Device d;
    if (!OpenDevice(hdc, d)) return FALSE;
    if (!d.CanDraw()) return TRUE;
    const RECT target = d.ToBuffer(rect);
    gfx::PixelBuffer& pixels = d.Pixels();
    const gfx::Rect r = gfx::ClipToBuffer(pixels, ToGfx(d.clip), ToGfx(target));
    if (gfx::IsEmpty(r)) return TRUE;
    // The rows alternate between two patterns, one pixel apart: the first two are worked out
    // and every later row copies the one two above it (a scroll bar's track is a thousand rows
    // of a few pixels).
    const gfx::Pixel e = ToPixel(even), o = ToPixel(odd);
    const auto width = static_cast<std::size_t>(r.right - r.left);
    for (int y = r.top; y < r.bottom; ++y) {
        gfx::Pixel* row = pixels.Row(y) + r.left;
        if (y - r.top >= 2) {
            std::copy_n(pixels.Row(y - 2) + r.left, width, row);
            continue;
        }
        for (std::size_t i = 0; i < width; ++i) row[i] = ((static_cast<std::size_t>(r.left + y) + i) & 1) == 0 ? e : o;
    }
    d.Touch(target);
    return TRUE;
}

}  // namespace win::gdi
