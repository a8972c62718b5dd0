// Fills the window-system parts use beyond the public calls: the checkered track of a
// classic scroll bar.
#pragma once

#include "platform/win/types.h"

namespace win::gdi {

// Fills `rect` (logical coordinates) with a one-pixel checkerboard: `even` where x + y is
// even in device coordinates, `odd` elsewhere, so adjacent fills line up.
BOOL FillChecker(HDC dc, const RECT& rect, COLORREF even, COLORREF odd);

}  // namespace win::gdi
