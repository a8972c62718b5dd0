#include "platform/win/gdi/patterns.h"

#include <algorithm>
#include <vector>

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
    // The rows alternate between two patterns, one pixel apart: each is worked out once and
    // copied (a scroll bar's track is a thousand rows of a few pixels).
    const gfx::Pixel e = ToPixel(even), o = ToPixel(odd);
    const auto width = static_cast<std::size_t>(r.right - r.left);
    std::vector<gfx::Pixel> pattern(width + 1);
    for (std::size_t i = 0; i <= width; ++i) pattern[i] = (i & 1) == 0 ? e : o;
    for (int y = r.top; y < r.bottom; ++y) {
        const std::size_t shift = static_cast<std::size_t>((r.left + y) & 1);
        std::copy_n(pattern.data() + shift, width, pixels.Row(y) + r.left);
    }
    d.Touch(target);
    return TRUE;
}

}  // namespace win::gdi
