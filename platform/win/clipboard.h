// The clipboard and movable global memory blocks.
#pragma once

#include "platform/win/constants.h"
#include "platform/win/types.h"

// Global memory. Blocks are zero-filled when GMEM_ZEROINIT is given; a movable block is
// reached through GlobalLock.
HGLOBAL GlobalAlloc(UINT flags, SIZE_T bytes);
// The largest block GlobalAlloc makes; larger requests fail as an exhausted heap does. A block
// that the memory cannot hold fails as well, when it is asked for.
inline constexpr SIZE_T MAX_GLOBAL_BLOCK_SIZE = SIZE_T{1} << 40;
HGLOBAL GlobalFree(HGLOBAL block);
LPVOID GlobalLock(HGLOBAL block);
BOOL GlobalUnlock(HGLOBAL block);
SIZE_T GlobalSize(HGLOBAL block);

// The clipboard. One name always yields the same registered format id; registered ids start
// at 0xC000. Contents are handed to the host, so that on a display other programs see them.
UINT RegisterClipboardFormatA(LPCSTR name);
int GetClipboardFormatNameA(UINT format, LPSTR buffer, int bufferSize);
BOOL OpenClipboard(HWND owner);
BOOL CloseClipboard();
BOOL EmptyClipboard();
HANDLE SetClipboardData(UINT format, HANDLE block);  // the clipboard takes ownership
HANDLE GetClipboardData(UINT format);
BOOL IsClipboardFormatAvailable(UINT format);
UINT EnumClipboardFormats(UINT format);
int CountClipboardFormats();
