// The raster calls of gdi.h on a device context: rectangles, lines, polygons, pixels and
// block transfers.
#include <algorithm>
#include <vector>

#include "platform/win/gdi.h"
#include "platform/win/gdi/device.h"
#include "platform/gfx/raster.h"
#include "platform/win/metrics.h"

using namespace win::gdi;

namespace win::gdi {

std::optional<COLORREF> BrushColor(HBRUSH brush) {
    const auto value = reinterpret_cast<std::uintptr_t>(brush);
    // Small values are taken as system colours before any object lookup. The index is stored plus
    // one because index 0 would otherwise look like a null brush: value 1 means colour 0.
    if (value >= 1 && value <= static_cast<std::uintptr_t>(COLOR_INFOBK) + 1)
        return GetSysColor(static_cast<int>(value - 1));
    const GdiObject* o = FindObject(brush);
    const auto* b = o ? std::get_if<BrushObject>(o) : nullptr;
    if (b == nullptr || b->hollow) return std::nullopt;
    return b->color;
}

}  // namespace win::gdi

namespace {

// Puts swapped corners in order, so {10,5,2,9} becomes {2,5,10,9}.
RECT Normalized(const RECT& r) {
    return RECT{std::min(r.left, r.right), std::min(r.top, r.bottom), std::max(r.left, r.right),
                std::max(r.top, r.bottom)};
}

// Needs at least one point. The added 1 makes the exclusive right and bottom edges cover the
// outermost points: (2,3) and (5,3) give {2,3,6,4}.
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
    // Rounds generously: width 1 grows by 1 and width 5 by 3. The result is used for reporting
    // changes and limiting fills, where a slightly large box does no harm.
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

std::vector<gfx::Point> ToGfx(const std::vector<POINT>& points) {
    std::vector<gfx::Point> out;
    out.reserve(points.size());
    for (const POINT& p : points) out.push_back(gfx::Point{p.x, p.y});
    return out;
}

// Fills rectangles in buffer coordinates, in order.
void FillRects(const Device& d, const std::vector<gfx::Rect>& rects, gfx::Pixel color) {
    // The fills are not reported one by one; the caller touches the bounds of the whole figure
    // afterwards.
    for (const gfx::Rect& r : rects) d.Fill(ToRect(r), color);
}

// Takes logical coordinates, fills and reports the change in one step. A context without pixels
// counts as success, so callers need no CanDraw check of their own.
bool Fill(const Device& d, const RECT& logical, COLORREF color) {
    if (!d.CanDraw()) return true;
    const RECT r = d.ToBuffer(logical);
    d.Fill(r, ToPixel(color));
    d.Touch(r);
    return true;
}

}  // namespace

int FillRect(HDC hdc, LPCRECT rect, HBRUSH brush) {
    Device d;
    if (!OpenDevice(hdc, d) || rect == nullptr) return 0;
    const auto color = BrushColor(brush);
    // Without a colour, any live object yields success and an unknown handle yields 0.
    if (!color) return FindObject(brush) ? 1 : 0;  // a hollow brush paints nothing
    return Fill(d, *rect, *color) ? 1 : 0;
}

// Draws a border one pixel wide just inside the rectangle. Unlike FillRect it fails for a hollow
// brush, and an empty or reversed rectangle succeeds without painting. The corners are filled
// twice, which a solid colour does not show.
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
    // Inverting depends on what is already there, so it works on the finished pixels instead of
    // being recorded.
    gfx::InvertRect(d.Pixels(), ToGfx(d.clip), ToGfx(r));
    d.Touch(r);
    return TRUE;
}

// Accepts corners in any order. The interior is painted first and the outline after it, because a
// pen wider than one pixel overlaps the interior and must end up on top.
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
    // With width 3 and {10,10,20,20} the outer box is {9,9,21,21}. The left band covers columns 9
    // to 11 around edge pixel 10, and the right band covers 18 to 20 around edge pixel 19.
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
    // The position is kept in logical coordinates among the attributes, so SaveDC and RestoreDC
    // carry it too.
    dc->attributes.position = POINT{x, y};
    return TRUE;
}

BOOL LineTo(HDC hdc, int x, int y) {
    Device d;
    if (!OpenDevice(hdc, d)) return FALSE;
    const POINT from = d.dc->attributes.position;
    // The position moves before the early return below, so a hollow pen or a context without
    // pixels still advances it for the next LineTo.
    d.dc->attributes.position = POINT{x, y};
    const PenObject& pen = SelectedPen(*d.dc);
    if (pen.hollow || !d.CanDraw()) return TRUE;
    // Both ends are converted with the present offset, so changing the viewport origin between two
    // calls also shifts where the line starts.
    const std::vector<POINT> pts{d.ToBuffer(from.x, from.y), d.ToBuffer(x, y)};
    gfx::Line(d.Pixels(), ToGfx(d.clip), ToGfx(pts[0]), ToGfx(pts[1]), ToPixel(pen.color), pen.width);
    d.Touch(Widened(Bounds(pts), pen.width));
    return TRUE;
}

// Neither reads nor moves the current position that MoveToEx and LineTo share.
BOOL Polyline(HDC hdc, const POINT* points, int count) {
    Device d;
    if (!OpenDevice(hdc, d) || points == nullptr || count < 2) return FALSE;
    const PenObject& pen = SelectedPen(*d.dc);
    if (pen.hollow || !d.CanDraw()) return TRUE;
    const std::vector<POINT> pts = ToBuffer(d, points, count);
    const std::vector<gfx::Point> path = ToGfx(pts);
    const RECT bounds = Widened(Bounds(pts), pen.width);
    // Thin, along horizontal and vertical edges only, it is rectangles, recorded like fills.
    std::vector<gfx::Rect> strokes;
    // The false argument leaves the path open, where Polygon passes true for a closed outline. If
    // the helper declines, for instance on a slanted edge, the line is drawn on the pixels
    // themselves.
    if (pen.width <= 1 && gfx::ThinAxisLineRects(path, false, strokes)) {
        FillRects(d, strokes, ToPixel(pen.color));
    } else {
        gfx::Polyline(d.Pixels(), ToGfx(d.clip), path, ToPixel(pen.color), pen.width);
    }
    d.Touch(bounds);
    return TRUE;
}

BOOL Polygon(HDC hdc, const POINT* points, int count) {
    Device d;
    if (!OpenDevice(hdc, d) || points == nullptr || count < 2) return FALSE;
    if (!d.CanDraw()) return TRUE;
    const std::vector<POINT> pts = ToBuffer(d, points, count);
    const std::vector<gfx::Point> path = ToGfx(pts);
    const BrushObject& brush = SelectedBrush(*d.dc);
    const PenObject& pen = SelectedPen(*d.dc);
    const RECT bounds = Widened(Bounds(pts), pen.width);
    // Limits the fill to pixels that exist, lie inside the clip and fall within the figure's
    // bounds, so no rectangles are produced for parts that could not show.
    const gfx::Rect limit = gfx::Intersect(gfx::Intersect(d.Bounds(), ToGfx(d.clip)), ToGfx(bounds));
    // A hollow brush leaves this list empty, which makes the fill loops below do nothing.
    const std::vector<gfx::Rect> fill = brush.hollow ? std::vector<gfx::Rect>{} : gfx::PolygonRects(limit, path);
    // Made of few rectangles (a fill whose rows change at few places, a thin pen along
    // horizontal and vertical edges), it is recorded like any other fill.
    std::vector<gfx::Rect> strokes;
    // Recording is chosen only when fill and outline both qualify. A hollow brush with a slanted
    // thin outline has no fill rectangles, yet still takes the pixel path because of its edges. A
    // hollow pen skips the helper and leaves the strokes empty.
    if (fill.size() <= MAX_RECORDED_RECTS &&
        (pen.hollow || (pen.width <= 1 && gfx::ThinAxisLineRects(path, true, strokes)))) {
        // The fill goes before the strokes so that the outline covers its edge.
        FillRects(d, fill, ToPixel(brush.color));
        FillRects(d, strokes, ToPixel(pen.color));
    } else {
        // Fetching the pixels first writes out earlier recorded drawing, so the polygon lands on
        // top of it.
        gfx::PixelBuffer& pixels = d.Pixels();
        for (const gfx::Rect& r : fill) gfx::FillRect(pixels, limit, r, ToPixel(brush.color));
        if (!pen.hollow) gfx::StrokeClosed(pixels, ToGfx(d.clip), path, ToPixel(pen.color), pen.width);
    }
    d.Touch(bounds);
    return TRUE;
}

COLORREF SetPixel(HDC hdc, int x, int y, COLORREF color) {
    Device d;
    if (!OpenDevice(hdc, d) || !d.CanDraw()) return 0xFFFFFFFFu;
    const POINT p = d.ToBuffer(x, y);
    // Testing the clip before asking for the pixels spares a bitmap from having its recorded
    // drawing written out for a point that would not show.
    if (p.x < d.clip.left || p.x >= d.clip.right || p.y < d.clip.top || p.y >= d.clip.bottom)
        return 0xFFFFFFFFu;
    gfx::SetPixel(d.Pixels(), ToGfx(d.clip), p.x, p.y, ToPixel(color));
    d.Touch(RECT{p.x, p.y, p.x + 1, p.y + 1});
    return color & 0x00FFFFFFu;
}

COLORREF GetPixel(HDC hdc, int x, int y) {
    Device d;
    if (!OpenDevice(hdc, d) || !d.CanDraw()) return 0xFFFFFFFFu;
    const POINT p = d.ToBuffer(x, y);
    // The clip limits reading as well as writing: a point outside it returns the failure value
    // even if a pixel exists there.
    if (p.x < d.clip.left || p.x >= d.clip.right || p.y < d.clip.top || p.y >= d.clip.bottom)
        return 0xFFFFFFFFu;
    gfx::Pixel px = 0;
    if (!gfx::GetPixel(d.Pixels(), p.x, p.y, px)) return 0xFFFFFFFFu;
    return ToColorRef(px);
}

// Handles the raster operations that need no source. The rectangle stays in logical coordinates
// until a helper converts it.
BOOL PatBlt(HDC hdc, int x, int y, int width, int height, DWORD rop) {
    Device d;
    if (!OpenDevice(hdc, d)) return FALSE;
    // Negative sizes are allowed: x 10 with width -4 covers columns 6 to 9.
    const RECT r = Normalized(RECT{x, y, x + width, y + height});
    switch (rop) {
        case BLACKNESS: return Fill(d, r, 0x000000);
        case WHITENESS: return Fill(d, r, 0xFFFFFF);
        // InvertRect opens the context again and adds the offset itself, so it must be given the
        // logical rectangle; a converted one would be shifted twice.
        case DSTINVERT: return InvertRect(hdc, &r);
        case PATCOPY: {
            const BrushObject& brush = SelectedBrush(*d.dc);
            return brush.hollow ? TRUE : Fill(d, r, brush.color);
        }
        case PATINVERT: {
            const BrushObject& brush = SelectedBrush(*d.dc);
            if (brush.hollow || !d.CanDraw()) return TRUE;
            gfx::PixelBuffer& pixels = d.Pixels();
            // The loop writes rows directly without bounds checks, so the rectangle is first cut
            // to both buffer and clip. An empty result skips the loop, and Touch ignores it.
            const gfx::Rect b = gfx::ClipToBuffer(pixels, ToGfx(d.clip), ToGfx(d.ToBuffer(r)));
            const gfx::Pixel p = ToPixel(brush.color);
            for (int py = b.top; py < b.bottom; ++py)
                for (int px = b.left; px < b.right; ++px) pixels.Row(py)[px] ^= p;
            d.Touch(ToRect(b));
            return TRUE;
        }
        default: return FALSE;
    }
}

BOOL BitBlt(HDC dst, int x, int y, int width, int height, HDC src, int srcX, int srcY, DWORD rop) {
    // Any other operation ignores the source, which may then be null, and PatBlt rejects the codes
    // it does not know.
    if (rop != SRCCOPY) return PatBlt(dst, x, y, width, height, rop);
    Device to, from;
    if (!OpenDevice(dst, to) || !OpenDevice(src, from)) return FALSE;
    // Unlike PatBlt, a zero or negative size copies nothing and still reports success.
    if (!to.CanDraw() || !from.CanDraw() || width <= 0 || height <= 0) return TRUE;
    // Each point uses its own context's offset, so the two viewport origins are independent. The
    // destination's clip limits the copy; the source's clip is not consulted.
    const POINT d = to.ToBuffer(x, y);
    const POINT s = from.ToBuffer(srcX, srcY);
    const RECT block{d.x, d.y, d.x + width, d.y + height};
    // A copy within one bitmap is excluded, as it would read and write the same picture; it goes
    // to the blit below, as do copies from a window.
    if (from.bitmap != nullptr && from.bitmap != to.bitmap) {
        // A bitmap's display list is played straight into the copy, which writes (and
        // reports) only the pixels that change: a repaint of what is already on the screen
        // hands the host nothing to show again.
        const gfx::Rect changed = from.bitmap->CopyTo(gfx::Rect{s.x, s.y, s.x + width, s.y + height}, to.Pixels(),
                                                      ToGfx(d), ToGfx(to.clip), Cells());
        if (!gfx::IsEmpty(changed)) to.Touch(ToRect(changed));
        return TRUE;
    }
    // Overlapping blocks within one picture are handled by the raster.
    gfx::Blit(to.Pixels(), ToGfx(to.clip), d.x, d.y, width, height, from.Pixels(), s.x, s.y);
    // The blit does not tell which pixels changed, so the whole block is reported and Touch cuts
    // it to the clip.
    to.Touch(block);
    return TRUE;
}
