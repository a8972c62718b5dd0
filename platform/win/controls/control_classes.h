// Registration of the standard control classes, one per control module.
#pragma once

#include <string>

#include "platform/win/message.h"
#include "platform/win/types.h"

namespace win::controls {

void RegisterButtonClass();
void RegisterEditClass();
void RegisterStaticClass();
void RegisterStatusBarClass();

// Registers a standard control's window class (no background brush: each control paints
// its whole client area itself).
void RegisterControlClass(LPCSTR className, WNDPROC proc, UINT classStyle, LPCSTR cursor);

// One WM_PAINT: `paint(dc)` runs between BeginPaint and EndPaint; the result for the message.
template <class PaintFn>
LRESULT HandlePaint(HWND hwnd, PaintFn&& paint) {
    PAINTSTRUCT ps{};
    if (HDC dc = BeginPaint(hwnd, &ps)) paint(dc);
    EndPaint(hwnd, &ps);
    return 0;
}

// Helpers the controls, dialogs and menus share.
std::string WindowText(HWND hwnd);
// The mnemonic of a text: the character after a single "&", lower-cased; 0 when none ("&&"
// is a literal ampersand).
char MnemonicOf(const std::string& text);
// Sends WM_COMMAND with a notification code to the control's parent.
void NotifyParent(HWND hwnd, WORD code);
// The background brush the parent chooses for the control (WM_CTLCOLOR*), or the system
// colour's brush.
HBRUSH ControlBrush(HWND hwnd, HDC dc, UINT ctlColorMsg, int fallbackColor);

}  // namespace win::controls
