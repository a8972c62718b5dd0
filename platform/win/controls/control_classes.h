// Registration of the standard control classes, one per control module.
#pragma once

#include <string>

#include "platform/win/types.h"

namespace win::controls {

void RegisterButtonClass();
void RegisterEditClass();
void RegisterStaticClass();
void RegisterStatusBarClass();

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
