// Where the menu and accelerator tables live: in the current desktop.
#include "platform/win/internal/extension.h"
#include "platform/win/menu/accel_table.h"
#include "platform/win/menu/menu_table.h"

namespace win::menu {

MenuTable& Menus() { return win::internal::ModuleState<MenuTable>(); }
AccelTable& Accelerators() { return win::internal::ModuleState<AccelTable>(); }

}  // namespace win::menu
