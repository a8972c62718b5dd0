// Window geometry and coordinates, visibility and enabling.
#include <algorithm>

#include "platform/host/host.h"
#include "platform/win/input.h"
#include "platform/win/internal/state.h"
#include "platform/win/message.h"
#include "platform/win/metrics.h"
#include "platform/win/window.h"

namespace win::internal {

// Keeps window rectangles, converts between coordinate spaces, and changes position, visibility
// and enabling. A child's rect lies in its parent's client area and a top-level window's on the
// screen, while client counts from the window's own corner; the origin helpers add these up along
// the parent chain. Moves, resizes and maximizing go through ApplyWindowRect, which updates the
// record, the host surface and the pixel buffer before it tells the window. Messages can run code
// that destroys the window, so methods that still need the record look it up again by handle.
bool IsReallyVisible(HWND hwnd) {
    const Window* w = Find(hwnd);
    if (w == nullptr) {
        return false;
    }
    while (w != nullptr) {
        if ((w->style & WS_VISIBLE) == 0) {
            return false;
        }
        w = w->parent != nullptr ? Find(w->parent) : nullptr;
    }
    return true;
}

// A disabled ancestor counts here: a control in a disabled dialog fails this test, although
// IsWindowEnabled, which reads the window's own bit, returns TRUE.
bool IsReallyEnabled(HWND hwnd) {
    const Window* w = Find(hwnd);
    if (w == nullptr) {
        return false;
    }
    while (w != nullptr) {
        if ((w->style & WS_DISABLED) != 0) {
            return false;
        }
        w = w->parent != nullptr ? Find(w->parent) : nullptr;
    }
    return true;
}

POINT WindowOriginInTop(HWND hwnd) {
    const Window* w = Find(hwnd);
    if (w == nullptr || w->parent == nullptr) {
        return POINT{0, 0};
    }
    const POINT parentOrigin = WindowOriginInTop(w->parent);
    const Window* p = Find(w->parent);
    // A child at 10 in a top-level window whose client.left is 4 starts at 14. A grandchild at 5,
    // inside a child whose client.left is 1, starts at 14 + 1 + 5 = 20.
    return POINT{parentOrigin.x + p->client.left + w->rect.left, parentOrigin.y + p->client.top + w->rect.top};
}

POINT WindowOriginOnScreen(HWND hwnd) {
    const Window* w = Find(hwnd);
    if (w == nullptr) {
        return POINT{0, 0};
    }
    if (w->parent == nullptr) {
        return POINT{w->rect.left, w->rect.top};
    }
    const POINT inTop = WindowOriginInTop(hwnd);
    const Window* top = Find(TopLevelOf(hwnd));
    return POINT{top->rect.left + inTop.x, top->rect.top + inTop.y};
}

namespace {

POINT ClientOriginOnScreen(HWND hwnd) {
    const Window* w = Find(hwnd);
    const POINT o = WindowOriginOnScreen(hwnd);
    return w != nullptr ? POINT{o.x + w->client.left, o.y + w->client.top} : o;
}

// The deepest visible, enabled window under a point given in the client coordinates of `hwnd`.
HWND DeepestChildAt(HWND hwnd, POINT clientPoint) {
    const Window* w = Find(hwnd);
    if (w == nullptr) {
        return nullptr;
    }
    // Later children lie above earlier ones, so the search runs from the back of the list.
    for (auto it = w->children.rbegin(); it != w->children.rend(); ++it) {
        const Window* c = Find(*it);
        // Hidden and disabled children let the point through to a sibling beneath or to the
        // parent.
        if (c == nullptr || (c->style & WS_VISIBLE) == 0 || (c->style & WS_DISABLED) != 0) {
            continue;
        }
        if (PtInRect(&c->rect, clientPoint)) {
            // With the child at 20 and its client.left at 2, a point at x 30 becomes 8 in the
            // child's client area.
            const POINT inChild{clientPoint.x - c->rect.left - c->client.left, clientPoint.y - c->rect.top - c->client.top};
            const RECT clientBox{0, 0, c->client.right - c->client.left, c->client.bottom - c->client.top};
            if (PtInRect(&clientBox, inChild)) {
                return DeepestChildAt(*it, inChild);
            }
            return *it;  // on its non-client area
        }
    }
    // With no child hit, the window itself is the answer, so an existing window never yields null.
    return hwnd;
}

}  // namespace

HWND WindowAtInTop(HWND top, POINT windowPoint) {
    const Window* t = Find(top);
    if (t == nullptr) {
        return nullptr;
    }
    const POINT clientPoint{windowPoint.x - t->client.left, windowPoint.y - t->client.top};
    // A point on the frame, or beyond the window altogether, belongs to the top-level window
    // itself.
    if (!PtInRect(&t->client, windowPoint)) {
        return top;
    }
    return DeepestChildAt(top, clientPoint);
}

void RestackTop(HWND top, HWND insertAfter) {
    std::vector<HWND>& z = State().zOrder;
    // Only handles already in the order are moved. Placing a window after itself has to stop here,
    // since the erase below would remove the very entry to search for.
    if (std::find(z.begin(), z.end(), top) == z.end() || top == insertAfter) {
        return;
    }
    std::erase(z, top);
    auto at = z.begin();
    if (insertAfter == HWND_BOTTOM) {
        at = z.end();
    } else if (insertAfter != HWND_TOP && insertAfter != HWND_TOPMOST && insertAfter != HWND_NOTOPMOST) {
        const auto below = std::find(z.begin(), z.end(), insertAfter);
        // The list runs from the topmost down, so one past insertAfter is directly beneath it: in
        // A, B, C, placing C after A gives A, C, B. An unknown insertAfter puts the window on top.
        at = below != z.end() ? below + 1 : z.begin();
    }
    z.insert(at, top);
    // An owned window (a dialog, a popup menu) never lies below its owner: each one found
    // there moves to just above it, until none is left.
    for (bool moved = true; moved;) {
        moved = false;
        for (std::size_t i = 0; i < z.size() && !moved; ++i) {
            const Window* w = Find(z[i]);
            const auto owner = w != nullptr && w->owner != nullptr ? std::find(z.begin(), z.end(), w->owner) : z.end();
            // A smaller index is nearer the top, so this finds an owner that covers its own
            // window.
            if (owner != z.end() && owner < z.begin() + static_cast<std::ptrdiff_t>(i)) {
                const HWND h = z[i];
                z.erase(z.begin() + static_cast<std::ptrdiff_t>(i));
                // Inserting at the owner's position pushes the owner one down: O, D becomes D, O.
                // The scan then restarts, because this window may itself own others that now lie
                // below it.
                z.insert(std::find(z.begin(), z.end(), w->owner), h);
                moved = true;
            }
        }
    }
}

// Changes a window's rectangle (in its parent's client coordinates, screen for a top-level
// window) and tells it: WM_NCCALCSIZE, then WM_WINDOWPOSCHANGED, which the default procedure
// turns into WM_MOVE and WM_SIZE.
void ApplyWindowRect(HWND hwnd, const RECT& rect, UINT flags, bool fromHost) {
    Window* w = Find(hwnd);
    if (w == nullptr || w->desktopWindow) {
        return;
    }
    const RECT old = w->rect;
    const bool moved = old.left != rect.left || old.top != rect.top;
    const bool sized = (old.right - old.left) != (rect.right - rect.left) || (old.bottom - old.top) != (rect.bottom - rect.top);
    const bool frameChanged = (flags & SWP_FRAMECHANGED) != 0;
    // An unchanged rectangle sends no message, unless SWP_FRAMECHANGED asks for the client area to
    // be worked out again.
    if (!moved && !sized && !frameChanged) {
        return;
    }
    // A top-level window only takes a size it has the pixels for; refused, it keeps its own
    // (and the host is told, so that it shows the window at that size).
    if (w->parent == nullptr && sized &&
        !ReserveSurfaceBuffer(*w, rect.right - rect.left, rect.bottom - rect.top)) {
        if (fromHost && w->surface != host::NO_SURFACE) {
            State().host->SetRect(w->surface, host::Rect{old.left, old.top, old.right, old.bottom});
        }
        return;
    }
    if (w->parent != nullptr && (w->style & WS_VISIBLE) != 0) {
        // The parent has to repaint the area the child used to cover; a hidden child covered
        // nothing.
        InvalidateWindow(w->parent, &old, true, true);
    }
    // RecalcClient replaces the client rectangle, so the old one is kept for the comparison below.
    const RECT oldClient = w->client;
    w->rect = rect;
    RecalcClient(hwnd);
    // The window's procedure may have run for WM_NCCALCSIZE and destroyed the window.
    w = Find(hwnd);
    if (w == nullptr) {
        return;
    }
    if (w->parent == nullptr) {
        // A change that came from the host is not sent back to it.
        if (!fromHost && w->surface != host::NO_SURFACE) {
            State().host->SetRect(w->surface, host::Rect{rect.left, rect.top, rect.right, rect.bottom});
        }
        if (sized) {
            // Room for this size was secured by ReserveSurfaceBuffer before anything in the record
            // changed.
            ResizeSurfaceBuffer(*w);
        }
    }
    // A frame change (a scroll bar shown, a menu set) resizes the client area alone.
    const bool clientSized = (oldClient.right - oldClient.left) != (w->client.right - w->client.left) ||
                             (oldClient.bottom - oldClient.top) != (w->client.bottom - w->client.top);
    // A top-level window that merely moved needs no repaint; a child shares its parent's pixels
    // and is drawn again at its new place.
    if (sized || frameChanged || w->parent != nullptr) {
        InvalidateWindow(hwnd, nullptr, true, true);
        InvalidateNonClient(hwnd);
    }
    WINDOWPOS pos{};
    pos.hwnd = hwnd;
    pos.x = rect.left;
    pos.y = rect.top;
    pos.cx = rect.right - rect.left;
    pos.cy = rect.bottom - rect.top;
    // The two flags report what really happened, not what the caller asked for. A move to a new
    // place at the same size sets SWP_NOSIZE and clears SWP_NOMOVE; a scroll bar that shrinks just
    // the client area still clears SWP_NOSIZE.
    pos.flags = (flags & ~(SWP_NOMOVE | SWP_NOSIZE)) | (moved ? 0 : SWP_NOMOVE) | (sized || clientSized ? 0 : SWP_NOSIZE);
    SendMessageA(hwnd, WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&pos));
}

}  // namespace win::internal

using namespace win::internal;

BOOL GetClientRect(HWND hwnd, LPRECT rect) {
    const Window* w = Find(hwnd);
    if (w == nullptr || rect == nullptr) {
        return FALSE;
    }
    *rect = RECT{0, 0, w->client.right - w->client.left, w->client.bottom - w->client.top};
    return TRUE;
}

BOOL GetWindowRect(HWND hwnd, LPRECT rect) {
    const Window* w = Find(hwnd);
    if (w == nullptr || rect == nullptr) {
        return FALSE;
    }
    if (w->desktopWindow) {
        *rect = w->rect;
        return TRUE;
    }
    const POINT o = WindowOriginOnScreen(hwnd);
    *rect = RECT{o.x, o.y, o.x + (w->rect.right - w->rect.left), o.y + (w->rect.bottom - w->rect.top)};
    return TRUE;
}

BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint) {
    // The null insertAfter has no effect, because SWP_NOZORDER skips restacking.
    return SetWindowPos(hwnd, nullptr, x, y, width, height, SWP_NOZORDER | SWP_NOACTIVATE | (repaint ? 0 : SWP_NOREDRAW));
}

BOOL SetWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags) {
    Window* w = Find(hwnd);
    if (w == nullptr || w->desktopWindow) {
        return FALSE;
    }
    // Top-level windows are stacked; child windows keep their creation order.
    if ((flags & SWP_NOZORDER) == 0 && w->parent == nullptr) {
        RestackTop(hwnd, insertAfter);
    }
    RECT r = w->rect;
    if ((flags & SWP_NOMOVE) == 0) {
        // The offset keeps the size: a rectangle from 10 to 60 moved to x 30 shifts by 20 and runs
        // from 30 to 80.
        OffsetRect(&r, x - r.left, y - r.top);
    }
    if ((flags & SWP_NOSIZE) == 0) {
        // The right edge is taken from the left edge after the move, and a negative size becomes
        // 0.
        r.right = r.left + std::max(cx, 0);
        r.bottom = r.top + std::max(cy, 0);
    }
    ApplyWindowRect(hwnd, r, flags, false);
    // Showing comes after the move, so the window appears at its new place. If both flags are set,
    // showing wins.
    if ((flags & SWP_SHOWWINDOW) != 0) {
        ShowWindow(hwnd, (flags & SWP_NOACTIVATE) != 0 ? SW_SHOWNA : SW_SHOW);
    } else if ((flags & SWP_HIDEWINDOW) != 0) {
        ShowWindow(hwnd, SW_HIDE);
    }
    return TRUE;
}

BOOL ClientToScreen(HWND hwnd, LPPOINT point) {
    if (Find(hwnd) == nullptr || point == nullptr) {
        return FALSE;
    }
    const POINT o = ClientOriginOnScreen(hwnd);
    point->x += o.x;
    point->y += o.y;
    return TRUE;
}

BOOL ScreenToClient(HWND hwnd, LPPOINT point) {
    if (Find(hwnd) == nullptr || point == nullptr) {
        return FALSE;
    }
    const POINT o = ClientOriginOnScreen(hwnd);
    point->x -= o.x;
    point->y -= o.y;
    return TRUE;
}

int MapWindowPoints(HWND from, HWND to, LPPOINT points, UINT count) {
    DesktopState& s = State();
    // Null and the desktop window both stand for screen coordinates, whose origin is (0, 0).
    const POINT a = from != nullptr && from != s.desktopWindow ? ClientOriginOnScreen(from) : POINT{0, 0};
    const POINT b = to != nullptr && to != s.desktopWindow ? ClientOriginOnScreen(to) : POINT{0, 0};
    // A source origin at 100 and a target origin at 30 add 70 to each x.
    const int dx = a.x - b.x;
    const int dy = a.y - b.y;
    for (UINT i = 0; points != nullptr && i < count; ++i) {
        points[i].x += dx;
        points[i].y += dy;
    }
    // The offsets come back as two 16-bit halves, dx in the low one: 70 and -1 give 0xFFFF0046.
    // They are returned even when points is null.
    return static_cast<int>(MAKELONG(static_cast<WORD>(static_cast<SHORT>(dx)), static_cast<WORD>(static_cast<SHORT>(dy))));
}

BOOL AdjustWindowRectEx(LPRECT rect, DWORD style, BOOL hasMenu, DWORD exStyle) {
    if (rect == nullptr) {
        return FALSE;
    }
    int fx = 0;
    int fy = 0;
    FrameThickness(style, exStyle, (style & WS_CHILD) != 0, fx, fy);
    // Each side moves outwards: with a frame of 4, a width from 0 to 100 becomes -4 to 104. A menu
    // adds height at the top alone.
    InflateRect(rect, fx, fy);
    if (hasMenu) {
        rect->top -= GetSystemMetrics(SM_CYMENU);
    }
    return TRUE;
}

BOOL ShowWindow(HWND hwnd, int command) {
    Window* w = Find(hwnd);
    if (w == nullptr || w->desktopWindow) {
        return FALSE;
    }
    DesktopState& s = State();
    const bool wasVisible = (w->style & WS_VISIBLE) != 0;
    // Minimizing is handled as hiding: the window loses WS_VISIBLE, and iconic records the
    // difference.
    const bool show = command != SW_HIDE && command != SW_MINIMIZE && command != SW_SHOWMINIMIZED;
    const bool activate = command != SW_SHOWNA && command != SW_SHOWNOACTIVATE && command != SW_HIDE &&
                          command != SW_MINIMIZE;
    w->iconic = command == SW_MINIMIZE || command == SW_SHOWMINIMIZED;
    if (command == SW_SHOWMAXIMIZED && w->parent == nullptr) {
        const host::Rect screen = s.host->ScreenRect();
        w->zoomed = true;
        // The window takes the full screen before it is shown, so it does not first appear at its
        // old size.
        ApplyWindowRect(hwnd, RECT{screen.left, screen.top, screen.right, screen.bottom}, 0, false);
        w = Find(hwnd);
        if (w == nullptr) {
            return FALSE;
        }
    } else if (command == SW_RESTORE || command == SW_SHOWNORMAL) {
        w->zoomed = false;
    }
    if (show != wasVisible) {
        // The message goes out before the style bit changes, so its handler still sees the old
        // visibility.
        SendMessageA(hwnd, WM_SHOWWINDOW, show ? TRUE : FALSE, 0);
        w = Find(hwnd);
        if (w == nullptr) {
            return FALSE;
        }
        if (show) {
            w->style |= WS_VISIBLE;
            if (w->parent == nullptr) {
                RestackTop(hwnd, HWND_TOP);  // a window appears on top, as the hosts show it
            }
            if (w->surface != host::NO_SURFACE) {
                if (activate) {
                    s.host->Show(w->surface, true);
                } else {
                    s.host->ShowInactive(w->surface);
                }
            }
            InvalidateWindow(hwnd, nullptr, true, true);
            InvalidateNonClient(hwnd);
            for (HWND c : w->children) {
                InvalidateNonClient(c);
            }
        } else {
            const bool focusInside = s.focus == hwnd || IsChild(hwnd, s.focus);
            w->style &= ~WS_VISIBLE;
            if (w->surface != host::NO_SURFACE) {
                s.host->Show(w->surface, false);
            } else if (w->parent != nullptr) {
                // A child has no surface to hide, so its parent repaints the area it leaves.
                InvalidateWindow(w->parent, &w->rect, true, true);
            }
            // The owner is read now because SetFocus may run program code, after which w might be
            // gone.
            const HWND owner = w->owner;
            if (focusInside) {
                SetFocus(w->parent);
            }
            if (s.active == hwnd) {
                HWND next = owner;
                // Activation passes to the owner if it can be seen; otherwise no window stays
                // active.
                if (next != nullptr && !IsReallyVisible(next)) {
                    next = nullptr;
                }
                if (next != nullptr) {
                    ActivateTop(next, WA_ACTIVE);
                } else {
                    DeactivateAll();
                }
            }
        }
    }
    w = Find(hwnd);
    // This also runs for a window that was already visible, so SW_SHOW can activate it. A disabled
    // window is shown but not activated.
    if (w != nullptr && show && activate && w->parent == nullptr && IsReallyEnabled(hwnd)) {
        ActivateTop(hwnd, WA_ACTIVE);
    }
    // The result is the earlier visibility, not success.
    return wasVisible ? TRUE : FALSE;
}

BOOL IsWindowVisible(HWND hwnd) { return IsReallyVisible(hwnd) ? TRUE : FALSE; }

BOOL EnableWindow(HWND hwnd, BOOL enable) {
    Window* w = Find(hwnd);
    if (w == nullptr || w->desktopWindow) {
        return FALSE;
    }
    const bool wasDisabled = (w->style & WS_DISABLED) != 0;
    // The window is already in the requested state, so WM_ENABLE is not sent.
    if (wasDisabled == (enable == FALSE)) {
        return wasDisabled ? TRUE : FALSE;
    }
    DesktopState& s = State();
    if (enable) {
        w->style &= ~WS_DISABLED;
    } else {
        w->style |= WS_DISABLED;
        // Focus and capture are given up before WM_ENABLE is sent, also when a descendant holds
        // them.
        if (s.focus == hwnd || IsChild(hwnd, s.focus)) {
            SetFocus(nullptr);
        }
        if (s.capture == hwnd || IsChild(hwnd, s.capture)) {
            ReleaseCapture();
        }
    }
    SendMessageA(hwnd, WM_ENABLE, enable ? TRUE : FALSE, 0);
    // TRUE means the window was disabled before the call, not that the call succeeded.
    return wasDisabled ? TRUE : FALSE;
}

BOOL IsWindowEnabled(HWND hwnd) {
    const Window* w = Find(hwnd);
    return w != nullptr && (w->style & WS_DISABLED) == 0 ? TRUE : FALSE;
}

BOOL IsIconic(HWND hwnd) {
    const Window* w = Find(hwnd);
    return w != nullptr && w->iconic ? TRUE : FALSE;
}

BOOL IsZoomed(HWND hwnd) {
    const Window* w = Find(hwnd);
    return w != nullptr && w->zoomed ? TRUE : FALSE;
}

BOOL BringWindowToTop(HWND hwnd) {
    Window* w = Find(hwnd);
    if (w == nullptr || w->desktopWindow) {
        return FALSE;
    }
    // A child keeps its place among its siblings, yet the call still reports TRUE.
    if (w->parent == nullptr) {
        ActivateTop(hwnd, WA_ACTIVE);
    }
    return TRUE;
}
