// Activation while a modal dialog runs: whatever activates its disabled owner (a click, the
// window manager's focus) brings the dialog to the front with the keyboard.
#include <optional>

#include "tests/platform/win/dialog_fixture.h"

using dialogtest::DialogTest;

namespace {

enum class Reach { Focus, Click };

// The owner's procedure runs this on WM_APP, so that a step can have a loop run by posting.
std::function<void()>& OnApp() {
    static std::function<void()> hook;
    return hook;
}

LRESULT OwnerProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_APP && OnApp()) {
        OnApp()();
        return 0;
    }
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

TEST_F(DialogTest, ActivatingTheDisabledOwnerActivatesItsModalDialog) {
    for (const Reach reach : {Reach::Focus, Reach::Click}) {
        script.clear();
        step = 0;
        HWND box = nullptr;
        host::SurfaceId boxSurface = host::NO_SURFACE;
        HWND activeAfter = nullptr;
        host::SurfaceId hostActiveAfter = host::NO_SURFACE;
        Then([&] {
            box = GetActiveWindow();
            boxSurface = win::SurfaceOf(box);
            // The window manager moves the focus to the owner, as a click on it does.
            host.FocusSurface(win::SurfaceOf(box), false);
            if (reach == Reach::Focus) {
                host.FocusSurface(win::SurfaceOf(owner), true);
            } else {
                host.Click(20, 20, host::MouseButton::Left, win::SurfaceOf(owner));
            }
        });
        Then([&] {
            activeAfter = GetActiveWindow();
            hostActiveAfter = host.ActiveSurface();
            host.PressKey(VK_RETURN);  // the keyboard reaches the box again
        });
        EXPECT_EQ(MessageBoxA(owner, "Save changes?", "CorvaneCtrl", MB_YESNOCANCEL), IDYES);
        ASSERT_NE(box, nullptr);
        EXPECT_NE(box, owner);
        EXPECT_EQ(activeAfter, box);
        EXPECT_EQ(hostActiveAfter, boxSurface) << "the host was not asked to activate the box";
        EXPECT_EQ(GetActiveWindow(), owner);
    }
}

// With a dialog over a dialog, activation goes to the innermost one, the only one enabled.
TEST_F(DialogTest, ActivationGoesToTheInnermostOfNestedDialogs) {
    HWND outer = nullptr;
    HWND inner = nullptr;
    HWND activeAfter = nullptr;
    int innerResult = 0;
    Then([&] {
        outer = GetActiveWindow();
        // A step must not run a loop itself: the inner box is asked for by a posted message.
        PostMessageA(owner, WM_APP, 0, 0);
    });
    Then([&] {
        inner = GetActiveWindow();
        host.FocusSurface(win::SurfaceOf(inner), false);
        host.FocusSurface(win::SurfaceOf(owner), true);
    });
    Then([&] {
        activeAfter = GetActiveWindow();
        host.PressKey(VK_RETURN);
    });
    Then([&] { host.PressKey(VK_ESCAPE); });
    SetWindowLongPtrA(owner, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(OwnerProc));
    OnApp() = [&] { innerResult = MessageBoxA(outer, "Inner", "Inner", MB_OK); };
    EXPECT_EQ(MessageBoxA(owner, "Outer", "Outer", MB_OKCANCEL), IDCANCEL);
    OnApp() = nullptr;
    ASSERT_NE(inner, nullptr);
    EXPECT_NE(inner, outer);
    EXPECT_EQ(activeAfter, inner);
    EXPECT_EQ(innerResult, IDOK);
}

// The box is the size of its layout, and the host is given exactly that size.
TEST_F(DialogTest, MessageBoxSurfaceHasTheSizeOfItsWindow) {
    RECT window{};
    std::optional<host::SurfaceParams> params;  // a copy: the record goes with the box
    Then([&] {
        const HWND box = GetActiveWindow();
        GetWindowRect(box, &window);
        if (const auto* surface = host.Surface(win::SurfaceOf(box))) params = surface->params;
        host.PressKey(VK_RETURN);
    });
    MessageBoxA(owner, "A short question?", "CorvaneCtrl", MB_YESNOCANCEL | MB_ICONEXCLAMATION);
    ASSERT_TRUE(params);
    EXPECT_EQ(params->screenRect.right - params->screenRect.left, window.right - window.left);
    EXPECT_EQ(params->screenRect.bottom - params->screenRect.top, window.bottom - window.top);
    EXPECT_LT(window.bottom - window.top, 150);  // the text and one row of buttons
    EXPECT_FALSE(params->resizable);
    EXPECT_FALSE(params->minimizeBox);
    EXPECT_FALSE(params->maximizeBox);
    EXPECT_EQ(params->kind, host::SurfaceKind::Dialog);
    EXPECT_EQ(params->owner, win::SurfaceOf(owner));
}

}  // namespace
