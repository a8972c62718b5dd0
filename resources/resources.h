// The program's resources as one table, registered with the window system at start-up.
#pragma once

#include "platform/win/resource.h"

namespace resources {

// The complete table: string table, menu 128, accelerator table 128, dialog templates
// 100, 130 and 131, icon groups 128 and 129, and the version block.
const win::ResourceTable& Table();

// Makes the table the module's resources.
void Register();

// The parts of the table, each built by its own file.
std::vector<win::StringResource> Strings();
std::vector<win::MenuResource> Menus();
std::vector<win::AcceleratorResource> Accelerators();
std::vector<win::DialogResource> Dialogs();
std::vector<win::IconResource> Icons();
win::VersionResource Version();

}  // namespace resources
