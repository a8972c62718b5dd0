// The raster calls of gdi.h on a device context: rectangles, lines, polygons, pixels and
// block transfers.
#include <algorithm>
#include <vector>

#include "platform/win/gdi.h"
#include "platform/win/gdi/device.h"
#include "platform/gfx/raster.h"
#include "platform/win/metrics.h"

using namespace win::gdi;
namespace raster = win::raster;

namespace win::gdi {

std::optional<COLORREF> BrushColor(HBRUSH brush) {
    const auto value = reinterpret_cast<std::uintptr_t>(brush);
    if (value >= 1 && value <= static_cast<std::uintptr_t>(COLOR_INFOBK) + 1)
        return GetSysColor(static_cast<int>(value - 1));
    const GdiObject* o = FindObject(brush);
    const auto* b = o ? std::get_if<BrushObject>(o) : nullptr;
    if (b == nullptr || b->hollow) return std::nullopt;
    return b->color;
}

}  // namespace win::gdi

namespace {

RECT Normalized(const RECT& r) {
    return RECT{std::min(r.left, r.right), std::min(r.top, r.bottom), std::max(r.left, r.right),
                std::max(r.top, r.bottom)};
}

RECT Bounds(const std::vector<POINT>& points) {
    RECT r{points[0].x, points[0].y, points[0].x + 1, points[0].y + 1};
    for (const POINT& p : points) {
        r.left = std::min(r.left, p.x);
        r.top = std::min(r.top, p.y);
        r.right = std::max(r.right, p.x + 1);
        r.bottom = std::max(r.bottom, p.y + 1);
    }
    return r;
}

// Bounds grown by half a pen width on every side.
RECT Widened(RECT r, int width) {
    const int grow = width / 2 + 1;
    return RECT{r.left - grow, r.top - grow, r.right + grow, r.bottom + grow};
}

std::vector<POINT> ToBuffer(const Device& d, const POINT* points, int count) {
    std::vector<POINT> out;
    out.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) out.push_back(d.ToBuffer(points[i].x, points[i].y));
    return out;
}

// Beyond this many rectangles a polygon's fill costs more to record than to write.
constexpr std::size_t MAX_RECORDED_RECTS = 64;

// Fills rectangles in buffer coordinates, in order, recorded while the bitmap records.
void FillRects(const Device& d, const std::vector<RECT>& rects, raster::Pixel color) {
    for (const RECT& r : rects)
        if (!d.FillPending(r, color)) raster::FillRect(*d.buffer, d.clip, r, color);
}

bool Fill(const Device& d, const RECT& logical, COLORREF color) {
    if (!d.CanDraw()) return true;
    const RECT r = d.ToBuffer(logical);
    if (!d.FillPending(r, raster::ToPixel(color))) raster::FillRect(*d.buffer, d.clip, r, raster::ToPixel(color));
    d.Touch(r);
    return true;
}

}  // namespace

int FillRect(HDC hdc, LPCRECT rect, HBRUSH brush) {
    Device d;
    if (!OpenDevice(hdc, d, Access::Fill) || rect == nullptr) return 0;
    const auto color = BrushColor(brush);
    if (!color) return FindObject(brush) ? 1 : 0;  // a hollow brush paints nothing
    return Fill(d, *rect, *color) ? 1 : 0;
}

int FrameRect(HDC hdc, LPCRECT rect, HBRUSH brush) {
    Device d;
    if (!OpenDevice(hdc, d) || rect == nullptr) return 0;
    const auto color = BrushColor(brush);
    if (!color) return 0;
    const RECT& r = *rect;
    if (r.right <= r.left || r.bottom <= r.top) return 1;
    Fill(d, RECT{r.left, r.top, r.right, r.top + 1}, *color);
    Fill(d, RECT{r.left, r.bottom - 1, r.right, r.bottom}, *color);
    Fill(d, RECT{r.left, r.top, r.left + 1, r.bottom}, *color);
    Fill(d, RECT{r.right - 1, r.top, r.right, r.bottom}, *color);
    return 1;
}

BOOL InvertRect(HDC hdc, LPCRECT rect) {
    Device d;
    if (!OpenDevice(hdc, d) || rect == nullptr) return FALSE;
    if (!d.CanDraw()) return TRUE;
    const RECT r = d.ToBuffer(*rect);
    raster::InvertRect(*d.buffer, d.clip, r);
    d.Touch(r);
    return TRUE;
}

BOOL Rectangle(HDC hdc, int left, int top, int right, int bottom) {
    Device d;
    if (!OpenDevice(hdc, d)) return FALSE;
    const RECT r = Normalized(RECT{left, top, right, bottom});
    const BrushObject& brush = SelectedBrush(*d.dc);
    const PenObject& pen = SelectedPen(*d.dc);
    if (pen.hollow) {
        // Without an outline the interior stops one pixel short on the right and bottom.
        if (!brush.hollow) Fill(d, RECT{r.left, r.top, r.right - 1, r.bottom - 1}, brush.color);
        return TRUE;
    }
    if (!brush.hollow) Fill(d, RECT{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1}, brush.color);
    if (r.right - r.left < 1 || r.bottom - r.top < 1) return TRUE;
    // The outline runs along the rectangle's edge pixels; a wide pen is centred on them.
    const RECT o{r.left - (pen.width - 1) / 2, r.top - (pen.width - 1) / 2, r.right + pen.width / 2,
                 r.bottom + pen.width / 2};
    const int w = pen.width;
    Fill(d, RECT{o.left, o.top, o.right, o.top + w}, pen.color);
    Fill(d, RECT{o.left, o.bottom - w, o.right, o.bottom}, pen.color);
    Fill(d, RECT{o.left, o.top, o.left + w, o.bottom}, pen.color);
    Fill(d, RECT{o.right - w, o.top, o.right, o.bottom}, pen.color);
    return TRUE;
}

BOOL MoveToEx(HDC hdc, int x, int y, LPPOINT previous) {
    DcObject* dc = FindDc(hdc);
    if (dc == nullptr) return FALSE;
    if (previous) *previous = dc->attributes.position;
    dc->attributes.position = POINT{x, y};
    return TRUE;
}

BOOL LineTo(HDC hdc, int x, int y) {
    Device d;
    if (!OpenDevice(hdc, d)) return FALSE;
    const POINT from = d.dc->attributes.position;
    d.dc->attributes.position = POINT{x, y};
    const PenObject& pen = SelectedPen(*d.dc);
    if (pen.hollow || !d.CanDraw()) return TRUE;
    const std::vector<POINT> pts{d.ToBuffer(from.x, from.y), d.ToBuffer(x, y)};
    raster::Line(*d.buffer, d.clip, pts[0], pts[1], raster::ToPixel(pen.color), pen.width);
    d.Touch(Widened(Bounds(pts), pen.width));
    return TRUE;
}

BOOL Polyline(HDC hdc, const POINT* points, int count) {
    Device d;
    if (!OpenDevice(hdc, d, Access::Bounded) || points == nullptr || count < 2) return FALSE;
    const PenObject& pen = SelectedPen(*d.dc);
    if (pen.hollow || !d.CanDraw()) return TRUE;
    const std::vector<POINT> pts = ToBuffer(d, points, count);
    const RECT bounds = Widened(Bounds(pts), pen.width);
    std::vector<RECT> strokes;
    if (d.Pending() != nullptr && pen.width <= 1 && raster::ThinAxisLineRects(pts, false, strokes)) {
        FillRects(d, strokes, raster::ToPixel(pen.color));
    } else {
        d.Reveal(bounds);
        raster::Polyline(*d.buffer, d.clip, pts, raster::ToPixel(pen.color), pen.width);
    }
    d.Touch(bounds);
    return TRUE;
}

BOOL Polygon(HDC hdc, const POINT* points, int count) {
    Device d;
    if (!OpenDevice(hdc, d, Access::Bounded) || points == nullptr || count < 2) return FALSE;
    if (!d.CanDraw()) return TRUE;
    const std::vector<POINT> pts = ToBuffer(d, points, count);
    const BrushObject& brush = SelectedBrush(*d.dc);
    const PenObject& pen = SelectedPen(*d.dc);
    const RECT bounds = Widened(Bounds(pts), pen.width);
    const RECT limit = raster::ClipToBuffer(*d.buffer, d.clip, bounds);
    const std::vector<RECT> fill = brush.hollow ? std::vector<RECT>{} : raster::PolygonRects(limit, pts);
    // Made of rectangles (a fill whose rows change at few places, a thin pen along horizontal
    // and vertical edges), it is recorded like any other fill.
    std::vector<RECT> strokes;
    if (d.Pending() != nullptr && fill.size() <= MAX_RECORDED_RECTS &&
        (pen.hollow || (pen.width <= 1 && raster::ThinAxisLineRects(pts, true, strokes)))) {
        FillRects(d, fill, raster::ToPixel(brush.color));
        FillRects(d, strokes, raster::ToPixel(pen.color));
    } else {
        d.Reveal(bounds);
        for (const RECT& r : fill) raster::FillRect(*d.buffer, limit, r, raster::ToPixel(brush.color));
        if (!pen.hollow) raster::StrokeClosed(*d.buffer, d.clip, pts, raster::ToPixel(pen.color), pen.width);
    }
    d.Touch(bounds);
    return TRUE;
}

COLORREF SetPixel(HDC hdc, int x, int y, COLORREF color) {
    Device d;
    if (!OpenDevice(hdc, d) || !d.CanDraw()) return 0xFFFFFFFFu;
    const POINT p = d.ToBuffer(x, y);
    if (p.x < d.clip.left || p.x >= d.clip.right || p.y < d.clip.top || p.y >= d.clip.bottom)
        return 0xFFFFFFFFu;
    raster::SetPixel(*d.buffer, d.clip, p.x, p.y, raster::ToPixel(color));
    d.Touch(RECT{p.x, p.y, p.x + 1, p.y + 1});
    return color & 0x00FFFFFFu;
}

COLORREF GetPixel(HDC hdc, int x, int y) {
    Device d;
    if (!OpenDevice(hdc, d) || !d.CanDraw()) return 0xFFFFFFFFu;
    const POINT p = d.ToBuffer(x, y);
    if (p.x < d.clip.left || p.x >= d.clip.right || p.y < d.clip.top || p.y >= d.clip.bottom)
        return 0xFFFFFFFFu;
    raster::Pixel px = 0;
    if (!raster::GetPixel(*d.buffer, p.x, p.y, px)) return 0xFFFFFFFFu;
    return raster::ToColorRef(px);
}

BOOL PatBlt(HDC hdc, int x, int y, int width, int height, DWORD rop) {
    Device d;
    if (!OpenDevice(hdc, d)) return FALSE;
    const RECT r = Normalized(RECT{x, y, x + width, y + height});
    switch (rop) {
        case BLACKNESS: return Fill(d, r, 0x000000);
        case WHITENESS: return Fill(d, r, 0xFFFFFF);
        case DSTINVERT: return InvertRect(hdc, &r);
        case PATCOPY: {
            const BrushObject& brush = SelectedBrush(*d.dc);
            return brush.hollow ? TRUE : Fill(d, r, brush.color);
        }
        case PATINVERT: {
            const BrushObject& brush = SelectedBrush(*d.dc);
            if (brush.hollow || !d.CanDraw()) return TRUE;
            const RECT b = raster::ClipToBuffer(*d.buffer, d.clip, d.ToBuffer(r));
            const raster::Pixel p = raster::ToPixel(brush.color);
            for (int py = b.top; py < b.bottom; ++py)
                for (int px = b.left; px < b.right; ++px) d.buffer->Row(py)[px] ^= p;
            d.Touch(b);
            return TRUE;
        }
        default: return FALSE;
    }
}

BOOL BitBlt(HDC dst, int x, int y, int width, int height, HDC src, int srcX, int srcY, DWORD rop) {
    if (rop != SRCCOPY) return PatBlt(dst, x, y, width, height, rop);
    Device to, from;
    if (!OpenDevice(dst, to, Access::Bounded) || !OpenDevice(src, from, Access::Bounded)) return FALSE;
    if (!to.CanDraw() || !from.CanDraw() || width <= 0 || height <= 0) return TRUE;
    const POINT d = to.ToBuffer(x, y);
    const POINT s = from.ToBuffer(srcX, srcY);
    // The destination is revealed around the copy, which a clip may leave partial. A source
    // with pending drawing has it drawn straight into the copy; within one bitmap it is
    // written first.
    to.Reveal(RECT{d.x, d.y, d.x + width, d.y + height});
    if (const PendingDrawing* pending = from.Pending(); pending != nullptr && from.buffer != to.buffer) {
        pending->CopyTo(*from.buffer, RECT{s.x, s.y, s.x + width, s.y + height}, *to.buffer, d, to.clip);
        to.Touch(RECT{d.x, d.y, d.x + width, d.y + height});
        return TRUE;
    }
    from.Reveal(RECT{s.x, s.y, s.x + width, s.y + height});
    // Overlapping blocks within one surface are handled by the raster.
    raster::Blit(*to.buffer, to.clip, d.x, d.y, width, height, *from.buffer, s.x, s.y);
    to.Touch(RECT{d.x, d.y, d.x + width, d.y + height});
    return TRUE;
}
