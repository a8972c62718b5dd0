// CCorvaneBase: selection with the left mouse button, the drag threshold, autoscroll while a
// drag is held above or below the text area, and the double-click selection.
#include <algorithm>

#include "control/CorvaneBase.h"

namespace {

// Speed level by distance beyond the text area's edge: one level per 5 pixels, at most 6.
std::int16_t AutoScrollDelay(std::int32_t distance) {
    const std::int32_t level =
        std::min((distance + 1) / CCorvaneBase::AUTOSCROLL_PIXELS_PER_LEVEL,
                 CCorvaneBase::AUTOSCROLL_MAX_LEVEL);
    return static_cast<std::int16_t>(CCorvaneBase::AUTOSCROLL_SLOWEST_DELAY - level);
}

}  // namespace

std::uint32_t CCorvaneBase::PlaceCaretAtPoint(POINT point) {
    std::uint32_t address = 0;
    bool highNibble = true;
    PointToAddress(point, address, highNibble);
    PlaceCaret(address, highNibble);
    return address;
}

void CCorvaneBase::SelectFromAnchorTo(std::uint32_t address) {
    selectionBegin = std::min(selectionAnchor, address);
    selectionEnd = std::max(selectionAnchor, address);
}

void CCorvaneBase::OnLButtonDown(UINT /*flags*/, CPoint point) {
    SetFocus();
    // An empty buffer has no byte to select either: its caret's "address" would be 0 - 1.
    if (data == nullptr || dataLength == 0) {
        return;
    }
    history.EndTyping();  // also a click on the nibble the caret stands on
    const std::uint32_t address = PlaceCaretAtPoint(point);

    // A rectangle of exactly the system's drag size around the press point; an odd size
    // puts the extra pixel on the right or bottom.
    const int cx = ::GetSystemMetrics(SM_CXDRAG);
    const int cy = ::GetSystemMetrics(SM_CYDRAG);
    dragStartRect.left = point.x - cx / 2;
    dragStartRect.top = point.y - cy / 2;
    dragStartRect.right = point.x + cx / 2 + cx % 2;
    dragStartRect.bottom = point.y + cy / 2 + cy % 2;

    selectionBegin = NO_ADDRESS;
    selectionAnchor = address;
    SetCapture();
}

void CCorvaneBase::OnMouseMove(UINT flags, CPoint point) {
    if (data == nullptr || dataLength == 0 || (flags & MK_LBUTTON) == 0 || selectionAnchor == NO_ADDRESS) {
        return;
    }
    if (::PtInRect(&dragStartRect, point)) {
        return;
    }
    dragStartRect = RECT{-1, -1, -1, -1};

    if (::PtInRect(&textRect, point)) {
        StopAutoScroll();
    } else if (IsMultiLine()) {
        if (point.y < textRect.top) {
            StartAutoScroll(point, -1, AutoScrollDelay(textRect.top - point.y));
        } else if (point.y > textRect.bottom) {
            StartAutoScroll(point, 1, AutoScrollDelay(point.y - textRect.bottom));
        }
        // Left or right of the text area a running autoscroll keeps its speed and follows
        // the new point.
        lastMousePoint = point;
    } else {
        StopAutoScroll();
    }

    SelectFromAnchorTo(PlaceCaretAtPoint(point));
    InvalidateAll();
}

void CCorvaneBase::OnLButtonUp(UINT /*flags*/, CPoint /*point*/) {
    if (::GetCapture() == GetSafeHwnd()) {
        ::ReleaseCapture();
    }
    StopAutoScroll();
    InvalidateAll();
}

void CCorvaneBase::OnLButtonDblClk(UINT /*flags*/, CPoint point) {
    SetFocus();
    if (data == nullptr || dataLength == 0) {
        return;
    }
    const std::uint32_t address = PlaceCaretAtPoint(point);
    if (highlightBegin <= address && address <= highlightEnd) {
        selectionBegin = highlightBegin;
        selectionEnd = highlightEnd;
    } else {
        selectionBegin = address;
        selectionEnd = address;
    }
    InvalidateAll();
}

void CCorvaneBase::StartAutoScroll(POINT point, std::int32_t step, std::int16_t delay) {
    if (data == nullptr || dataLength == 0) {
        return;
    }
    lastMousePoint = point;
    autoScrollStep = step;
    autoScrollDelay = delay;
    if (!autoScrollActive && IsMultiLine()) {
        autoScrollActive = true;
        autoScrollCountdown = delay;
        SetTimer(AUTOSCROLL_TIMER_ID, AUTOSCROLL_PERIOD_MS, nullptr);
    }
}

void CCorvaneBase::StopAutoScroll() {
    if (autoScrollActive) {
        autoScrollActive = false;
        KillTimer(AUTOSCROLL_TIMER_ID);
    }
}

void CCorvaneBase::OnTimer(UINT_PTR timerId) {
    if (data == nullptr || dataLength < 1 || !autoScrollActive || timerId != AUTOSCROLL_TIMER_ID) {
        return;
    }
    // The speed is set by skipping ticks of the one fixed-period timer.
    if (autoScrollCountdown != 0) {
        --autoScrollCountdown;
        return;
    }
    autoScrollCountdown = autoScrollDelay;
    ScrollRows(autoScrollStep, false);

    SelectFromAnchorTo(PlaceCaretAtPoint(lastMousePoint));
    InvalidateAll();
}
