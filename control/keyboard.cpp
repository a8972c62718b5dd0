// CCorvaneBase: navigation keys, Shift selection from the anchor, hex-digit entry that
// overwrites one nibble per digit, Tab between dialog controls, and the EN_CHANGE
// notification to the parent.
#include <algorithm>
#include <cstdint>
#include <limits>

#include "control/CorvaneBase.h"

namespace {

bool ShiftDown() { return ::GetKeyState(VK_SHIFT) < 0; }

// A byte distance as the signed 32-bit delta MoveCaretBy takes; distances beyond its range
// (only with rows of more than 2^31 bytes) stop at its limits instead of wrapping.
std::int32_t ToDelta(std::int64_t distance) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(
        distance, std::numeric_limits<std::int32_t>::min(),
        std::numeric_limits<std::int32_t>::max()));
}

}  // namespace

void CCorvaneBase::OnKeyDown(UINT virtualKey, UINT /*repeatCount*/, UINT /*flags*/) {
    // The anchor is fixed first, on every key-down, so Shift pressed alone already holds
    // the place a following Shift+arrow extends from.
    const bool shift = ShiftDown();
    if (shift && selectionAnchor == NO_ADDRESS) {
        selectionAnchor = caretAddress;
    }

    const auto row = static_cast<std::int64_t>(bytesPerRow);
    // A page is one visible row less than the rows on screen; with no row on screen at all
    // there is nothing to page through and the page keys stay where they are.
    const std::int64_t pageRows = visibleRows > 0 ? static_cast<std::int64_t>(visibleRows) - 1 : 0;

    switch (virtualKey) {
    case VK_LEFT:
        if (caretOnHighNibble) {
            MoveCaretBy(-1, false);
        } else {
            MoveCaretBy(0, true);
        }
        break;
    case VK_RIGHT:
        if (caretOnHighNibble) {
            MoveCaretBy(0, false);
        } else {
            MoveCaretBy(1, true);
        }
        break;
    case VK_UP:
        MoveCaretBy(ToDelta(-row), caretOnHighNibble);
        break;
    case VK_DOWN:
        MoveCaretBy(ToDelta(row), caretOnHighNibble);
        break;
    case VK_PRIOR:
        MoveCaretBy(ToDelta(-pageRows * row), caretOnHighNibble);
        break;
    case VK_NEXT:
        MoveCaretBy(ToDelta(pageRows * row), caretOnHighNibble);
        break;
    // The first and the last byte, in a buffer of any size (a fixed distance would stop short
    // of the ends of a large one).
    case VK_HOME:
        MoveCaretToByte(0, true);
        break;
    case VK_END:
        MoveCaretToByte(dataLength - 1, false);
        break;
    case VK_TAB: {
        CWnd* parent = CWnd::FromHandle(::GetParent(GetSafeHwnd()));
        if (parent == nullptr) break;
        HWND next = ::GetNextDlgTabItem(parent->GetSafeHwnd(), GetSafeHwnd(), shift ? TRUE : FALSE);
        CWnd* target = CWnd::FromHandle(next);
        if (target != nullptr) target->SetFocus();
        break;
    }
    default:
        break;
    }
}

void CCorvaneBase::MoveCaretBy(std::int32_t delta, bool highNibble) {
    const std::uint32_t p = caretAddress;
    std::uint32_t target = p;
    if (delta > 0) {
        // 64-bit: a move past the top of the 32-bit range stops at the last byte instead of
        // wrapping round to the start of the buffer.
        const std::uint64_t ahead = std::uint64_t{p} + static_cast<std::uint64_t>(delta);
        if (ahead >= dataLength) {
            target = dataLength - 1;
            highNibble = false;
        } else {
            target = static_cast<std::uint32_t>(ahead);
        }
    } else if (delta < 0) {
        const std::uint32_t back = 0u - static_cast<std::uint32_t>(delta);
        if (back > p) {
            target = 0;
            highNibble = true;
        } else {
            target = p - back;
        }
    }
    MoveCaretToByte(target, highNibble);
}

void CCorvaneBase::MoveCaretToByte(std::uint32_t target, bool highNibble) {
    const bool shift = ShiftDown();
    if (data == nullptr) {
        return;
    }
    if (!shift) {
        selectionAnchor = NO_ADDRESS;
        selectionBegin = NO_ADDRESS;
        selectionEnd = NO_ADDRESS;
    }
    // An empty buffer has no byte to move to: its "last byte" would be address 0 - 1.
    if (dataLength == 0) {
        return;
    }

    if (shift && selectionAnchor != NO_ADDRESS) {
        selectionBegin = std::min(selectionAnchor, target);
        selectionEnd = std::max(selectionAnchor, target);
    }

    ScrollIntoView(target, target, true);
    PlaceCaret(target, highNibble);
}

LRESULT CCorvaneBase::OnChar(WPARAM wParam, LPARAM /*lParam*/) {
    if (wParam == VK_BACK) {
        return 1;
    }
    return EnterHexDigit(static_cast<std::uint16_t>(wParam & 0xFFFF)) ? 0 : 1;
}

bool CCorvaneBase::EnterHexDigit(std::uint16_t character) {
    if (character > 255 || data == nullptr || readOnly || caretAddress >= dataLength) {
        return false;
    }
    // Only the ASCII digits and letters a-f in either case; the run-time library's tolower
    // in its default locale changes nothing else that could pass.
    std::uint8_t value = 0;
    if (character >= '0' && character <= '9') {
        value = static_cast<std::uint8_t>(character - '0');
    } else if (character >= 'a' && character <= 'f') {
        value = static_cast<std::uint8_t>(character - 'a' + 10);
    } else if (character >= 'A' && character <= 'F') {
        value = static_cast<std::uint8_t>(character - 'A' + 10);
    } else {
        return false;
    }

    KeepForUndo(corvane::EditKind::Typing, caretAddress, 1);
    std::uint8_t& byte = data[caretAddress];
    // The caret moves by the typing itself: the run of digits goes on.
    typingDigit = true;
    if (caretOnHighNibble) {
        byte = static_cast<std::uint8_t>((byte & 0x0F) | (value << 4));
        MoveCaretBy(0, false);
    } else {
        byte = static_cast<std::uint8_t>((byte & 0xF0) | value);
        MoveCaretBy(1, true);
    }
    typingDigit = false;
    history.SetPlaceAfter(CurrentPlace());
    InvalidateAll();
    SendNotification(EN_CHANGE);
    return true;
}

void CCorvaneBase::SendNotification(std::uint16_t code) {
    CWnd* parent = CWnd::FromHandle(::GetParent(GetSafeHwnd()));
    if (parent == nullptr) {
        return;
    }
    const auto id = static_cast<WORD>(::GetDlgCtrlID(GetSafeHwnd()) & 0xFFFF);
    ::SendMessageA(parent->GetSafeHwnd(), WM_COMMAND, MAKEWPARAM(id, code),
                   reinterpret_cast<LPARAM>(GetSafeHwnd()));
}
