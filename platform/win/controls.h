// The standard control classes: "EDIT", "BUTTON", "STATIC" and the status bar
// "msctls_statusbar32". They are registered in every desktop before the first dialog or
// control is made; EnsureStandardControls does it on demand.
#pragma once

#include "platform/win/constants.h"
#include "platform/win/types.h"

inline constexpr const char* STATUSCLASSNAMEA = "msctls_statusbar32";

// Common control styles of the status bar: by default it lays itself along the bottom of
// its parent, the parent's full width, whenever it gets WM_SIZE; these turn that off.
constexpr DWORD CCS_NORESIZE = 0x0004;
constexpr DWORD CCS_NOPARENTALIGN = 0x0008;

// Status bar messages. Parts are given as the right edge of each pane in client pixels; -1
// extends the last pane to the right edge of the bar.
constexpr UINT SB_SETTEXTA = WM_USER + 1;       // wParam: pane | drawing type, lParam: text
constexpr UINT SB_GETTEXTA = WM_USER + 2;       // wParam: pane, lParam: buffer; LOWORD: length
constexpr UINT SB_GETTEXTLENGTHA = WM_USER + 3; // wParam: pane; LOWORD: length
constexpr UINT SB_SETPARTS = WM_USER + 4;       // wParam: count (at most 256), lParam: const int*
constexpr UINT SB_GETPARTS = WM_USER + 6;       // wParam: count, lParam: int*; returns the count
constexpr UINT SB_GETBORDERS = WM_USER + 7;     // lParam: int[3] horizontal, vertical, between
constexpr UINT SB_SETMINHEIGHT = WM_USER + 8;
constexpr UINT SB_SIMPLE = WM_USER + 9;         // wParam: TRUE shows one simple pane
constexpr UINT SB_GETRECT = WM_USER + 10;       // wParam: pane, lParam: RECT*
// Drawing types for SB_SETTEXTA, or-ed into wParam.
constexpr WPARAM SBT_NOBORDERS = 0x0100;
constexpr WPARAM SBT_POPOUT = 0x0200;
constexpr WPARAM SB_SIMPLEID = 0x00FF;  // the pane index of the simple pane

// Registers the standard control classes in the current desktop unless they are there.
void EnsureStandardControls();
