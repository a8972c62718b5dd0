// The framework core in one include: run-time classes, exceptions, strings, command targets
// and message maps, windows, device contexts and graphic objects, menus, the clipboard
// classes and files.
#pragma once

#include "platform/afx/cmdtarget.h"
#include "platform/afx/dc.h"
#include "platform/afx/exceptions.h"
#include "platform/afx/file.h"
#include "platform/afx/gdiobj.h"
#include "platform/afx/ids.h"
#include "platform/afx/menu.h"
#include "platform/afx/module.h"
#include "platform/afx/msgmap.h"
#include "platform/afx/object.h"
#include "platform/afx/oleclip.h"
#include "platform/afx/string.h"
#include "platform/afx/types.h"
#include "platform/afx/wnd.h"
#include "platform/win/win.h"
