// What the dialog manager keeps for each dialog window.
#pragma once

#include "platform/win/types.h"

namespace win::dialog {

// The dialog font's base units: the average character width and the character height in
// pixels. A dialog unit is a quarter of the width horizontally and an eighth of the height
// vertically.
struct BaseUnits {
    int x = 4;
    int y = 8;
};

struct DialogState {
    DLGPROC proc = nullptr;
    LPARAM initParam = 0;
    HFONT font = nullptr;
    bool ownsFont = false;
    BaseUnits units;
    int defaultId = 1;       // IDOK until DM_SETDEFID says otherwise
    bool modal = false;
    bool ended = false;
    INT_PTR result = 0;
    HWND lastFocus = nullptr;  // restored when the dialog is activated again
    LRESULT msgResult = 0;     // DWLP_MSGRESULT
};

// The dialog state of a window, null for a window that is not a dialog.
DialogState* FindDialog(HWND hwnd);
DialogState* AttachDialog(HWND hwnd);
void DetachDialog(HWND hwnd);

// The state a dialog window being created takes on at its first message (null when no
// creation is under way); taking it clears it.
DialogState* TakePendingDialogState();

// The window class of dialogs, registered in the current desktop on first use.
inline constexpr const char* DIALOG_CLASS = "#32770";
void EnsureDialogClass();

int MulDivRound(int value, int numerator, int denominator);
BaseUnits BaseUnitsOfFont(HFONT font);
RECT DialogUnitsToPixels(const RECT& dlu, const BaseUnits& units);

// The dialog a control belongs to: the nearest ancestor (or the window itself) that is a
// dialog; null when none.
HWND OwningDialog(HWND hwnd);

// Gives the default-button look to the focused push button, or to the dialog's default
// button when the focus is on something else. Controls call it when they get the focus.
void UpdateDefaultLook(HWND dialog, HWND focus);

// Moves the focus to a control of the dialog, selecting all text of an edit field reached by
// the keyboard, and keeps the default-button look on the focused push button.
void FocusControl(HWND dialog, HWND control, bool selectText);

}  // namespace win::dialog
