// Window scroll bars, drawn in the non-client area by the default window procedure.
// A hidden bar takes no room; showing one shrinks the client area.
#pragma once

#include "platform/win/constants.h"
#include "platform/win/types.h"

int SetScrollInfo(HWND hwnd, int bar, LPCSCROLLINFO info, BOOL redraw);  // returns the position
BOOL GetScrollInfo(HWND hwnd, int bar, LPSCROLLINFO info);
int SetScrollPos(HWND hwnd, int bar, int pos, BOOL redraw);
int GetScrollPos(HWND hwnd, int bar);
BOOL SetScrollRange(HWND hwnd, int bar, int minPos, int maxPos, BOOL redraw);
BOOL GetScrollRange(HWND hwnd, int bar, int* minPos, int* maxPos);
BOOL ShowScrollBar(HWND hwnd, int bar, BOOL show);
BOOL EnableScrollBar(HWND hwnd, UINT bar, UINT arrows);
