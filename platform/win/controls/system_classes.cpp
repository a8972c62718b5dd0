// The window classes every desktop has from the start: the standard controls, dialogs and
// popup menus.
#include "platform/win/controls.h"
#include "platform/win/controls/control_classes.h"
#include "platform/win/dialog/dialog_state.h"
#include "platform/win/internal/extension.h"
#include "platform/win/menu/menu_tracker.h"
#include "platform/win/window.h"

namespace win::internal {

void RegisterSystemClasses() {
    win::controls::RegisterButtonClass();
    win::controls::RegisterEditClass();
    win::controls::RegisterStaticClass();
    win::controls::RegisterStatusBarClass();
    win::menu::RegisterPopupMenuClass();
    win::dialog::EnsureDialogClass();
}

}  // namespace win::internal

void EnsureStandardControls() {
    // Any class lookup makes the desktop register its system classes first.
    WNDCLASSA info{};
    GetClassInfoA(nullptr, "BUTTON", &info);
}
