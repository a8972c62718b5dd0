// Access to a dialog's controls by id.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/win/dialog.h"
#include "platform/win/message.h"
#include "platform/win/window.h"

// Lets callers reach a dialog's controls by id rather than by window handle. Each control function
// here looks the control up with GetDlgItem and forwards a text call or a message to it; an id
// that matches no control gives 0 or FALSE. Nothing is cached between calls. The integer pair goes
// through the control's text, formatting on the way in and parsing strictly on the way out.
BOOL SetDlgItemTextA(HWND dialog, int id, LPCSTR text) {
    const HWND item = GetDlgItem(dialog, id);
    return item ? SetWindowTextA(item, text) : FALSE;
}

UINT GetDlgItemTextA(HWND dialog, int id, LPSTR buffer, int bufferSize) {
    const HWND item = GetDlgItem(dialog, id);
    if (item == nullptr) {
        // A failed lookup still leaves the caller with a valid empty string instead of stale
        // buffer contents.
        if (buffer && bufferSize > 0) buffer[0] = '\0';
        return 0;
    }
    const int n = GetWindowTextA(item, buffer, bufferSize);
    return n > 0 ? static_cast<UINT>(n) : 0;
}

BOOL SetDlgItemInt(HWND dialog, int id, UINT value, BOOL isSigned) {
    // The longest result, "-2147483648", takes 11 characters and a terminator.
    char text[16];
    if (isSigned) std::snprintf(text, sizeof text, "%d", static_cast<int>(value));
    else std::snprintf(text, sizeof text, "%u", value);
    return SetDlgItemTextA(dialog, id, text);
}

UINT GetDlgItemInt(HWND dialog, int id, BOOL* translated, BOOL isSigned) {
    // Cleared first so that each early return below reports failure; a returned 0 alone cannot be
    // told from a control that holds "0".
    if (translated) *translated = FALSE;
    const HWND item = GetDlgItem(dialog, id);
    if (item == nullptr) return 0;
    const int length = GetWindowTextLengthA(item);
    std::string text(static_cast<std::size_t>(length > 0 ? length : 0) + 1, '\0');
    GetWindowTextA(item, text.data(), length + 1);
    text.resize(static_cast<std::size_t>(length > 0 ? length : 0));

    // Leading and trailing blanks are allowed; anything else that is not a digit fails, and
    // so does a value beyond the range of the type asked for.
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ') ++i;
    bool negative = false;
    if (isSigned && i < text.size() && text[i] == '-') {
        negative = true;
        ++i;
    }
    const std::size_t digitsStart = i;
    unsigned long long value = 0;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
        value = value * 10 + static_cast<unsigned>(text[i] - '0');
        // Checking after each digit keeps the value within 32 bits before the next multiplication,
        // so a long run of digits cannot overflow the accumulator.
        if (value > 0xFFFFFFFFull) return 0;
        ++i;
    }
    if (i == digitsStart) return 0;
    while (i < text.size() && text[i] == ' ') ++i;
    if (i != text.size()) return 0;
    if (isSigned) {
        // The negative side reaches one further: "-2147483648" is accepted and "2147483648" fails.
        // "-5" comes back as 0xFFFFFFFB.
        if (negative ? value > 0x80000000ull : value > 0x7FFFFFFFull) return 0;
        if (translated) *translated = TRUE;
        return negative ? static_cast<UINT>(-static_cast<long long>(value)) : static_cast<UINT>(value);
    }
    if (translated) *translated = TRUE;
    return static_cast<UINT>(value);
}

LRESULT SendDlgItemMessageA(HWND dialog, int id, UINT msg, WPARAM wParam, LPARAM lParam) {
    const HWND item = GetDlgItem(dialog, id);
    return item ? SendMessageA(item, msg, wParam, lParam) : 0;
}

BOOL CheckDlgButton(HWND dialog, int id, UINT check) {
    const HWND item = GetDlgItem(dialog, id);
    if (item == nullptr) return FALSE;
    SendMessageA(item, BM_SETCHECK, check, 0);
    return TRUE;
}

UINT IsDlgButtonChecked(HWND dialog, int id) {
    const HWND item = GetDlgItem(dialog, id);
    return item ? static_cast<UINT>(SendMessageA(item, BM_GETCHECK, 0, 0)) : 0;
}

BOOL MessageBeep(UINT) { return TRUE; }
