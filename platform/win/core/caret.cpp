// The caret: one per desktop, owned by a window, shown by inverting the owner's pixels in the
// picture handed to the host, and blinking on the host clock.
#include <algorithm>

#include "platform/win/input.h"
#include "platform/win/internal/state.h"
#include "platform/win/internal/surface.h"
#include "platform/win/metrics.h"

namespace win::internal {
namespace {

// Keeps the desktop's one caret and works out from its state when it blinks and which pixels of
// the owner are to be inverted. CreateCaret leaves it hidden, so ShowCaret has to follow before it
// can appear, and each further HideCaret needs its own ShowCaret. UpdateCaretBlink brings the
// phase up to the clock, NextCaretBlink tells when the next change is due, and CaretOnSurface
// reads the phase without advancing it. Creating, showing or moving the caret restarts the blink
// in its lit phase, so a moving caret stays visible.
void RestartBlink(Caret& c) {
    c.blinkOn = true;
    c.nextBlink = State().host->NowMs() + GetCaretBlinkTime();
}

}  // namespace

void UpdateCaretBlink() {
    DesktopState& s = State();
    Caret& c = s.caret;
    if (c.owner == nullptr || c.hideCount > 0) {
        return;
    }
    const std::uint64_t now = s.host->NowMs();
    if (now < c.nextBlink) {
        return;
    }
    const std::uint64_t period = GetCaretBlinkTime();
    // Catches up on several missed periods at once. With nextBlink 1000, now 2100 and a period of
    // 530, 1100 / 530 + 1 gives 3 flips: an odd number, so the phase changes, and nextBlink
    // becomes 2590, again later than now.
    const std::uint64_t flips = (now - c.nextBlink) / period + 1;
    if (flips % 2 == 1) {
        c.blinkOn = !c.blinkOn;
    }
    c.nextBlink += flips * period;
}

std::optional<std::uint64_t> NextCaretBlink() {
    const Caret& c = State().caret;
    if (c.owner == nullptr || c.hideCount > 0) {
        return std::nullopt;
    }
    return c.nextBlink;
}

void CaretOwnerGone(HWND hwnd) {
    Caret& c = State().caret;
    if (c.owner == hwnd) {
        c.owner = nullptr;
    }
}

bool CaretOnSurface(host::SurfaceId, RECT& rect) {
    const Caret& c = State().caret;
    if (c.owner == nullptr || c.hideCount > 0 || !c.blinkOn) {
        return false;
    }
    DrawTarget target;
    if (!GetDrawTarget(c.owner, true, target)) {
        return false;
    }
    RECT r{target.origin.x + c.pos.x, target.origin.y + c.pos.y, target.origin.x + c.pos.x + c.width,
           target.origin.y + c.pos.y + c.height};
    // An empty intersection means the caret lies wholly outside the owner's visible part, so there
    // is nothing to invert.
    if (IntersectRect(&rect, &r, &target.visible) == FALSE) {
        return false;
    }
    return true;
}

}  // namespace win::internal

using namespace win::internal;

BOOL CreateCaret(HWND hwnd, HBITMAP, int width, int height) {
    DesktopState& s = State();
    if (Find(hwnd) == nullptr) {
        return FALSE;
    }
    Caret& c = s.caret;
    // The reset below clears the whole struct, so these two are carried across it.
    const RECT shownRect = c.shownRect;  // what the host shows until the next presentation
    const host::SurfaceId shownSurface = c.shownSurface;
    c = Caret{};
    c.shownRect = shownRect;
    c.shownSurface = shownSurface;
    c.owner = hwnd;
    c.width = width > 0 ? width : GetSystemMetrics(SM_CXBORDER);
    c.height = height > 0 ? height : GetSystemMetrics(SM_CYBORDER);
    c.hideCount = 1;
    RestartBlink(c);
    return TRUE;
}

BOOL DestroyCaret() {
    Caret& c = State().caret;
    if (c.owner == nullptr) {
        return FALSE;
    }
    c.owner = nullptr;
    return TRUE;
}

BOOL SetCaretPos(int x, int y) {
    Caret& c = State().caret;
    if (c.owner == nullptr) {
        return FALSE;
    }
    // Setting the same position again leaves the blink alone; restarting it each time would keep
    // the caret from ever going dark.
    if (c.pos.x != x || c.pos.y != y) {
        c.pos = POINT{x, y};
        RestartBlink(c);
    }
    return TRUE;
}

BOOL GetCaretPos(LPPOINT point) {
    const Caret& c = State().caret;
    if (point == nullptr) {
        return FALSE;
    }
    *point = c.owner != nullptr ? c.pos : POINT{0, 0};
    return c.owner != nullptr ? TRUE : FALSE;
}

BOOL ShowCaret(HWND hwnd) {
    Caret& c = State().caret;
    if (c.owner == nullptr || (hwnd != nullptr && hwnd != c.owner) || c.hideCount == 0) {
        return FALSE;
    }
    // Only the call that brings the count to zero shows the caret: after two HideCaret calls on a
    // shown caret, the second ShowCaret does.
    if (--c.hideCount == 0) {
        RestartBlink(c);
    }
    return TRUE;
}

BOOL HideCaret(HWND hwnd) {
    Caret& c = State().caret;
    if (c.owner == nullptr || (hwnd != nullptr && hwnd != c.owner)) {
        return FALSE;
    }
    ++c.hideCount;
    return TRUE;
}

UINT GetCaretBlinkTime() { return 530; }
