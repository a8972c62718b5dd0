// Keyboard and mouse state, focus, activation, capture, the caret.
#pragma once

#include "platform/win/constants.h"
#include "platform/win/types.h"

// Key state as of the message being handled: negative when the key is down, low bit set when
// a toggle key (Caps Lock, Num Lock, Scroll Lock) is on.
SHORT GetKeyState(int virtualKey);
SHORT GetAsyncKeyState(int virtualKey);

HWND SetFocus(HWND hwnd);
HWND GetFocus();
HWND SetActiveWindow(HWND hwnd);
HWND GetActiveWindow();
BOOL SetForegroundWindow(HWND hwnd);
HWND GetForegroundWindow();

HWND SetCapture(HWND hwnd);
HWND GetCapture();
BOOL ReleaseCapture();

BOOL GetCursorPos(LPPOINT point);
UINT GetDoubleClickTime();

// The caret: one per desktop, owned by the window that created it.
BOOL CreateCaret(HWND hwnd, HBITMAP bitmap, int width, int height);
BOOL DestroyCaret();
BOOL SetCaretPos(int x, int y);
BOOL GetCaretPos(LPPOINT point);
BOOL ShowCaret(HWND hwnd);
BOOL HideCaret(HWND hwnd);
UINT GetCaretBlinkTime();
