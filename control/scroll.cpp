// CCorvaneBase: vertical scrolling by rows, horizontal by pixels, the scroll-bar and wheel
// messages, and scrolling an address range into view.
#include <algorithm>
#include <limits>
#include <utility>

#include "control/CorvaneBase.h"

namespace {

// Unsigned position moved by a signed delta: upwards without wrapping past the 32-bit range,
// downwards as a signed 32-bit value that stops at 0.
std::uint32_t MovedPosition(std::uint32_t position, std::int32_t delta) {
    if (delta > 0) {
        const std::uint64_t sum = static_cast<std::uint64_t>(position) + static_cast<std::uint64_t>(delta);
        return static_cast<std::uint32_t>(
            std::min<std::uint64_t>(sum, std::numeric_limits<std::uint32_t>::max()));
    }
    const auto moved = static_cast<std::int32_t>(position + static_cast<std::uint32_t>(delta));
    return moved < 0 ? 0u : static_cast<std::uint32_t>(moved);
}

}  // namespace

void CCorvaneBase::SetTopRow(std::uint32_t row, bool redraw) {
    if (!IsMultiLine()) {
        return;
    }
    if (row > maxTopRow) {
        row = maxTopRow;
    }
    SetScrollPos(SB_VERT, static_cast<int>(row), TRUE);
    const bool changed = row != topRow;
    topRow = row;
    if (changed && redraw) {
        InvalidateAll();
    }
    PlaceCaret(caretAddress, caretOnHighNibble);
}

void CCorvaneBase::SetScrollX(std::uint32_t x, bool redraw) {
    if (x > maxScrollX) {
        x = maxScrollX;
    }
    if (WindowExists()) {
        SetScrollPos(SB_HORZ, static_cast<int>(x), TRUE);
    }
    if (x != scrollX && redraw) {
        scrollX = x;
        if (WindowExists()) {
            InvalidateAll();
            PlaceCaret(caretAddress, caretOnHighNibble);
        }
    } else {
        scrollX = x;
    }
}

void CCorvaneBase::ScrollRows(std::int32_t delta, bool redraw) {
    SetTopRow(MovedPosition(topRow, delta), redraw);
}

void CCorvaneBase::ScrollPixelsX(std::int32_t delta, bool redraw) {
    SetScrollX(MovedPosition(scrollX, delta), redraw);
}

void CCorvaneBase::OnVScroll(UINT code, UINT /*position*/, CScrollBar* /*bar*/) {
    if (data == nullptr) {
        return;
    }
    switch (code) {
        case SB_LINEUP:
            ScrollRows(-1, true);
            break;
        case SB_LINEDOWN:
            ScrollRows(1, true);
            break;
        case SB_PAGEUP:
            ScrollRows(-static_cast<std::int32_t>(fullRows), true);
            break;
        case SB_PAGEDOWN:
            ScrollRows(static_cast<std::int32_t>(fullRows), true);
            break;
        case SB_THUMBTRACK: {
            // The message carries only 16 bits; the bar's track position has all 32.
            SCROLLINFO info = {};
            info.cbSize = sizeof(info);
            info.fMask = SIF_TRACKPOS;
            if (::GetScrollInfo(GetSafeHwnd(), SB_VERT, &info)) {
                SetTopRow(static_cast<std::uint32_t>(info.nTrackPos), true);
            }
            break;
        }
        default:
            break;
    }
}

void CCorvaneBase::OnHScroll(UINT code, UINT position, CScrollBar* /*bar*/) {
    if (data == nullptr) {
        return;
    }
    const auto textWidth = static_cast<std::int32_t>(textRect.right - textRect.left);
    switch (code) {
        case SB_LINELEFT:
            ScrollPixelsX(-static_cast<std::int32_t>(charWidth), true);
            break;
        case SB_LINERIGHT:
            ScrollPixelsX(static_cast<std::int32_t>(charWidth), true);
            break;
        case SB_PAGELEFT:
            ScrollPixelsX(-textWidth, true);
            break;
        case SB_PAGERIGHT:
            ScrollPixelsX(textWidth, true);
            break;
        case SB_THUMBTRACK:
            SetScrollX(position, true);
            break;
        default:
            break;
    }
}

BOOL CCorvaneBase::OnMouseWheel(UINT /*flags*/, short delta, CPoint /*point*/) {
    // Truncating: less than one notch scrolls nothing, and no remainder is kept.
    ScrollRows(delta / -WHEEL_DELTA, true);
    return TRUE;
}

void CCorvaneBase::ScrollIntoView(std::uint32_t begin, std::uint32_t end, bool redraw) {
    // Before the first layout pass there are no rows to scroll to.
    if (bytesPerRow == 0) {
        return;
    }
    // A range stored with its ends reversed is scrolled to like the ordered one.
    if (begin > end) {
        std::swap(begin, end);
    }

    // Vertical: only the full rows count as visible. 64-bit, so that the end of the full
    // rows of a buffer reaching up to 4 GiB does not wrap round to address 0.
    const std::uint64_t firstVisible = std::uint64_t{topRow} * bytesPerRow;
    const std::uint64_t pageBytes = std::uint64_t{fullRows} * bytesPerRow;
    const std::uint64_t endVisible = firstVisible + pageBytes;
    const std::uint32_t rowOfBegin = begin / bytesPerRow;
    // The top row that makes end's row the last full row (used only where end lies a page
    // or more into the data, so the difference is never negative there).
    const std::uint64_t pastEndRow = std::uint64_t{end} + bytesPerRow;
    const auto rowEndingAtBottom = static_cast<std::uint32_t>(
        pastEndRow > pageBytes ? (pastEndRow - pageBytes) / bytesPerRow : 0);
    if (begin <= firstVisible && end >= endVisible) {
        // the range covers every full row
    } else if (end - begin > pageBytes) {
        SetTopRow(begin > firstVisible ? rowOfBegin : rowEndingAtBottom, false);
    } else if (begin < firstVisible) {
        SetTopRow(rowOfBegin, false);
    } else if (end >= endVisible) {
        SetTopRow(rowEndingAtBottom, false);
    }

    // Horizontal: only the columns of the two ends matter, in client coordinates. 64-bit:
    // in a single-line row of a very large buffer a column can lie beyond the 32-bit range.
    const std::int64_t hexLeft = std::int64_t{textRect.left} + hexColumnX - std::int64_t{scrollX};
    const std::int64_t cell = charWidth;
    std::int64_t xBegin = hexLeft + 3 * cell * (begin % bytesPerRow);
    std::int64_t xEnd = hexLeft + cell * (3 * std::int64_t{end % bytesPerRow} + 2);
    if (xBegin > xEnd) {
        std::swap(xBegin, xEnd);
    }
    const std::int64_t textWidth = textRect.right - textRect.left;
    // SetScrollX clamps to maxScrollX; a target beyond 32 bits only has to stay beyond it.
    const auto scrollTo = [this](std::int64_t x) {
        SetScrollX(static_cast<std::uint32_t>(
                       std::clamp<std::int64_t>(x, 0, std::numeric_limits<std::uint32_t>::max())),
                   false);
    };
    if (xBegin > textRect.left) {
        if (xEnd >= textRect.right) {
            scrollTo(std::int64_t{scrollX} + xEnd - textWidth);
        }
    } else if (xEnd < textRect.right && xBegin < textRect.left) {
        scrollTo(std::int64_t{scrollX} + xBegin - textRect.left);
    }

    if (redraw) {
        InvalidateAll();
    }
}
