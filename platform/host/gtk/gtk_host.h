// The GTK 3 host: every surface of the window system becomes a window on a real display
// (the X11 backend), with real keyboard and mouse input, the clipboard shared with other
// programs and the desktop's file chooser. Only this folder sees GTK; callers see IHost.
#pragma once

#include <memory>

#include "platform/host/host.h"

namespace host {

// Opens the display and returns a host on it, or null when no display can be opened (no
// DISPLAY, no X server). GTK takes its own options out of argc/argv. A fractional GDK_SCALE
// is rounded to the nearest integer before the display opens, so bitmap text stays sharp.
std::unique_ptr<IHost> CreateGtkHost(int& argc, char**& argv);

}  // namespace host
