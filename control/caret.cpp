// CCorvaneBase: the caret over one hex digit, the system caret it shows, the focus handlers
// and the hit test from a client point to an address and nibble.
#include <algorithm>

#include "control/CorvaneBase.h"

void CCorvaneBase::PlaceCaret(std::uint32_t address, bool highNibble) {
    // A caret moved by anything but a typed digit ends the digits' run of changes.
    if (!typingDigit && (address != caretAddress || highNibble != caretOnHighNibble)) {
        history.EndTyping();
    }
    caretAddress = address;
    caretOnHighNibble = highNibble;
    if (data == nullptr || dataLength == 0) {
        return;
    }
    // Without a window there is neither a layout nor a focus: the position is only recorded.
    if (!WindowExists()) {
        return;
    }
    EnsureLayout();
    if (bytesPerRow == 0) {
        return;
    }

    const std::uint32_t firstVisible = topRow * bytesPerRow;
    // 64-bit, so that the visible rows of a buffer ending near 4 GiB do not wrap to address 0.
    const std::uint64_t pastVisible =
        (std::uint64_t{topRow} + visibleRows) * std::uint64_t{bytesPerRow};
    if (address < firstVisible || address >= pastVisible || ::GetFocus() != GetSafeHwnd()) {
        RemoveCaret();
        return;
    }

    const std::uint32_t offset = address - firstVisible;
    const std::uint32_t row = offset / bytesPerRow;
    const std::uint32_t column = offset % bytesPerRow;
    const std::uint32_t rowHeight = row == visibleRows - 1 ? lastRowHeight : lineHeight;

    // The digit's client x in 64 bits: in a single-line row of a very large buffer it can lie
    // far beyond the 32-bit range, which only means that it is scrolled out of view.
    const std::int64_t digitX =
        std::int64_t{textRect.left} + hexColumnX - std::int64_t{scrollX} +
        std::int64_t{charWidth} * (3 * std::int64_t{column} + (highNibble ? 0 : 1));
    const auto y = static_cast<std::int32_t>(static_cast<std::uint32_t>(textRect.top) +
                                             row * lineHeight + 1u);
    auto width = static_cast<std::int32_t>(charWidth);
    const std::int32_t leftLimit = textRect.left - 2;
    const std::int32_t rightLimit = textRect.right + 2;

    if (digitX + width <= leftLimit || digitX > textRect.right) {
        RemoveCaret();  // the digit is scrolled out of the text area
        return;
    }
    auto x = static_cast<std::int32_t>(digitX);
    if (x < leftLimit) {
        width = x + width - leftLimit;
        x = leftLimit;
    }
    if (x + width > rightLimit) {
        width = rightLimit - x;
    }

    EnsureCaret(static_cast<std::int32_t>(rowHeight) - 1, width);
    ::SetCaretPos(x, y);
    ::ShowCaret(GetSafeHwnd());
}

void CCorvaneBase::EnsureCaret(std::int32_t height, std::int32_t width) {
    if (caretCreated && height == caretHeight && width == caretWidth) {
        return;
    }
    caretWidth = width;
    caretCreated = true;
    caretHeight = height;
    ::CreateCaret(GetSafeHwnd(), nullptr, width, height);
}

void CCorvaneBase::RemoveCaret() {
    // Only a caret this control created is destroyed: the system caret may belong to the
    // focused window, and an unfocused control must not take it away.
    const bool hadCaret = caretCreated;
    caretCreated = false;
    if (hadCaret) {
        ::DestroyCaret();
    }
}

void CCorvaneBase::OnSetFocus(CWnd* /*oldWnd*/) {
    if (data != nullptr) {
        PlaceCaret(caretAddress, caretOnHighNibble);
        InvalidateAll();
    }
}

void CCorvaneBase::OnKillFocus(CWnd* /*newWnd*/) {
    RemoveCaret();
    Default();
    InvalidateAll();
}

void CCorvaneBase::PointToAddress(POINT point, std::uint32_t& address, bool& highNibble) const {
    // Half a character added: the division below then picks the nearest character boundary.
    // 64-bit until clamped to the hex column, so that no point and no offset can overflow.
    std::int64_t x = std::int64_t{point.x} - textRect.left + std::int64_t{scrollX} + charWidth / 2;
    std::int32_t y = point.y - textRect.top;

    const auto rowsBottom = static_cast<std::int32_t>(lineHeight * visibleRows);
    if (y < 0) {
        y = 0;
    } else if (y > rowsBottom) {
        y = rowsBottom;
    }
    // The gap behind the hex column is not part of it: clamp to the end of the last digit.
    const std::int32_t hexEnd = hexColumnX + hexColumnWidth - COLUMN_GAP;
    if (x < hexColumnX) {
        x = hexColumnX;
    } else if (x > hexEnd) {
        x = hexEnd;
    }

    const std::uint32_t row = lineHeight != 0 ? static_cast<std::uint32_t>(y) / lineHeight : 0;
    const std::uint32_t character =
        charWidth != 0 ? static_cast<std::uint32_t>(x - hexColumnX) / charWidth : 0;

    highNibble = character % 3 == 0;
    std::uint64_t column = character / 3;
    // In the character column a point hits the byte whose character cell it lies in (the
    // last byte of the row beyond the column's right edge), high nibble first.
    const std::int64_t contentX = std::int64_t{point.x} - textRect.left + std::int64_t{scrollX};
    if (showAscii && charWidth != 0 && bytesPerRow != 0 && contentX >= asciiColumnX) {
        column = std::min<std::uint64_t>(static_cast<std::uint64_t>(contentX - asciiColumnX) / charWidth,
                                         bytesPerRow - 1);
        highNibble = true;
    }
    // 64-bit: the row below the last visible one of a very long row must not wrap back into
    // the data.
    const std::uint64_t hit = (std::uint64_t{topRow} + row) * std::uint64_t{bytesPerRow} + column;
    if (hit >= dataLength) {
        address = dataLength - 1;
        highNibble = false;
    } else {
        address = static_cast<std::uint32_t>(hit);
    }
}
