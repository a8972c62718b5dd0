// Invalidation and painting, drawing targets, presentation of dirty surfaces.
#include <algorithm>
#include <new>
#include <utility>

#include "platform/win/desktop.h"
#include "platform/win/gdi.h"
#include "platform/win/internal/dc.h"
#include "platform/win/internal/state.h"
#include "platform/win/internal/surface.h"
#include "platform/win/message.h"
#include "platform/win/metrics.h"
#include "platform/win/window.h"

namespace win::internal {

namespace {

// Tracks which parts of each window need painting, hands out WM_PAINT work and shows finished
// pixels through the host. Invalidation adds client rectangles to a window's update area and sets
// flags; FindPaintWork walks the window tree for those flags, and BeginPaint takes the area over,
// clears it and returns a DC. Windows draw into the buffer of their top-level window, whose dirty
// rectangle PresentAll passes to the host and then empties. A sent message may destroy windows, so
// a Window pointer is looked up again with Find before it is used after a send.
RECT Unite(const RECT& a, const RECT& b) {
    if (IsRectEmpty(&a)) return b;
    if (IsRectEmpty(&b)) return a;
    RECT r;
    UnionRect(&r, &a, &b);
    return r;
}

RECT ClientBox(const Window& w) { return RECT{0, 0, w.client.right - w.client.left, w.client.bottom - w.client.top}; }

}  // namespace

// Window DCs do not exclude children, so the visible children under a part of a window's
// client area (`r`, client coordinates) that is repainted repaint after it, frames included.
void InvalidateChildrenUnder(const Window& w, const RECT& r, bool erase) {
    // Invalidating sends nothing, so the children stay as they are while this runs.
    for (const HWND c : w.children) {
        const Window* cw = Find(c);
        RECT overlap;
        if (cw == nullptr || (cw->style & WS_VISIBLE) == 0 || IntersectRect(&overlap, &r, &cw->rect) == FALSE) {
            continue;
        }
        // From the parent's client coordinates to the child's: with rect.left 10 and client.left
        // 2, an overlap starting at 15 becomes 3. A part over the child's frame comes out negative
        // or too large, and InvalidateWindow clips it off.
        OffsetRect(&overlap, -cw->rect.left - cw->client.left, -cw->rect.top - cw->client.top);
        InvalidateNonClient(c);
        InvalidateWindow(c, &overlap, erase, true);
    }
}

// A null rectangle means the whole client area. With withChildren set, this and
// InvalidateChildrenUnder call each other down the tree, each level passing on only the clipped
// overlap.
void InvalidateWindow(HWND hwnd, const RECT* clientRect, bool erase, bool withChildren) {
    Window* w = Find(hwnd);
    if (w == nullptr || w->desktopWindow) {
        return;
    }
    const RECT box = ClientBox(*w);
    RECT r = box;
    if (clientRect != nullptr && IntersectRect(&r, clientRect, &box) == FALSE) {
        return;
    }
    if (IsRectEmpty(&r)) {
        return;
    }
    w->update.Add(r);
    w->needsPaint = true;
    // Once asked for, erasing stays due until ClearUpdate, even if a later call passes false.
    w->needsErase = w->needsErase || erase;
    if (withChildren) {
        InvalidateChildrenUnder(*w, r, erase);
    }
}

void InvalidateNonClient(HWND hwnd) {
    if (Window* w = Find(hwnd)) {
        w->needsNcPaint = true;
    }
}

// The new generation tells a caller that the window was painted or validated, even if it has been
// invalidated again since. A pending frame paint is left alone.
void ClearUpdate(Window& w) {
    w.needsPaint = false;
    w.needsErase = false;
    w.update.Clear();
    w.paintGeneration++;
}

bool ReserveSurfaceBuffer(Window& top, int width, int height) {
    // Widened before multiplying: 70000 by 70000 is 4,900,000,000, too much for a 32-bit int.
    if (static_cast<long long>(std::max(width, 0)) * std::max(height, 0) > MAX_PICTURE_PIXELS) {
        return false;
    }
    if (top.buffer.width != width || top.buffer.height != height) {
        // Light grey until the window paints itself: written once, not zeroed first.
        try {
            PixelBuffer& spare = State().spareBuffer;
            // A spare of exactly this size is moved in, which saves an allocation. The spare is
            // then reset so that its size does not describe pixels it has given away.
            if (spare.width == width && spare.height == height && spare.pixels.data() != nullptr) {
                top.buffer = std::move(spare);
                spare = PixelBuffer{};
            } else {
                top.buffer.ResizeUninitialised(width, height);
            }
        } catch (const std::bad_alloc&) {
            return false;
        }
        std::fill(top.buffer.pixels.begin(), top.buffer.pixels.end(), 0x00C0C0C0u);
    }
    return true;
}

bool ResizeSurfaceBuffer(Window& top) {
    const bool sized = ReserveSurfaceBuffer(top, top.rect.right - top.rect.left, top.rect.bottom - top.rect.top);
    // Taken from the buffer, not the window: if the size was refused as too large, the old buffer
    // stays and the two differ.
    top.dirty = RECT{0, 0, top.buffer.width, top.buffer.height};
    return sized;
}

void MarkDirtyBuffer(Window& top, const RECT& bufferRect) {
    const RECT bounds{0, 0, top.buffer.width, top.buffer.height};
    RECT r;
    if (IntersectRect(&r, &bufferRect, &bounds) == FALSE) {
        return;
    }
    // The dirty area is one bounding rectangle: {0,0,10,10} and {90,90,100,100} together give
    // {0,0,100,100}.
    top.dirty = Unite(top.dirty, r);
}

namespace {

enum class Walk { None, Found, Restart };

// A parent is found before its children, so they paint on top of it. Once the filter window is
// reached, `matched` stays true for its descendants, and a hidden window hides its whole subtree
// from the walk.
Walk FindPaintIn(HWND hwnd, HWND filter, bool matched, MSG& out) {
    Window* w = Find(hwnd);
    if (w == nullptr || (w->style & WS_VISIBLE) == 0) {
        return Walk::None;
    }
    matched = matched || filter == nullptr || filter == hwnd;
    // With a client paint also pending, the frame is left to BeginPaint, which sends WM_NCPAINT
    // first. The flag is cleared before sending, or the restarted walk would stop here again.
    if (matched && w->needsNcPaint && !w->needsPaint) {
        w->needsNcPaint = false;
        SendMessageA(hwnd, WM_NCPAINT, 1, 0);
        return Walk::Restart;  // the procedure may have changed the tree
    }
    // The flag stays set, so the same paint is found again until BeginPaint, validation or the
    // dispatcher clears it.
    if (matched && w->needsPaint) {
        out = MSG{};
        out.hwnd = hwnd;
        out.message = WM_PAINT;
        return Walk::Found;
    }
    // The walk reads the tree in place: only a send can change it, and after one the walk
    // returns at once (Restart) without looking at the tree again.
    for (std::size_t i = 0; i < w->children.size(); ++i) {
        const Walk r = FindPaintIn(w->children[i], filter, matched, out);
        if (r != Walk::None) {
            return r;
        }
    }
    return Walk::None;
}

}  // namespace

bool FindPaintWork(HWND filter, MSG& out) {
    // Each sent frame paint starts the walk over from the first top-level window. The bound ends
    // it if a procedure keeps invalidating a frame in answer.
    for (int round = 0; round < 100000; ++round) {
        Walk result = Walk::None;
        const std::vector<HWND>& tops = State().topLevels;
        for (std::size_t i = 0; i < tops.size(); ++i) {
            result = FindPaintIn(tops[i], filter, false, out);
            if (result != Walk::None) {
                break;
            }
        }
        if (result != Walk::Restart) {
            return result == Walk::Found;
        }
    }
    return false;
}

namespace {

// Inverts a rectangle of a buffer (already clipped to it); doing it twice restores the pixels.
void InvertPixels(PixelBuffer& buffer, const RECT& r) {
    for (int y = r.top; y < r.bottom; ++y) {
        std::uint32_t* row = buffer.Row(y);
        for (int x = r.left; x < r.right; ++x) {
            // The top byte is kept: 0x00C0C0C0 becomes 0x003F3F3F, and then 0x00C0C0C0 again.
            row[x] ^= 0x00FFFFFFu;
        }
    }
}

}  // namespace

void PresentAll() {
    DesktopState& s = State();
    Caret& caret = s.caret;
    RECT caretRect{0, 0, 0, 0};
    host::SurfaceId caretSurface = host::NO_SURFACE;
    const HWND caretTop = caret.owner != nullptr ? TopLevelOf(caret.owner) : nullptr;
    if (caretTop != nullptr && CaretOnSurface(Find(caretTop)->surface, caretRect)) {
        caretSurface = Find(caretTop)->surface;
    }
    for (HWND top : s.topLevels) {
        Window* t = Find(top);
        if (t == nullptr || t->surface == host::NO_SURFACE || (t->style & WS_VISIBLE) == 0) {
            continue;
        }
        const RECT oldCaret = caret.shownSurface == t->surface ? caret.shownRect : RECT{0, 0, 0, 0};
        const RECT newCaret = caretSurface == t->surface ? caretRect : RECT{0, 0, 0, 0};
        // A caret that moved, appeared or vanished dirties both its old and new place; otherwise
        // the old one would stay on the screen.
        if (EqualRect(&oldCaret, &newCaret) == FALSE) {
            MarkDirtyBuffer(*t, oldCaret);
            MarkDirtyBuffer(*t, newCaret);
        }
        if (IsRectEmpty(&t->dirty) || t->buffer.width == 0 || t->buffer.height == 0) {
            t->dirty = RECT{0, 0, 0, 0};
            continue;
        }
        // The caret is never part of the window's own pixels: it is inverted into the buffer
        // only while the host copies the picture, and inverted back right after.
        InvertPixels(t->buffer, newCaret);
        const host::PixelView view{t->buffer.pixels.data(), t->buffer.width, t->buffer.height,
                                   t->buffer.width};
        const RECT d = t->dirty;
        t->dirty = RECT{0, 0, 0, 0};
        s.host->Present(t->surface, view, host::Rect{d.left, d.top, d.right, d.bottom});
        // GetMessageA and WaitMessage hold WM_PAINT back until this time. Presenting at 1000 with
        // a 16 ms frame sets it to 1016.
        s.nextPictureMs = s.host->NowMs() + s.host->FrameIntervalMs();
        InvertPixels(t->buffer, newCaret);
    }
    caret.shownRect = caretRect;
    caret.shownSurface = caretSurface;
}

// Origin and visible part are in the coordinates of the top-level window's buffer. False means
// there is no window to draw on; a hidden or fully clipped window still gives true, with an empty
// visible part.
bool GetDrawTarget(HWND hwnd, bool clientArea, DrawTarget& target) {
    Window* w = Find(hwnd);
    if (w == nullptr || w->desktopWindow) {
        return false;
    }
    Window* top = Find(TopLevelOf(hwnd));
    if (top == nullptr) {
        return false;
    }
    target.buffer = &top->buffer;
    target.dirty = &top->dirty;
    const POINT origin = WindowOriginInTop(hwnd);
    RECT area{origin.x, origin.y, origin.x + (w->rect.right - w->rect.left), origin.y + (w->rect.bottom - w->rect.top)};
    if (clientArea) {
        area = RECT{origin.x + w->client.left, origin.y + w->client.top, origin.x + w->client.right, origin.y + w->client.bottom};
    }
    target.origin = POINT{area.left, area.top};
    target.visible = RECT{0, 0, 0, 0};
    if (!IsReallyVisible(hwnd)) {
        return true;
    }
    RECT visible = area;
    // Each ancestor's client area clips the result, so a child cannot draw over its parent's
    // frame. Siblings are not cut out.
    for (const Window* a = w->parent != nullptr ? Find(w->parent) : nullptr; a != nullptr;
         a = a->parent != nullptr ? Find(a->parent) : nullptr) {
        const POINT ao = WindowOriginInTop(a->handle);
        const RECT ac{ao.x + a->client.left, ao.y + a->client.top, ao.x + a->client.right, ao.y + a->client.bottom};
        if (IntersectRect(&visible, &visible, &ac) == FALSE) {
            return true;
        }
    }
    // The buffer can be smaller than the window when a resize was refused, so this limit keeps
    // drawing inside the pixels.
    const RECT bounds{0, 0, top->buffer.width, top->buffer.height};
    if (IntersectRect(&visible, &visible, &bounds) == FALSE) {
        return true;
    }
    target.visible = visible;
    return true;
}

}  // namespace win::internal

using namespace win::internal;

BOOL InvalidateRect(HWND hwnd, LPCRECT rect, BOOL erase) {
    // A null window repaints every top-level window in full, frames included, and ignores the
    // rectangle.
    if (hwnd == nullptr) {
        for (HWND top : State().topLevels) {
            InvalidateWindow(top, nullptr, erase != FALSE, true);
            InvalidateNonClient(top);
        }
        return TRUE;
    }
    if (Find(hwnd) == nullptr) {
        return FALSE;
    }
    InvalidateWindow(hwnd, rect, erase != FALSE, true);
    return TRUE;
}

BOOL ValidateRect(HWND hwnd, LPCRECT rect) {
    Window* w = Find(hwnd);
    if (w == nullptr) {
        return FALSE;
    }
    if (!w->needsPaint) {
        return TRUE;
    }
    if (rect != nullptr) {
        // Taking {0,0,100,40} from {0,0,100,100} leaves {0,40,100,100}, so the window still needs
        // painting.
        w->update.Subtract(*rect);
    }
    // What is left is painted later; once nothing is left the window needs no paint at all.
    if (rect == nullptr || w->update.Empty()) {
        ClearUpdate(*w);
    }
    return TRUE;
}

// Sends the paint straight to the procedure, past the queue, and only for this window, not its
// children.
BOOL UpdateWindow(HWND hwnd) {
    Window* w = Find(hwnd);
    if (w == nullptr) {
        return FALSE;
    }
    if (w->needsNcPaint && IsReallyVisible(hwnd)) {
        w->needsNcPaint = false;
        SendMessageA(hwnd, WM_NCPAINT, 1, 0);
        w = Find(hwnd);
    }
    if (w != nullptr && w->needsPaint && IsReallyVisible(hwnd)) {
        const std::uint64_t generation = w->paintGeneration;
        SendMessageA(hwnd, WM_PAINT, 0, 0);
        w = Find(hwnd);
        // An unchanged generation means the procedure neither painted nor validated, so the
        // request is dropped. If it changed, the window was invalidated anew during the paint, and
        // that request is kept.
        if (w != nullptr && w->needsPaint && w->paintGeneration == generation) {
            ClearUpdate(*w);
        }
    }
    return TRUE;
}

BOOL GetUpdateRect(HWND hwnd, LPRECT rect, BOOL) {
    const Window* w = Find(hwnd);
    if (w == nullptr) {
        return FALSE;
    }
    if (rect != nullptr) {
        *rect = w->needsPaint ? w->update.Bounds() : RECT{0, 0, 0, 0};
    }
    return w->needsPaint ? TRUE : FALSE;
}

HDC BeginPaint(HWND hwnd, LPPAINTSTRUCT ps) {
    Window* w = Find(hwnd);
    if (w == nullptr || ps == nullptr) {
        return nullptr;
    }
    if (w->needsNcPaint) {
        w->needsNcPaint = false;
        SendMessageA(hwnd, WM_NCPAINT, 1, 0);
        w = Find(hwnd);
        if (w == nullptr) {
            return nullptr;
        }
    }
    // The paint covers the bounding rectangle of the update area.
    const RECT update = w->needsPaint ? w->update.Bounds() : RECT{0, 0, 0, 0};
    const bool erase = w->needsPaint && w->needsErase;
    // Cleared before the erase message and the caller's drawing, so that an invalidation made
    // during the paint starts a new update area and is not lost. The area and erase flag must be
    // read before this.
    ClearUpdate(*w);
    // This paint may cover children that painted already, so they paint again after it.
    InvalidateChildrenUnder(*w, update, true);
    *ps = PAINTSTRUCT{};
    ps->rcPaint = update;
    ps->hdc = CreateWindowDc(hwnd, true, &update);
    ps->fErase = FALSE;
    if (erase) {
        // A zero answer means the background was not erased, and fErase leaves that to the caller.
        ps->fErase = SendMessageA(hwnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(ps->hdc), 0) == 0 ? TRUE : FALSE;
    }
    return ps->hdc;
}

// Only releases the DC; BeginPaint has already cleared the update area.
BOOL EndPaint(HWND hwnd, const PAINTSTRUCT* ps) {
    if (ps != nullptr && ps->hdc != nullptr) {
        ReleaseDC(hwnd, ps->hdc);
    }
    return TRUE;
}
