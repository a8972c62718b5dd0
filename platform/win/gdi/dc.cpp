// Device contexts: memory and window contexts, selection, attributes, clipping, SaveDC.
#include <algorithm>
#include <utility>

#include "platform/win/gdi.h"
#include "platform/win/gdi/device.h"
#include "platform/gfx/raster.h"
#include "platform/win/internal/dc.h"

namespace win::gdi {

gfx::GlyphCells& Cells() { return State().cells; }

// A selected bitmap takes precedence over a surface; a context with neither yields a default
// rectangle.
gfx::Rect Device::Bounds() const {
    if (bitmap != nullptr) return bitmap->Bounds();
    return surface != nullptr ? surface->Bounds() : gfx::Rect{};
}

// Grows the window's dirty rectangle to the box around its old value and the clipped change:
// {0,0,10,10} plus a change of {20,5,30,8} becomes {0,0,30,10}. An empty dirty rectangle is
// replaced instead of joined, since joining {0,0,0,0} would stretch the box to the surface's
// origin. Memory contexts have no dirty pointer and return at once.
void Device::Touch(const RECT& bufferRect) const {
    if (dirty == nullptr || surface == nullptr) return;
    const gfx::Rect r = gfx::ClipToBuffer(*surface, ToGfx(clip), ToGfx(bufferRect));
    if (gfx::IsEmpty(r)) return;
    *dirty = IsEmpty(*dirty) ? ToRect(r)
                             : RECT{std::min<LONG>(dirty->left, r.left), std::min<LONG>(dirty->top, r.top),
                                    std::max<LONG>(dirty->right, r.right), std::max<LONG>(dirty->bottom, r.bottom)};
}

// Applies the clip but does not report the change, so a caller drawing on a window must follow it
// with Touch.
void Device::Fill(const RECT& bufferRect, gfx::Pixel color) const {
    const gfx::Rect r = gfx::Intersect(ToGfx(clip), ToGfx(bufferRect));
    if (bitmap != nullptr) {
        bitmap->Fill(r, color, Cells());
    } else if (surface != nullptr) {
        gfx::FillRect(*surface, r, r, color);
    }
}

// The clip is not applied here: the caller has to pass a rectangle already cut to it, and has to
// report the change with Touch itself.
void Device::Text(const gfx::GlyphRun& run, const RECT& bufferClip) const {
    if (bitmap != nullptr) {
        bitmap->Text(run, ToGfx(bufferClip), Cells());
    } else if (surface != nullptr) {
        gfx::DrawGlyphRun(*surface, ToGfx(bufferClip), run, Cells());
    }
}

// Call this after CanDraw has returned true, since without a bitmap the surface pointer is
// dereferenced unchecked.
gfx::PixelBuffer& Device::Pixels() const { return bitmap != nullptr ? bitmap->Pixels(Cells()) : *surface; }

// Resolves the context afresh for one call. A true result means only that the handle is live: with
// no pixels behind it the device keeps an empty clip and null targets, which CanDraw detects. The
// clip starts as the drawable area and is narrowed by the paint clip and then by the application's
// clip. Example: with a window origin of (100,50), a viewport origin of (5,5) and a clip of
// {0,0,10,10}, the buffer clip is at most {100,50,110,60}, while logical (0,0) lands on (105,55).
bool OpenDevice(HDC hdc, Device& device) {
    DcObject* dc = FindDc(hdc);
    if (dc == nullptr) return false;
    // Clears what an earlier use of the same Device may have left, because the early returns below
    // set neither target nor clip.
    device = Device{};
    device.dc = dc;
    const DcAttributes& a = dc->attributes;
    RECT clip{};
    if (dc->memory) {
        BitmapObject* bitmap = SelectedBitmap(*dc);
        if (bitmap == nullptr) return true;
        device.bitmap = &bitmap->bitmap;
        clip = ToRect(bitmap->bitmap.Bounds());
    } else {
        internal::DrawTarget target;
        // A context without a window, or whose window has no surface at the moment, still counts
        // as open, so drawing calls on it can succeed while painting nothing.
        if (dc->hwnd == nullptr || !internal::GetDrawTarget(dc->hwnd, dc->clientArea, target) ||
            target.buffer == nullptr)
            return true;
        device.surface = target.buffer;
        device.dirty = target.dirty;
        clip = target.visible;
        const POINT o = target.origin;
        device.offset = o;
        // The paint clip is stored relative to the window origin and has to be moved into buffer
        // coordinates before it can be intersected.
        if (dc->paintClip) {
            const RECT& p = *dc->paintClip;
            clip = Intersect(clip, RECT{p.left + o.x, p.top + o.y, p.right + o.x, p.bottom + o.y});
        }
    }
    // At this point the offset holds just the window origin (zero for a memory context), which is
    // what a clip stored in device coordinates needs.
    if (a.clip) {
        const RECT& c = *a.clip;
        clip = Intersect(clip, RECT{c.left + device.offset.x, c.top + device.offset.y, c.right + device.offset.x,
                                    c.bottom + device.offset.y});
    }
    // The viewport origin is added after the clips are placed. Adding it earlier would shift them
    // along with the logical coordinates.
    device.offset.x += a.viewportOrg.x;
    device.offset.y += a.viewportOrg.y;
    device.clip = clip;
    return true;
}

// Removes the window origin from the visible area, so that visible {100,50,300,200} with origin
// (100,50) gives {0,0,200,150}. The viewport origin plays no part, and callers apply it
// themselves.
RECT DeviceBounds(const Device& device) {
    const DcObject& dc = *device.dc;
    if (dc.memory) {
        if (const BitmapObject* b = SelectedBitmap(dc)) return ToRect(b->bitmap.Bounds());
        return RECT{0, 0, 1, 1};
    }
    internal::DrawTarget target;
    if (!internal::GetDrawTarget(dc.hwnd, dc.clientArea, target)) return RECT{0, 0, 0, 0};
    const POINT o = target.origin;
    RECT r{target.visible.left - o.x, target.visible.top - o.y, target.visible.right - o.x,
           target.visible.bottom - o.y};
    if (dc.paintClip) r = Intersect(r, *dc.paintClip);
    return r;
}

namespace {

// Fills the selection slots with stock objects, so the first SelectObject of a pen, brush or font
// has a previous object to hand back. The bitmap slot is filled for memory contexts only.
DcObject NewDc(bool memory) {
    DcObject dc;
    dc.memory = memory;
    dc.attributes.pen = GetStockObject(BLACK_PEN);
    dc.attributes.brush = GetStockObject(WHITE_BRUSH);
    dc.attributes.font = GetStockObject(SYSTEM_FONT);
    if (memory) dc.attributes.bitmap = DefaultBitmap();
    return dc;
}

}  // namespace
}  // namespace win::gdi

using namespace win::gdi;

namespace win::internal {

// The draw target is fetched here just to refuse a window that has none. It is not kept:
// OpenDevice asks again for each call, so the context holds no pointer to a surface that may be
// replaced. The optional clip is copied and is relative to the window origin.
HDC CreateWindowDc(HWND hwnd, bool clientArea, const RECT* clip) {
    DrawTarget target;
    if (!GetDrawTarget(hwnd, clientArea, target)) return nullptr;
    DcObject dc = NewDc(false);
    dc.hwnd = hwnd;
    dc.clientArea = clientArea;
    if (clip) dc.paintClip = *clip;
    return AddDc(std::move(dc));
}

}  // namespace win::internal

namespace {
// The context of the screen itself: good for measuring text, and drawing on it shows
// nothing, as the desktop belongs to the host.
HDC ScreenDc() {
    DcObject dc = NewDc(false);
    return AddDc(std::move(dc));
}
}  // namespace

HDC GetDC(HWND hwnd) {
    return hwnd == nullptr ? ScreenDc() : win::internal::CreateWindowDc(hwnd, true, nullptr);
}

HDC GetWindowDC(HWND hwnd) {
    return hwnd == nullptr ? ScreenDc() : win::internal::CreateWindowDc(hwnd, false, nullptr);
}

int ReleaseDC(HWND hwnd, HDC hdc) {
    DcObject* dc = FindDc(hdc);
    // A null hwnd releases any window context, while a non-null one must match the context's
    // window. Memory contexts are refused here and go through DeleteDC.
    if (dc == nullptr || dc->memory || (hwnd != nullptr && dc->hwnd != hwnd)) return 0;
    EraseDc(hdc);
    return 1;
}

// The given context is only checked for being live; none of its attributes are copied, and null is
// accepted.
HDC CreateCompatibleDC(HDC hdc) {
    if (hdc != nullptr && FindDc(hdc) == nullptr) return nullptr;
    return AddDc(NewDc(true));
}

BOOL DeleteDC(HDC hdc) {
    DcObject* dc = FindDc(hdc);
    if (dc == nullptr || !dc->memory) return FALSE;
    EraseDc(hdc);
    return TRUE;
}

// The bitmap has 32 bits per pixel whatever the context has selected.
HBITMAP CreateCompatibleBitmap(HDC hdc, int width, int height) {
    if (FindDc(hdc) == nullptr) return nullptr;
    return CreateBitmap(width, height, 1, 32, nullptr);
}

// The object's type picks the slot to replace. Failure returns null and leaves the context as it
// was, and callers normally keep the returned object to select it back later.
HGDIOBJ SelectObject(HDC hdc, HGDIOBJ object) {
    DcObject* dc = FindDc(hdc);
    if (dc == nullptr) return nullptr;
    const GdiObject* o = FindObject(object);
    if (o == nullptr) return nullptr;
    DcAttributes& a = dc->attributes;
    auto swap = [](HGDIOBJ& slot, HGDIOBJ value) {
        HGDIOBJ previous = slot;
        slot = value;
        return previous;
    };
    if (std::holds_alternative<BrushObject>(*o)) return swap(a.brush, object);
    if (std::holds_alternative<PenObject>(*o)) return swap(a.pen, object);
    if (std::holds_alternative<FontObject>(*o)) return swap(a.font, object);
    if (std::holds_alternative<BitmapObject>(*o)) {
        // A window context draws on its surface, so it takes no bitmap.
        if (!dc->memory) return nullptr;
        // A bitmap can be selected into one memory context at a time.
        for (const auto& [key, other] : State().dcs)
            if (&other != dc && other.attributes.bitmap == object && !IsStock(object)) return nullptr;
        return swap(a.bitmap, object);
    }
    // The rectangle is copied, so the clip does not depend on the region object afterwards. The
    // result is a region code cast to a handle, not a previous object that could be selected back.
    if (const auto* r = std::get_if<RegionObject>(&*o)) {
        a.clip = r->rect;
        return reinterpret_cast<HGDIOBJ>(static_cast<std::uintptr_t>(SIMPLEREGION));
    }
    return nullptr;
}

HGDIOBJ GetCurrentObject(HDC hdc, UINT type) {
    DcObject* dc = FindDc(hdc);
    if (dc == nullptr) return nullptr;
    switch (type) {
        case OBJ_PEN: return dc->attributes.pen;
        case OBJ_BRUSH: return dc->attributes.brush;
        case OBJ_FONT: return dc->attributes.font;
        case OBJ_BITMAP: return dc->attributes.bitmap;
        default: return nullptr;
    }
}

// Pushes a copy of the whole attribute set, including clip, viewport origin and line position. The
// returned level is the new stack depth, counted from 1, which leaves 0 free to mean failure.
int SaveDC(HDC hdc) {
    DcObject* dc = FindDc(hdc);
    if (dc == nullptr) return 0;
    dc->saved.push_back(dc->attributes);
    return static_cast<int>(dc->saved.size());
}

BOOL RestoreDC(HDC hdc, int saved) {
    DcObject* dc = FindDc(hdc);
    if (dc == nullptr) return FALSE;
    const int depth = static_cast<int>(dc->saved.size());
    // With three saved states, -1 gives level 3 and -3 gives level 1; -4 gives 0 and is rejected
    // below.
    const int level = saved < 0 ? depth + saved + 1 : saved;  // -1: the most recent
    if (level < 1 || level > depth) return FALSE;
    dc->attributes = dc->saved[static_cast<std::size_t>(level - 1)];
    // Drops the restored level and those above it: restoring level 2 of 3 leaves one saved state.
    dc->saved.resize(static_cast<std::size_t>(level - 1));
    return TRUE;
}

int SelectClipRgn(HDC hdc, HRGN region) {
    DcObject* dc = FindDc(hdc);
    if (dc == nullptr) return ERROR;
    if (region == nullptr) {
        dc->attributes.clip.reset();
        return SIMPLEREGION;
    }
    const GdiObject* o = FindObject(region);
    const auto* r = o ? std::get_if<RegionObject>(o) : nullptr;
    if (r == nullptr) return ERROR;
    // Replaces the old clip instead of narrowing it, and takes the region as device coordinates,
    // without adding the viewport origin.
    dc->attributes.clip = r->rect;
    return IsEmpty(r->rect) ? NULLREGION : SIMPLEREGION;
}

// The rectangle is logical but the clip is stored in device coordinates, so a later change of the
// viewport origin does not move it. With a viewport origin of (10,0), {0,0,20,20} narrows the clip
// to {10,0,30,20}.
int IntersectClipRect(HDC hdc, int left, int top, int right, int bottom) {
    Device device;
    if (!OpenDevice(hdc, device)) return ERROR;
    DcAttributes& a = device.dc->attributes;
    const RECT wanted{left + a.viewportOrg.x, top + a.viewportOrg.y, right + a.viewportOrg.x,
                      bottom + a.viewportOrg.y};
    // Without a clip yet, the drawable bounds of this moment become the starting point and stay
    // fixed in the stored clip.
    const RECT current = a.clip ? *a.clip : DeviceBounds(device);
    a.clip = Intersect(current, wanted);
    return IsEmpty(*a.clip) ? NULLREGION : SIMPLEREGION;
}

// Combines the drawable bounds with the clip in device coordinates and hands the box back in
// logical ones, the reverse of the shift in IntersectClipRect.
int GetClipBox(HDC hdc, LPRECT rect) {
    Device device;
    if (!OpenDevice(hdc, device) || rect == nullptr) return ERROR;
    const DcAttributes& a = device.dc->attributes;
    RECT r = DeviceBounds(device);
    if (a.clip) r = Intersect(r, *a.clip);
    *rect = RECT{r.left - a.viewportOrg.x, r.top - a.viewportOrg.y, r.right - a.viewportOrg.x,
                 r.bottom - a.viewportOrg.y};
    return IsEmpty(r) ? NULLREGION : SIMPLEREGION;
}

COLORREF SetTextColor(HDC hdc, COLORREF color) {
    DcObject* dc = FindDc(hdc);
    if (dc == nullptr) return 0xFFFFFFFFu;
    // Clearing the top byte keeps a colour stored here distinct from the failure value 0xFFFFFFFF.
    return std::exchange(dc->attributes.textColor, color & 0x00FFFFFFu);
}

COLORREF GetTextColor(HDC hdc) {
    DcObject* dc = FindDc(hdc);
    return dc ? dc->attributes.textColor : 0xFFFFFFFFu;
}

COLORREF SetBkColor(HDC hdc, COLORREF color) {
    DcObject* dc = FindDc(hdc);
    if (dc == nullptr) return 0xFFFFFFFFu;
    return std::exchange(dc->attributes.bkColor, color & 0x00FFFFFFu);
}

COLORREF GetBkColor(HDC hdc) {
    DcObject* dc = FindDc(hdc);
    return dc ? dc->attributes.bkColor : 0xFFFFFFFFu;
}

int SetBkMode(HDC hdc, int mode) {
    DcObject* dc = FindDc(hdc);
    // An unknown mode is refused and the current one stays in force.
    if (dc == nullptr || (mode != OPAQUE && mode != TRANSPARENT)) return 0;
    return std::exchange(dc->attributes.bkMode, mode);
}

int GetBkMode(HDC hdc) {
    DcObject* dc = FindDc(hdc);
    return dc ? dc->attributes.bkMode : 0;
}

BOOL SetViewportOrgEx(HDC hdc, int x, int y, LPPOINT previous) {
    DcObject* dc = FindDc(hdc);
    if (dc == nullptr) return FALSE;
    // The old origin is written out before the new one is stored; the new one takes effect when
    // OpenDevice next resolves the context.
    if (previous) *previous = dc->attributes.viewportOrg;
    dc->attributes.viewportOrg = POINT{x, y};
    return TRUE;
}

BOOL GetViewportOrgEx(HDC hdc, LPPOINT origin) {
    DcObject* dc = FindDc(hdc);
    if (dc == nullptr || origin == nullptr) return FALSE;
    *origin = dc->attributes.viewportOrg;
    return TRUE;
}
