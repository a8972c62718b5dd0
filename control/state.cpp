// CCorvaneBase: construction and destruction, data binding, presentation setters, selection
// and highlight, and the small helpers every concern shares.
#include <cstring>
#include <new>

#include "control/CorvaneBase.h"

CCorvaneBase::CCorvaneBase() {
    // Fields, layout quantities and palette start at their member initializers.
    copyLabel = "Copy";
    pasteLabel = "Paste";

    // DrawHexColumn paints the selection with the highlight pair while the control has the focus;
    // a multi-line control without it gets button face and window text instead.
    sysWindowTextColor = ::GetSysColor(COLOR_WINDOWTEXT);
    sysButtonFaceColor = ::GetSysColor(COLOR_BTNFACE);
    sysHighlightTextColor = ::GetSysColor(COLOR_HIGHLIGHTTEXT);
    sysHighlightColor = ::GetSysColor(COLOR_HIGHLIGHT);

    // Painting selects this font into its device context, so construction stops with an exception
    // if it cannot be had.
    HGDIOBJ stockFont = ::GetStockObject(ANSI_FIXED_FONT);
    if (stockFont == nullptr) {
        AfxThrowResourceException();
    }
    font.Attach(static_cast<HFONT>(stockFont));

    // Windows returns the same format number for this name to every program that registers it.
    binaryClipboardFormat = ::RegisterClipboardFormatA("BinaryData");

    RegisterWindowClasses();
}

CCorvaneBase::~CCorvaneBase() {
    // Drop the bytes first; a window destroyed below must not see a released buffer.
    if (ownsData) {
        ownedBuffer.reset();
    }
    data = nullptr;
    dataLength = 0;

    // GDI leaves a stock font alone when it is deleted, so the one attached in the constructor
    // needs no special case.
    if (font.GetSafeHandle() != nullptr) {
        font.DeleteObject();
    }

    // The object is going already: the window's end must not delete it a second time.
    deleteOnDestroy = false;
    if (WindowExists()) {
        DestroyWindow();
    }
}

// Two tests, because a stored handle can outlive its window; IsWindow rejects such a handle.
bool CCorvaneBase::WindowExists() const {
    return GetSafeHwnd() != nullptr && ::IsWindow(GetSafeHwnd());
}

// Read from the live window's style on each call. Without a window the answer is false, which
// makes SetTopRow return without moving anything.
bool CCorvaneBase::IsMultiLine() const {
    return WindowExists() && (GetStyle() & ES_MULTILINE) != 0;
}

void CCorvaneBase::InvalidateAll() {
    if (WindowExists()) {
        ::InvalidateRect(GetSafeHwnd(), nullptr, TRUE);
    }
}

// The anchor goes with the two ranges, because all five addresses refer to the bytes bound so far.
void CCorvaneBase::ClearRanges() {
    selectionAnchor = NO_ADDRESS;
    selectionBegin = NO_ADDRESS;
    selectionEnd = NO_ADDRESS;
    highlightBegin = NO_ADDRESS;
    highlightEnd = NO_ADDRESS;
}

// Binds a private copy, so the caller may release its bytes afterwards. Null unbinds whatever the
// length says. A non-null source of length 0 leaves data non-null with dataLength 0, which is why
// the drawing code tests both.
void CCorvaneBase::SetDataCopy(const std::uint8_t* bytes, std::uint32_t length, bool redraw) {
    ClearRanges();

    if (bytes != nullptr) {
        // The copy is made before the old buffer is released, so a source inside the
        // control's own buffer stays readable, and a failed allocation leaves the old
        // binding intact.
        std::unique_ptr<std::uint8_t[]> copy;
        try {
            copy = std::make_unique_for_overwrite<std::uint8_t[]>(length);
        } catch (const std::bad_alloc&) {
            // Callers see the MFC memory exception rather than the C++ one.
            AfxThrowMemoryException();
        }
        if (length > 0) {
            std::memcpy(copy.get(), bytes, length);
        }
        if (ownsData) {
            ownedBuffer.reset();
        }
        ownedBuffer = std::move(copy);
        data = ownedBuffer.get();
        dataLength = length;
        ownsData = true;
    } else {
        if (ownsData) {
            ownedBuffer.reset();
        }
        data = nullptr;
        dataLength = 0;
        ownsData = false;
    }

    // Recorded steps hold old values by address; swapped into a different buffer they would
    // overwrite unrelated bytes.
    history.Clear();
    layoutDirty = true;
    if (redraw) {
        InvalidateAll();
    }
    PlaceCaret(0, true);
}

// Binds the caller's buffer without copying. Painting reads through this pointer, so the buffer
// must stay alive until other data is bound or the control is gone.
void CCorvaneBase::SetDataPointer(std::uint8_t* bytes, std::uint32_t length, bool redraw) {
    ClearRanges();

    if (ownsData) {
        ownedBuffer.reset();
    }
    data = bytes;
    // A null buffer binds nothing: no length may stand for bytes that are not there.
    dataLength = bytes != nullptr ? length : 0;
    ownsData = false;

    history.Clear();
    layoutDirty = true;
    if (redraw) {
        InvalidateAll();
    }
    PlaceCaret(0, true);
}

// Only flags the layout; the recalculation waits until it is needed, at the latest in the next
// OnPaint. Without a window the flag is all there is to set.
void CCorvaneBase::PresentationChanged(bool redraw) {
    layoutDirty = true;
    if (WindowExists()) {
        PlaceCaret(caretAddress, caretOnHighNibble);
        if (redraw) {
            InvalidateAll();
        }
    }
}

// Both values must match for the call to count as unchanged, so a new width is stored even while
// automatic mode stays on.
void CCorvaneBase::SetRowWidth(std::uint32_t rowBytes, bool automatic, bool redraw) {
    if (automatic == autoBytesPerRow && rowBytes == requestedBytesPerRow) {
        return;
    }
    autoBytesPerRow = automatic;
    requestedBytesPerRow = rowBytes;
    PresentationChanged(redraw);
}

void CCorvaneBase::ShowAddressColumn(bool show, bool redraw) {
    if (show == showAddress) {
        return;
    }
    showAddress = show;
    PresentationChanged(redraw);
}

void CCorvaneBase::ShowAsciiColumn(bool show, bool redraw) {
    if (show == showAscii) {
        return;
    }
    showAscii = show;
    PresentationChanged(redraw);
}

// Has no test for an unchanged value, unlike the setters above, so each call flags the layout
// again.
void CCorvaneBase::SetAddressDigits(std::uint8_t digits, bool redraw) {
    addressDigits = digits;
    PresentationChanged(redraw);
}

// The mode changes no column or row size, so the layout stays valid and a repaint is enough.
void CCorvaneBase::SetReadOnlyMode(bool readOnlyMode, bool redraw) {
    readOnly = readOnlyMode;
    if (redraw) {
        InvalidateAll();
    }
}

void CCorvaneBase::CustomizeContextMenu(CMenu* /*menu*/) {}

// Clamps a range end to the last byte; NO_ADDRESS stays as it is.
static std::uint32_t ClampEnd(std::uint32_t address, std::uint32_t length) {
    // With 256 bytes bound, address 300 becomes 255. NO_ADDRESS must pass through, or clearing a
    // range would turn into selecting the last byte.
    if (address >= length && address != CCorvaneBase::NO_ADDRESS) {
        return length - 1;
    }
    return address;
}

// Shared by selection and highlight, which arrive as references to their fields. On a 256-byte
// buffer, 0 to 1000 is stored as 0 to 255; the same call repeated compares 1000 with 255, so it
// stores, scrolls and redraws again.
void CCorvaneBase::StoreRange(std::uint32_t& storedBegin, std::uint32_t& storedEnd,
                              std::uint32_t begin, std::uint32_t end, bool scrollIntoView,
                              bool redraw) {
    // Compared before clamping: a far end is never recognised as unchanged.
    if (end == storedEnd && begin == storedBegin) {
        return;
    }
    end = ClampEnd(end, dataLength);
    begin = ClampEnd(begin, dataLength);
    storedEnd = end;
    storedBegin = begin;
    // NO_ADDRESS at either end makes the range count as unset, so there is nothing to scroll to.
    // The scroll does not redraw, leaving one invalidation for the end.
    if (scrollIntoView && begin != NO_ADDRESS && end != NO_ADDRESS) {
        ScrollIntoView(begin, end, false);
    }
    if (redraw) {
        InvalidateAll();
    }
}

// Leaves the anchor and the caret where they are; SelectMatch moves both.
void CCorvaneBase::SelectRange(std::uint32_t begin, std::uint32_t end, bool scrollIntoView,
                               bool redraw) {
    StoreRange(selectionBegin, selectionEnd, begin, end, scrollIntoView, redraw);
}

void CCorvaneBase::HighlightRange(std::uint32_t begin, std::uint32_t end, bool scrollIntoView,
                                  bool redraw) {
    StoreRange(highlightBegin, highlightEnd, begin, end, scrollIntoView, redraw);
}

// Reports the requested settings, not the bytesPerRow that layout and painting work with.
void CCorvaneBase::GetRowWidth(std::uint32_t& rowBytes, bool& automatic) const {
    rowBytes = requestedBytesPerRow;
    automatic = autoBytesPerRow;
}

// One missing end is enough to make the selection count as absent.
bool CCorvaneBase::HasSelection() const {
    return selectionBegin != NO_ADDRESS && selectionEnd != NO_ADDRESS;
}

bool CCorvaneBase::HasHighlight() const {
    return highlightBegin != NO_ADDRESS && highlightEnd != NO_ADDRESS;
}

// Both outputs are written on failure too, so a caller that ignores the result gets NO_ADDRESS and
// not leftovers.
bool CCorvaneBase::GetHighlightRange(std::uint32_t& begin, std::uint32_t& end) const {
    if (!HasHighlight()) {
        begin = NO_ADDRESS;
        end = NO_ADDRESS;
        return false;
    }
    begin = highlightBegin;
    end = highlightEnd;
    return true;
}

bool CCorvaneBase::GetSelectionRange(std::uint32_t& begin, std::uint32_t& end) const {
    if (!HasSelection()) {
        begin = NO_ADDRESS;
        end = NO_ADDRESS;
        return false;
    }
    begin = selectionBegin;
    end = selectionEnd;
    return true;
}

// An address outside the data changes nothing, not even the selection. Otherwise the selection is
// dropped, the address is scrolled into view and the caret lands on its high nibble.
void CCorvaneBase::GoToAddress(std::uint32_t address, bool redraw) {
    if (data == nullptr || address >= dataLength) {
        return;
    }
    selectionAnchor = NO_ADDRESS;
    selectionBegin = NO_ADDRESS;
    selectionEnd = NO_ADDRESS;
    // Has to come before ScrollIntoView, which gives up while bytesPerRow is 0 and computes its
    // targets from the row and column sizes.
    EnsureLayout();
    ScrollIntoView(address, address, false);
    PlaceCaret(address, true);
    if (redraw) {
        InvalidateAll();
    }
}

// Both ends are inclusive: 5 to 8 selects four bytes, and equal ends select one. Reversed or
// out-of-range ends are refused here, not clamped as in StoreRange.
void CCorvaneBase::SelectMatch(std::uint32_t begin, std::uint32_t end, bool redraw) {
    if (data == nullptr || begin > end || end >= dataLength) {
        return;
    }
    // The anchor sits at the end and the caret at the beginning, so the two mark opposite ends of
    // the match.
    selectionAnchor = end;
    selectionBegin = begin;
    selectionEnd = end;
    EnsureLayout();
    ScrollIntoView(begin, end, false);
    PlaceCaret(begin, true);
    if (redraw) {
        InvalidateAll();
    }
}
