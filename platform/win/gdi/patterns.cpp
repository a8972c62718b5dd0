#include "platform/win/gdi/patterns.h"

#include "platform/win/gdi/device.h"
#include "platform/win/gdi/raster.h"

namespace win::gdi {

BOOL FillChecker(HDC hdc, const RECT& rect, COLORREF even, COLORREF odd) {
    Device d;
    if (!OpenDevice(hdc, d)) return FALSE;
    if (!d.CanDraw()) return TRUE;
    const RECT target = d.ToBuffer(rect);
    const RECT r = raster::ClipToBuffer(*d.buffer, d.clip, target);
    const raster::Pixel e = raster::ToPixel(even), o = raster::ToPixel(odd);
    for (int y = r.top; y < r.bottom; ++y) {
        raster::Pixel* row = d.buffer->Row(y);
        for (int x = r.left; x < r.right; ++x) row[x] = ((x + y) & 1) == 0 ? e : o;
    }
    d.Touch(target);
    return TRUE;
}

}  // namespace win::gdi
