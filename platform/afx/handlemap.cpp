#include "platform/afx/handlemap.h"

#include "platform/afx/dc.h"
#include "platform/afx/gdiobj.h"
#include "platform/afx/menu.h"
#include "platform/afx/oleclip.h"
#include "platform/afx/wnd.h"
#include "platform/win/desktop.h"
#include "platform/win/desktop_data.h"

namespace afx::internal {

FrameworkState::FrameworkState() = default;

FrameworkState::~FrameworkState() { DeleteAllTemporaries(); }

void FrameworkState::DeleteAllTemporaries() {
    windows.DeleteTemporaries([](CWnd& w) { w.m_hWnd = nullptr; });
    dcs.DeleteTemporaries([](CDC& dc) { dc.m_hDC = dc.m_hAttribDC = nullptr; });
    gdiObjects.DeleteTemporaries([](CGdiObject& o) { o.m_hObject = nullptr; });
    menus.DeleteTemporaries([](CMenu& m) { m.m_hMenu = nullptr; });
}

FrameworkState* State() {
    if (win::CurrentDesktop() == nullptr) {
        return nullptr;
    }
    return &win::DesktopData<FrameworkState>();
}

}  // namespace afx::internal
