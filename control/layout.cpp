// CCorvaneBase: the layout pass, the scroll-bar refresh it triggers, and WM_SIZE.
//
// The layout fields written here are the only geometry of the control: painting, the caret,
// hit testing and scrolling all read them as the last pass left them.
#include <algorithm>

#include "control/CorvaneBase.h"
#include "control/hex_text.h"

namespace {

// Bytes per row that fit a text area in automatic mode: the largest n whose columns fit
// (0 when not even one byte fits; the caller turns that into 1). `unit` is the width one
// more byte adds, `lastCell` the part of it the row's last byte needs.
std::uint32_t FitBytes(std::int32_t available, std::uint32_t unit, std::uint32_t lastCell) {
    if (available < 0) {
        return 1;
    }
    if (unit == 0) {
        return 1;  // a font without width: nothing to fit against
    }
    const auto room = static_cast<std::uint32_t>(available);
    return room / unit + (room % unit >= lastCell ? 1u : 0u);
}

// A column width in pixels, held within MAX_COLUMN_WIDTH: a single-line row of a very large
// buffer would otherwise pass the signed 32-bit range, and so would every position behind it.
std::int32_t SaturatedWidth(std::uint64_t pixels) {
    return static_cast<std::int32_t>(
        std::min<std::uint64_t>(pixels, CCorvaneBase::MAX_COLUMN_WIDTH));
}

// The record RefreshScrollBars gives a scroll bar: range 0 to maximum, page and position.
SCROLLINFO BarRecord(std::uint32_t maximum, std::uint32_t page, std::uint32_t position) {
    SCROLLINFO info = {};
    info.cbSize = CCorvaneBase::SCROLL_INFO_SIZE;
    info.fMask = CCorvaneBase::SCROLL_INFO_MASK;
    info.nMin = 0;
    info.nMax = static_cast<int>(maximum);
    info.nPage = page;
    info.nPos = static_cast<int>(position);
    info.nTrackPos = 0;
    return info;
}

}  // namespace

void CCorvaneBase::RecalculateLayout(CDC* dc) {
    // Without a window there is no client area to lay out: the pass waits, with layoutDirty
    // still set, for the first WM_SIZE.
    if (!WindowExists() || dc == nullptr) {
        return;
    }
    const bool multiLine = IsMultiLine();

    // 1-2. Metrics of '0' in the control's font.
    layoutDirty = false;
    const HDC hdc = dc->GetSafeHdc();
    const HGDIOBJ previousFont = ::SelectObject(hdc, font.GetSafeHandle());
    INT zeroWidth = 0;
    if (!::GetCharWidthA(hdc, '0', '0', &zeroWidth) || zeroWidth < 0) {
        zeroWidth = 0;
    }
    SIZE zeroExtent = {0, 0};
    if (!::GetTextExtentPoint32A(hdc, "0", 1, &zeroExtent) || zeroExtent.cy < 0) {
        zeroExtent.cy = 0;
    }
    charWidth = static_cast<std::uint32_t>(zeroWidth);
    lineHeight = static_cast<std::uint32_t>(zeroExtent.cy);

    // 3. Text area.
    RECT client = {0, 0, 0, 0};
    ::GetClientRect(GetSafeHwnd(), &client);
    textRect = client;
    if (multiLine) {
        textRect.left += TEXT_INSET;
        textRect.top += TEXT_INSET;
        textRect.right -= TEXT_INSET;
        textRect.bottom -= TEXT_INSET;
        if (textRect.right < textRect.left) {
            textRect.right = textRect.left;
        }
        if (textRect.bottom < textRect.top) {
            textRect.bottom = textRect.top;
        }
    }
    const std::int32_t textWidth = textRect.right - textRect.left;

    // 4. Rows.
    const auto textHeight = static_cast<std::uint32_t>(textRect.bottom - textRect.top);
    const std::uint32_t remainder = lineHeight != 0 ? textHeight % lineHeight : 0;
    fullRows = lineHeight != 0 ? textHeight / lineHeight : 0;
    if (remainder > 0) {
        visibleRows = fullRows + 1;
        lastRowHeight = remainder;
    } else {
        visibleRows = fullRows;
        lastRowHeight = lineHeight;
    }

    // 5. Address column: the digits asked for, or as many as the last address needs, so that
    // no address shown is cut.
    addressColumnX = 0;
    addressColumnDigits =
        dataLength > 0 ? std::max(addressDigits, corvane::HexDigitCount(dataLength - 1)) : addressDigits;
    addressColumnWidth =
        showAddress ? SaturatedWidth(std::uint64_t{addressColumnDigits} * charWidth) + COLUMN_GAP : 0;

    // 6. Bytes per row.
    if (autoBytesPerRow && multiLine) {
        const std::int32_t available = textWidth - addressColumnWidth;
        if (showAscii) {
            bytesPerRow = FitBytes(available - COLUMN_GAP, 4 * charWidth, 3 * charWidth);
        } else {
            bytesPerRow = FitBytes(available, 3 * charWidth, 2 * charWidth);
        }
    } else {
        bytesPerRow = requestedBytesPerRow;
    }
    if (!multiLine) {
        bytesPerRow = dataLength;
    }
    if (bytesPerRow == 0) {
        bytesPerRow = 1;
    }

    // 7-8. Hex and character columns; the gap behind the hex column counts only when a
    // character column follows it. Widths beyond MAX_COLUMN_WIDTH are cut there: the part of
    // such a row past the cut can be neither scrolled to nor drawn, but no position overflows.
    const std::int32_t hexTextWidth =
        SaturatedWidth(std::uint64_t{charWidth} * (3 * std::uint64_t{bytesPerRow} - 1));
    hexColumnX = addressColumnX + addressColumnWidth;
    hexColumnWidth = hexTextWidth + COLUMN_GAP;
    std::int32_t totalWidth = 0;
    if (showAscii) {
        asciiColumnX = hexColumnX + hexColumnWidth;
        asciiColumnWidth = SaturatedWidth(std::uint64_t{bytesPerRow} * charWidth);
        totalWidth = asciiColumnX + asciiColumnWidth;
    } else {
        asciiColumnX = 0;
        asciiColumnWidth = 0;
        totalWidth = hexColumnX + hexTextWidth;
    }

    // 9.
    if (previousFont != nullptr) {
        ::SelectObject(hdc, previousFont);
    }

    // 10. Vertical range: the last data row can reach the last full row. Rounded up without
    // forming dataLength + bytesPerRow - 1, which would wrap for the largest buffers.
    const std::uint32_t rowsNeeded =
        dataLength / bytesPerRow + (dataLength % bytesPerRow != 0 ? 1u : 0u);
    maxTopRow = rowsNeeded > fullRows ? rowsNeeded - fullRows : 0;
    if (topRow > maxTopRow) {
        topRow = maxTopRow;
    }

    // 11. Horizontal range.
    maxScrollX = totalWidth > textWidth ? static_cast<std::uint32_t>(totalWidth - textWidth) : 0;
    if (scrollX > maxScrollX) {
        scrollX = maxScrollX;
    }

    // 12.
    ::PostMessageA(GetSafeHwnd(), WM_REFRESH_SCROLLBARS, 0, 0);
}

void CCorvaneBase::RefreshScrollBars() {
    if (!IsMultiLine()) {
        return;
    }
    const HWND hwnd = GetSafeHwnd();

    if (maxTopRow > 0) {
        ::ShowScrollBar(hwnd, SB_VERT, TRUE);
        ::EnableScrollBar(hwnd, SB_VERT, ESB_ENABLE_BOTH);
        if (topRow > maxTopRow) {
            topRow = maxTopRow;
        }
        SCROLLINFO info = BarRecord(maxTopRow + fullRows - 1, fullRows, topRow);
        SetScrollInfo(SB_VERT, &info, TRUE);
    } else {
        ::ShowScrollBar(hwnd, SB_VERT, FALSE);
    }

    if (maxScrollX > 0) {
        ::EnableScrollBar(hwnd, SB_HORZ, ESB_ENABLE_BOTH);
        ::ShowScrollBar(hwnd, SB_HORZ, TRUE);
        if (scrollX > maxScrollX) {
            scrollX = maxScrollX;
        }
        const auto textWidth = static_cast<std::uint32_t>(textRect.right - textRect.left);
        SCROLLINFO info = BarRecord(maxScrollX + textWidth - 1, textWidth, scrollX);
        SetScrollInfo(SB_HORZ, &info, TRUE);
    } else {
        ::ShowScrollBar(hwnd, SB_HORZ, FALSE);
    }
}

LRESULT CCorvaneBase::OnRefreshScrollBars(WPARAM /*wParam*/, LPARAM /*lParam*/) {
    RefreshScrollBars();
    return 0;
}

void CCorvaneBase::OnSize(UINT /*type*/, int /*cx*/, int /*cy*/) {
    Default();
    {
        CClientDC dc(this);
        RecalculateLayout(&dc);
    }
    PlaceCaret(caretAddress, caretOnHighNibble);
    RefreshScrollBars();
}

void CCorvaneBase::EnsureLayout() {
    if (layoutDirty && WindowExists()) {
        CClientDC dc(this);
        RecalculateLayout(&dc);
    }
}
