// A check of the window system on the headless host: a window is created, painted in four
// coloured quarters, its presented picture checked (and saved as a PNG when a path is given),
// then closed through the host. Needs a current desktop on `host`.
#pragma once

#include <string>

#include "platform/host/headless/headless_host.h"

namespace automation {

// 0 when everything held; otherwise 1, with the reasons on stderr.
int RunSelfCheck(host::HeadlessHost& host, const std::string& snapshot);

}  // namespace automation
