// The scroll bars' share of the non-client area. Until they are drawn they take no room.
#include "platform/win/internal/nonclient.h"
#include "platform/win/constants.h"

namespace win::internal {
namespace {
class ScrollBars final : public INonClientPart {
public:
    void CalcSize(HWND, RECT&) override {}
    void Paint(HWND, HDC) override {}
    LRESULT HitTest(HWND, POINT) override { return HTNOWHERE; }
    bool OnMouse(HWND, UINT, LRESULT, POINT) override { return false; }
};
}  // namespace

INonClientPart& ScrollBarsPart() {
    static ScrollBars part;
    return part;
}
}  // namespace win::internal
