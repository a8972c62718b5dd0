/*
 * Finds a window's scroll bar records, works out where a bar's arrows, track and thumb lie, and
 * converts between scroll positions and pixels in both directions. Geometry is computed afresh on
 * request: BarRect derives the rectangle from the current window and client areas, ComputeLayout
 * divides it, and ZoneAt and PositionForThumb read that Layout. A Layout therefore goes stale once
 * the window's size or the bar's range, page or position changes. Visibility is kept in the window
 * style, not in Bar.
 */
#include "platform/win/scrollbar/scroll_state.h"

#include <algorithm>
#include <cstdint>

#include "platform/win/gdi.h"
#include "platform/win/internal/extension.h"
#include "platform/win/internal/nonclient.h"
#include "platform/win/internal/state.h"
#include "platform/win/metrics.h"
#include "platform/win/window.h"

namespace win::scrollbar {

WindowBars* BarsOf(HWND hwnd) { return internal::WindowData<WindowBars>(hwnd); }

// A `which` other than SB_HORZ or SB_VERT gives null, just as missing window data does, so callers
// need a single check.
Bar* BarOf(HWND hwnd, int which) {
    WindowBars* bars = BarsOf(hwnd);
    if (bars == nullptr) return nullptr;
    if (which == SB_HORZ) return &bars->horz;
    if (which == SB_VERT) return &bars->vert;
    return nullptr;
}

bool IsShown(HWND hwnd, int which) {
    const auto style = static_cast<DWORD>(GetWindowLongA(hwnd, GWL_STYLE));
    return (style & (which == SB_VERT ? WS_VSCROLL : WS_HSCROLL)) != 0;
}

bool IsDisabled(const Bar& bar) {
    return bar.noScrollDisabled || (bar.disabledArrows & ESB_DISABLE_BOTH) == ESB_DISABLE_BOTH;
}

int LastPosition(const Bar& bar) {
    // Computed in 64 bits because page is unsigned and the bounds may span the whole int range.
    // With 0..100, page 10 gives 91 and page 0 gives 100; page 200 gives -99, which is lifted to
    // minPos.
    const std::int64_t last = static_cast<std::int64_t>(bar.maxPos) - std::max<std::int64_t>(bar.page, 1) + 1;
    return static_cast<int>(std::max<std::int64_t>(last, bar.minPos));
}

bool BarRect(HWND hwnd, int which, RECT& rect) {
    if (!IsWindow(hwnd) || !IsShown(hwnd, which)) return false;
    RECT window{}, client{};
    POINT origin{0, 0};
    if (!GetWindowRect(hwnd, &window) || !GetClientRect(hwnd, &client) || !ClientToScreen(hwnd, &origin))
        return false;
    // Client origin relative to the window's corner: a window at (100, 100) whose client area
    // starts at screen (104, 123) gives left 4, top 23.
    const int left = origin.x - window.left, top = origin.y - window.top;
    const RECT c{left, top, left + client.right, top + client.bottom};
    if (which == SB_VERT) rect = RECT{c.right, c.top, c.right + GetSystemMetrics(SM_CXVSCROLL), c.bottom};
    else rect = RECT{c.left, c.bottom, c.right, c.bottom + GetSystemMetrics(SM_CYHSCROLL)};
    // A bar that found no room in the frame is not there.
    const RECT w{0, 0, window.right - window.left, window.bottom - window.top};
    return rect.right <= w.right && rect.bottom <= w.bottom && rect.right > rect.left && rect.bottom > rect.top;
}

Layout ComputeLayout(const RECT& bar, bool vertical, const Bar& state, int position) {
    Layout l;
    l.bar = bar;
    l.vertical = vertical;
    const int length = l.Length();
    // Halving keeps the arrows from overlapping on a short bar: length 20 with 16-pixel arrows
    // gives 10 each and no track.
    l.arrow = std::min(GetSystemMetrics(vertical ? SM_CYVSCROLL : SM_CXHSCROLL), length / 2);
    l.trackStart = l.arrow;
    l.trackLength = std::max(0, length - 2 * l.arrow);
    constexpr int MIN_THUMB = 8;
    const std::int64_t range = static_cast<std::int64_t>(state.maxPos) - state.minPos + 1;
    // Returning here leaves thumbLength at 0, which ZoneAt and the painting code read as "no
    // thumb". It also guarantees MIN_THUMB <= trackLength, which the clamp below requires.
    if (IsDisabled(state) || range <= 0 || l.trackLength < MIN_THUMB) return l;
    // The thumb takes the page's share of the range: track 200, positions 0..99 and page 25 give
    // 50 pixels.
    std::int64_t thumb = state.page == 0 ? GetSystemMetrics(vertical ? SM_CYVTHUMB : SM_CXHTHUMB)
                                         : l.trackLength * static_cast<std::int64_t>(state.page) / range;
    thumb = std::clamp<std::int64_t>(thumb, MIN_THUMB, l.trackLength);
    if (state.page != 0 && static_cast<std::int64_t>(state.page) >= range) return l;  // nothing to scroll
    l.thumbLength = static_cast<int>(thumb);
    const int last = LastPosition(state);
    const std::int64_t span = l.trackLength - l.thumbLength;
    std::int64_t offset = 0;
    if (last > state.minPos) {
        const std::int64_t p = std::clamp<std::int64_t>(position, state.minPos, last);
        // Continuing that example with 16-pixel arrows: last is 75 and span 150, so position 30
        // gives offset 60 and thumbStart 76.
        offset = (p - state.minPos) * span / (static_cast<std::int64_t>(last) - state.minPos);
    }
    l.thumbStart = l.trackStart + static_cast<int>(offset);
    return l;
}

Zone ZoneAt(const Layout& l, POINT p) {
    if (p.x < l.bar.left || p.x >= l.bar.right || p.y < l.bar.top || p.y >= l.bar.bottom) return Zone::None;
    const int along = l.vertical ? p.y - l.bar.top : p.x - l.bar.left;
    if (along < l.arrow) return Zone::LineUp;
    if (along >= l.Length() - l.arrow) return Zone::LineDown;
    // Without a thumb the track's midpoint divides the two page areas.
    if (l.thumbLength == 0) return along < l.trackStart + l.trackLength / 2 ? Zone::PageUp : Zone::PageDown;
    if (along < l.thumbStart) return Zone::PageUp;
    if (along >= l.thumbStart + l.thumbLength) return Zone::PageDown;
    return Zone::Thumb;
}

// Inverse of the offset calculation in ComputeLayout, rounded to the nearest position. With span
// 150 and 75 steps, offset 60 gives 30 and offset 61 gives 31.
int PositionForThumb(const Layout& l, const Bar& state, int thumbOffset) {
    const int last = LastPosition(state);
    const std::int64_t span = l.trackLength - l.thumbLength;
    // Also keeps the division below from dividing by zero when the thumb fills the track.
    if (span <= 0 || last <= state.minPos) return state.minPos;
    const std::int64_t offset = std::clamp<std::int64_t>(thumbOffset, 0, span);
    const std::int64_t steps = static_cast<std::int64_t>(last) - state.minPos;
    return static_cast<int>(state.minPos + (offset * steps + span / 2) / span);
}

void RedrawBars(HWND hwnd) {
    if (!IsShown(hwnd, SB_VERT) && !IsShown(hwnd, SB_HORZ)) return;
    HDC dc = GetWindowDC(hwnd);
    if (dc == nullptr) return;
    internal::ScrollBarsPart().Paint(hwnd, dc);
    ReleaseDC(hwnd, dc);
}

void InvalidateBars(HWND hwnd) {
    if (IsShown(hwnd, SB_VERT) || IsShown(hwnd, SB_HORZ)) internal::InvalidateNonClient(hwnd);
}

void SetStyleBits(HWND hwnd, DWORD bits, bool shown) {
    const auto style = static_cast<DWORD>(GetWindowLongA(hwnd, GWL_STYLE));
    const DWORD wanted = shown ? (style | bits) : (style & ~bits);
    if (wanted == style) return;
    // The style must be written before SetWindowPos, since the frame calculation reads these bits
    // to decide how much room the bars take.
    SetWindowLongA(hwnd, GWL_STYLE, static_cast<LONG>(wanted));
    // The frame changes: the client area shrinks or grows and the window hears WM_SIZE.
    SetWindowPos(hwnd, nullptr, 0, 0, 0, 0,
                 SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void SetShown(HWND hwnd, int which, bool shown) {
    SetStyleBits(hwnd, which == SB_VERT ? WS_VSCROLL : WS_HSCROLL, shown);
}

}  // namespace win::scrollbar
