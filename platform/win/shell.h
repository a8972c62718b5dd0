// Files dropped on a window from another program. A window that accepts them (DragAcceptFiles,
// the WS_EX_ACCEPTFILES style) receives WM_DROPFILES with an HDROP in wParam, which names the
// files and the point of the drop until DragFinish releases it. A drop goes to the window
// under the point, or the nearest of its parents that accepts files; nowhere when none does or
// the window is disabled (behind a modal dialog).
#pragma once

#include "platform/win/types.h"

// The block an HDROP refers to: this header, then the file names, each ended by a zero
// character, and one more zero character after the last.
struct DROPFILES {
    DWORD pFiles;  // offset of the first name from the start of the block
    POINT pt;      // the point of the drop, in the client coordinates of the receiving window
    BOOL fNC;      // the point lies outside the client area
    BOOL fWide;    // names of 16-bit characters; always FALSE here
};

void DragAcceptFiles(HWND hwnd, BOOL accept);
// With index 0xFFFFFFFF: the number of files. Otherwise the length of the name at `index`
// (without its terminator) when `buffer` is null, else the characters copied into `buffer`
// (at most size - 1, and a terminator); 0 for an index beyond the last file.
UINT DragQueryFileA(HDROP drop, UINT index, LPSTR buffer, UINT size);
// TRUE when the drop fell into the client area.
BOOL DragQueryPoint(HDROP drop, LPPOINT point);
void DragFinish(HDROP drop);
