// The menu bar's share of the non-client area. Until the menu bar is drawn it takes no room.
#include "platform/win/internal/nonclient.h"
#include "platform/win/constants.h"

namespace win::internal {
namespace {
class MenuBar final : public INonClientPart {
public:
    void CalcSize(HWND, RECT&) override {}
    void Paint(HWND, HDC) override {}
    LRESULT HitTest(HWND, POINT) override { return HTNOWHERE; }
    bool OnMouse(HWND, UINT, LRESULT, POINT) override { return false; }
};
}  // namespace

INonClientPart& MenuBarPart() {
    static MenuBar part;
    return part;
}
}  // namespace win::internal
