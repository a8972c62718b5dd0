// The pictures of an icon for the host, which shows a top-level window's class icon.
#pragma once

#include <vector>

#include "platform/host/host.h"
#include "platform/win/types.h"

namespace win::internal {

// Every image of the icon, largest first; empty for no icon or an unknown handle.
std::vector<host::IconImage> IconPictures(HICON icon);

}  // namespace win::internal
