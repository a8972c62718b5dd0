// Dialog units: the dialog font's base units and the conversion to pixels.
#include "platform/win/dialog.h"
#include "platform/win/dialog/dialog_state.h"
#include "platform/win/gdi.h"

namespace win::dialog {

// Converts dialog units to pixels by measuring a font and scaling with rounding. BaseUnitsOfFont
// supplies the width and height of an average character, DialogUnitsToPixels scales rectangles by
// them through MulDivRound, and MapDialogRect does so with the units stored in a dialog's state. A
// zero denominator gives -1. The product is held in 64 bits, and the sign is set aside while
// rounding, so -7 * 1 / 2 gives -4.
int MulDivRound(int value, int numerator, int denominator) {
    if (denominator == 0) return -1;
    long long product = static_cast<long long>(value) * numerator;
    long long divisor = denominator;
    const bool negative = (product < 0) != (divisor < 0);
    if (product < 0) product = -product;
    if (divisor < 0) divisor = -divisor;
    // Rounds half away from zero, as the platform's MulDiv does.
    const long long q = (product + divisor / 2) / divisor;
    return static_cast<int>(negative ? -q : q);
}

BaseUnits BaseUnitsOfFont(HFONT font) {
    BaseUnits units;
    HDC dc = CreateCompatibleDC(nullptr);
    if (dc == nullptr) return units;
    // Without a font the context's own default font is measured, and there is nothing to select
    // back afterwards.
    HGDIOBJ old = font ? SelectObject(dc, font) : nullptr;
    TEXTMETRICA tm{};
    SIZE extent{0, 0};
    static constexpr char ALPHABET[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    if (GetTextMetricsA(dc, &tm) && GetTextExtentPoint32A(dc, ALPHABET, 52, &extent)) {
        // The average width over both alphabets, rounded to whole pixels.
        units.x = static_cast<int>((extent.cx / 26 + 1) / 2);
        units.y = static_cast<int>(tm.tmHeight);
        if (units.x <= 0) units.x = tm.tmAveCharWidth > 0 ? static_cast<int>(tm.tmAveCharWidth) : 4;
        if (units.y <= 0) units.y = 8;
    }
    if (old) SelectObject(dc, old);
    DeleteDC(dc);
    return units;
}

RECT DialogUnitsToPixels(const RECT& dlu, const BaseUnits& units) {
    // With base units 6 by 13, a 50 by 14 unit button becomes 75 by 23 pixels.
    return RECT{MulDivRound(dlu.left, units.x, 4), MulDivRound(dlu.top, units.y, 8),
                MulDivRound(dlu.right, units.x, 4), MulDivRound(dlu.bottom, units.y, 8)};
}

}  // namespace win::dialog

BOOL MapDialogRect(HWND dialog, LPRECT rect) {
    const win::dialog::DialogState* state = win::dialog::FindDialog(dialog);
    if (state == nullptr || rect == nullptr) return FALSE;
    *rect = win::dialog::DialogUnitsToPixels(*rect, state->units);
    return TRUE;
}

LONG GetDialogBaseUnits() {
    const win::dialog::BaseUnits units =
        win::dialog::BaseUnitsOfFont(static_cast<HFONT>(GetStockObject(SYSTEM_FONT)));
    return static_cast<LONG>(MAKELONG(static_cast<WORD>(units.x), static_cast<WORD>(units.y)));
}
