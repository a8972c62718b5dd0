// The non-client area is assembled from parts (the border, the menu bar, the scroll bars),
// each owned by the module that draws it. The default window procedure asks every part, in
// order, to take its room from the window rectangle, to paint, to hit-test and to handle
// mouse input in its area.
#pragma once

#include "platform/win/types.h"

namespace win::internal {

class INonClientPart {
public:
    virtual ~INonClientPart() = default;
    // Shrinks `client` (window coordinates: the window's top-left is 0, 0) by the room this
    // part takes in hwnd.
    virtual void CalcSize(HWND hwnd, RECT& client) = 0;
    // Paints the part into a device context for the whole window (window coordinates).
    virtual void Paint(HWND hwnd, HDC windowDc) = 0;
    // The HT* code for a point in window coordinates, or HTNOWHERE when it is not this part's.
    virtual LRESULT HitTest(HWND hwnd, POINT windowPoint) = 0;
    // A non-client mouse message (WM_NCLBUTTONDOWN, ...) whose hit-test code is this part's.
    // Returns true when handled.
    virtual bool OnMouse(HWND hwnd, UINT msg, LRESULT hitCode, POINT windowPoint) = 0;
    // The keyboard entry of the menu bar of a top-level window: `character` is 0 for Alt
    // released alone or F10, else the character typed with Alt (a mnemonic). The default
    // procedure calls it for WM_SYSCOMMAND SC_KEYMENU. Returns true when handled.
    virtual bool OnKeyboardEntry(HWND, UINT) { return false; }
};

// The parts, asked in this order: the border, the menu bar, the scroll bars. Each is defined
// by the module that owns it.
INonClientPart& BorderPart();
INonClientPart& MenuBarPart();
INonClientPart& ScrollBarsPart();

}  // namespace win::internal
