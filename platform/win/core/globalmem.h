// Global memory blocks made for the framework's data objects.
#pragma once

#include "platform/win/types.h"

namespace win::internal {

// A new GMEM_MOVEABLE block, owned by the caller, holding what GetClipboardData would give
// for the format. Its bytes are a copy-on-write view of the host's, so reading them copies
// nothing. Null when the clipboard is not open or the format is not offered or not readable.
HGLOBAL CopyClipboardData(UINT format);

}  // namespace win::internal
