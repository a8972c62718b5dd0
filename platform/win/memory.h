// Memory asked of the system directly, for large runs of bytes that a program keeps itself
// (not for the clipboard: GlobalAlloc). A block is zero-filled and has its pages at once, in
// huge pages where the system has them, so that filling it costs little more than moving the
// bytes; a block the memory cannot hold is refused when it is asked for.
#pragma once

#include "platform/win/types.h"

inline constexpr DWORD MEM_COMMIT = 0x00001000;
inline constexpr DWORD MEM_RESERVE = 0x00002000;
inline constexpr DWORD MEM_RELEASE = 0x00008000;
inline constexpr DWORD PAGE_READWRITE = 0x04;

// A new block of `size` bytes: `address` null, `allocationType` MEM_COMMIT (with or without
// MEM_RESERVE), `protect` PAGE_READWRITE; null for anything else or when there is no room.
LPVOID VirtualAlloc(LPVOID address, SIZE_T size, DWORD allocationType, DWORD protect);
// Frees a whole block VirtualAlloc made: `size` 0 and `freeType` MEM_RELEASE. The last large
// block freed is kept (its pages left for the system to take back when it is short of memory)
// and made again, zero-filled, for the next request of about its size.
BOOL VirtualFree(LPVOID address, SIZE_T size, DWORD freeType);
