// Registration of the standard control classes, one per control module.
#pragma once

#include <string>

#include "platform/win/types.h"

namespace win::controls {

void RegisterButtonClass();
void RegisterEditClass();
void RegisterStaticClass();
void RegisterStatusBarClass();

// Helpers the controls share.
std::string WindowText(HWND hwnd);
// Sends WM_COMMAND with a notification code to the control's parent.
void NotifyParent(HWND hwnd, WORD code);
// The background brush the parent chooses for the control (WM_CTLCOLOR*), or the system
// colour's brush.
HBRUSH ControlBrush(HWND hwnd, HDC dc, UINT ctlColorMsg, int fallbackColor);

}  // namespace win::controls
