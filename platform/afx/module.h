// Module-wide framework services: the instance handle, window-class registration and the
// idle-time cleanup of temporary wrapper objects.
#pragma once

#include "platform/win/types.h"

// The instance handle of the program's module: the one set by the application object, else
// GetModuleHandleA(nullptr).
HINSTANCE AfxGetInstanceHandle();
void AfxSetInstanceHandle(HINSTANCE hInstance);
// Where resources are loaded from (the instance handle unless set apart).
HINSTANCE AfxGetResourceHandle();
void AfxSetResourceHandle(HINSTANCE hInstance);

// Registers a window class. TRUE when it is registered now or was already registered under
// that name for the same instance (the earlier registration stays in use); FALSE when the
// window system refused.
BOOL AfxRegisterClass(WNDCLASS* lpWndClass);
// Registers (once) a class served by the framework's window procedure with the given style,
// cursor, background and icon, and returns its generated name ("Afx:..."), which stays
// valid for the life of the program. Raises CResourceException on failure.
LPCSTR AfxRegisterWndClass(UINT nClassStyle, HCURSOR hCursor = nullptr,
                           HBRUSH hbrBackground = nullptr, HICON hIcon = nullptr);

// Deletes every temporary wrapper (windows, device contexts, graphic objects, menus) that
// FromHandle made. The application calls it at idle time; pointers to temporaries are
// invalid afterwards.
void AfxDeleteTempMaps();
