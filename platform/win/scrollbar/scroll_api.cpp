// The scroll-bar calls of scrollbar.h for the two window scroll bars (SB_HORZ, SB_VERT).
#include <algorithm>
#include <cstdint>

#include "platform/win/scrollbar.h"
#include "platform/win/scrollbar/scroll_state.h"
#include "platform/win/window.h"

using namespace win::scrollbar;

namespace {

void ClampPosition(Bar& bar) {
    bar.pos = std::clamp(bar.pos, bar.minPos, LastPosition(bar));
    if (!bar.tracking) bar.trackPos = bar.pos;
}

bool Needed(const Bar& bar) {
    const std::int64_t range = static_cast<std::int64_t>(bar.maxPos) - bar.minPos + 1;
    return bar.maxPos > bar.minPos && (bar.page == 0 || static_cast<std::int64_t>(bar.page) < range);
}

// After the range or page changed: a bar with nothing to scroll is hidden, or, when the
// caller asked for SIF_DISABLENOSCROLL, shown disabled; a bar with something to scroll is
// shown and usable.
void UpdateVisibility(HWND hwnd, int which, Bar& bar, bool disableNoScroll) {
    if (Needed(bar)) {
        bar.noScrollDisabled = false;
        SetShown(hwnd, which, true);
    } else if (disableNoScroll) {
        bar.noScrollDisabled = true;
        SetShown(hwnd, which, true);
    } else {
        bar.noScrollDisabled = false;
        SetShown(hwnd, which, false);
    }
}

// Whether a bar in state `a` looks as one in state `b`: a bar whose look did not change is not
// painted again (a program sets its bars after every change of its layout, mostly to the
// values they have).
bool LooksTheSame(const Bar& a, const Bar& b) {
    return a.minPos == b.minPos && a.maxPos == b.maxPos && a.page == b.page && a.pos == b.pos &&
           a.trackPos == b.trackPos && a.tracking == b.tracking && a.disabledArrows == b.disabledArrows &&
           a.noScrollDisabled == b.noScrollDisabled;
}

}  // namespace

int SetScrollInfo(HWND hwnd, int which, LPCSCROLLINFO info, BOOL redraw) {
    Bar* bar = BarOf(hwnd, which);
    if (bar == nullptr || info == nullptr) return 0;
    const Bar before = *bar;
    const bool shownBefore = IsShown(hwnd, which);
    if (info->fMask & SIF_RANGE) {
        bar->minPos = info->nMin;
        bar->maxPos = std::max(info->nMin, info->nMax);
    }
    if (info->fMask & (SIF_RANGE | SIF_PAGE)) {
        const std::int64_t range = static_cast<std::int64_t>(bar->maxPos) - bar->minPos + 1;
        if (info->fMask & SIF_PAGE)
            bar->page = static_cast<UINT>(std::min<std::int64_t>(info->nPage, range));
        else
            bar->page = static_cast<UINT>(std::min<std::int64_t>(bar->page, range));
    }
    if (info->fMask & SIF_POS) bar->pos = info->nPos;
    ClampPosition(*bar);
    const int pos = bar->pos;
    if (info->fMask & (SIF_RANGE | SIF_PAGE))
        UpdateVisibility(hwnd, which, *bar, (info->fMask & SIF_DISABLENOSCROLL) != 0);
    if (redraw && (IsShown(hwnd, which) != shownBefore || !LooksTheSame(before, *bar))) InvalidateBars(hwnd);
    return pos;
}

BOOL GetScrollInfo(HWND hwnd, int which, LPSCROLLINFO info) {
    const Bar* bar = BarOf(hwnd, which);
    if (bar == nullptr || info == nullptr || (info->fMask & SIF_ALL) == 0) return FALSE;
    if (info->fMask & SIF_RANGE) {
        info->nMin = bar->minPos;
        info->nMax = bar->maxPos;
    }
    if (info->fMask & SIF_PAGE) info->nPage = bar->page;
    if (info->fMask & SIF_POS) info->nPos = bar->pos;
    if (info->fMask & SIF_TRACKPOS) info->nTrackPos = bar->tracking ? bar->trackPos : bar->pos;
    return TRUE;
}

int SetScrollPos(HWND hwnd, int which, int pos, BOOL redraw) {
    Bar* bar = BarOf(hwnd, which);
    if (bar == nullptr) return 0;
    const int previous = bar->pos;
    const Bar before = *bar;
    bar->pos = pos;
    ClampPosition(*bar);
    if (redraw && !LooksTheSame(before, *bar)) InvalidateBars(hwnd);
    return previous;
}

int GetScrollPos(HWND hwnd, int which) {
    const Bar* bar = BarOf(hwnd, which);
    return bar ? bar->pos : 0;
}

BOOL SetScrollRange(HWND hwnd, int which, int minPos, int maxPos, BOOL redraw) {
    Bar* bar = BarOf(hwnd, which);
    if (bar == nullptr) return FALSE;
    SCROLLINFO info{sizeof(SCROLLINFO), SIF_RANGE, minPos, maxPos, 0, 0, 0};
    SetScrollInfo(hwnd, which, &info, redraw);
    return TRUE;
}

BOOL GetScrollRange(HWND hwnd, int which, int* minPos, int* maxPos) {
    const Bar* bar = BarOf(hwnd, which);
    if (bar == nullptr || minPos == nullptr || maxPos == nullptr) return FALSE;
    *minPos = bar->minPos;
    *maxPos = bar->maxPos;
    return TRUE;
}

BOOL ShowScrollBar(HWND hwnd, int which, BOOL show) {
    if (!IsWindow(hwnd) || (which != SB_HORZ && which != SB_VERT && which != SB_BOTH)) return FALSE;
    // Both style bits change before the frame is computed again, so SB_BOTH is one change.
    DWORD bits = 0;
    if (which == SB_HORZ || which == SB_BOTH) bits |= WS_HSCROLL;
    if (which == SB_VERT || which == SB_BOTH) bits |= WS_VSCROLL;
    SetStyleBits(hwnd, bits, show != FALSE);
    return TRUE;
}

BOOL EnableScrollBar(HWND hwnd, UINT which, UINT arrows) {
    if (arrows > ESB_DISABLE_BOTH) return FALSE;
    bool changed = false;
    for (int bar : {SB_HORZ, SB_VERT}) {
        if (!(static_cast<int>(which) == bar || which == static_cast<UINT>(SB_BOTH))) continue;
        Bar* b = BarOf(hwnd, bar);
        if (b == nullptr) return FALSE;
        if (b->disabledArrows != arrows) changed = true;
        b->disabledArrows = arrows;
        // Enabling both arrows also ends the disabled look that SIF_DISABLENOSCROLL gave.
        if (arrows == ESB_ENABLE_BOTH && b->noScrollDisabled) {
            b->noScrollDisabled = false;
            changed = true;
        }
    }
    if (changed) InvalidateBars(hwnd);
    return changed ? TRUE : FALSE;
}
