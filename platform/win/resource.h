// The program's compiled-in resource tables: string table, menus, accelerators, dialog
// templates, icons and the version block, registered by the resources layer at start-up
// and looked up by the window system by type and integer id.
#pragma once

#include "platform/win/constants.h"
#include "platform/win/types.h"

int LoadStringA(HINSTANCE instance, UINT id, LPSTR buffer, int bufferSize);
