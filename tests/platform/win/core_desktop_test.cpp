// What the window system does for a desktop with a window manager: the frame's offer for each
// style, key chords whose modifiers are let go first, and windows destroyed from outside.
#include "tests/platform/win/core_fixture.h"

using coretest::CoreTest;

namespace {

struct FrameCase {
    DWORD style;
    bool resizable;
    bool minimizeBox;
    bool maximizeBox;
};

TEST_F(CoreTest, TheHostIsToldWhatTheFrameOffersByTheStyle) {
    const FrameCase cases[] = {
        {WS_OVERLAPPEDWINDOW, true, true, true},
        {WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX, false, true, false},
        {WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MAXIMIZEBOX, true, false, true},
        // A modal frame, as dialog templates and message boxes have it.
        {WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, false, false, false},
        // The boxes exist only beside a system menu.
        {WS_POPUP | WS_CAPTION | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX, true, false, false},
    };
    for (const FrameCase& c : cases) {
        const HWND top = MakeTop(120, 80, c.style);
        const host::HeadlessHost::SurfaceRecord* surface = host.Surface(win::SurfaceOf(top));
        ASSERT_NE(surface, nullptr);
        EXPECT_EQ(surface->params.resizable, c.resizable) << std::hex << c.style;
        EXPECT_EQ(surface->params.minimizeBox, c.minimizeBox) << std::hex << c.style;
        EXPECT_EQ(surface->params.maximizeBox, c.maximizeBox) << std::hex << c.style;
        DestroyWindow(top);
    }
}

struct ChordCase {
    const char* name;
    std::vector<std::pair<int, bool>> keys;  // key, down
    int contextMenus;
    int menuBarEntries;
};

// F10 acts when it is released, by what was held when it went down: a quick Shift+F10 lets
// go of Shift first, and is still Shift+F10.
TEST_F(CoreTest, F10ActsByTheModifiersHeldWhenItWentDown) {
    const ChordCase cases[] = {
        {"Shift released last", {{VK_SHIFT, true}, {VK_F10, true}, {VK_F10, false}, {VK_SHIFT, false}}, 1, 0},
        {"Shift released first", {{VK_SHIFT, true}, {VK_F10, true}, {VK_SHIFT, false}, {VK_F10, false}}, 1, 0},
        {"F10 alone", {{VK_F10, true}, {VK_F10, false}}, 0, 1},
        {"Shift pressed after F10", {{VK_F10, true}, {VK_SHIFT, true}, {VK_F10, false}, {VK_SHIFT, false}}, 0, 1},
        {"Control released first", {{VK_CONTROL, true}, {VK_F10, true}, {VK_CONTROL, false}, {VK_F10, false}}, 0, 0},
    };
    for (const ChordCase& c : cases) {
        const HWND top = MakeTop();
        const HWND child = MakeChild(top, 1, RECT{0, 0, 50, 50});
        SetFocus(child);
        int keyMenu = 0;
        rec.handler = [&](HWND h, UINT m, WPARAM w, LPARAM, LRESULT& r) {
            if (h == top && m == WM_SYSCOMMAND && (w & 0xFFF0) == SC_KEYMENU) {
                ++keyMenu;
                r = 0;
                return true;
            }
            return false;
        };
        rec.log.clear();
        for (const auto& [key, down] : c.keys) {
            if (down) {
                host.KeyDown(key);
            } else {
                host.KeyUp(key);
            }
        }
        win::PumpPending();
        int contextMenus = 0;
        for (const auto& r : rec.log) {
            contextMenus += r.hwnd == child && r.message == WM_CONTEXTMENU && GET_X_LPARAM(r.lParam) == -1 ? 1 : 0;
        }
        EXPECT_EQ(contextMenus, c.contextMenus) << c.name;
        EXPECT_EQ(keyMenu, c.menuBarEntries) << c.name;
        rec.handler = nullptr;
        DestroyWindow(top);
    }
}

// A window another program destroys is destroyed as DestroyWindow does it (its owned windows
// first), without being asked to close.
TEST_F(CoreTest, AWindowDestroyedFromOutsideGoesWithoutBeingAskedToClose) {
    const HWND top = MakeTop();
    const HWND child = MakeChild(top, 1, RECT{0, 0, 50, 50});
    const HWND owned = CreateWindowExA(0, "CoreRecording", "owned", WS_POPUP | WS_CAPTION | WS_VISIBLE, 10, 10, 80, 60,
                                       top, nullptr, nullptr, nullptr);
    ASSERT_NE(owned, nullptr);
    const HWND other = MakeTop();
    rec.log.clear();
    host.DestroyFromOutside(win::SurfaceOf(top));
    win::PumpPending();
    EXPECT_FALSE(IsWindow(top));
    EXPECT_FALSE(IsWindow(child));
    EXPECT_FALSE(IsWindow(owned));
    EXPECT_TRUE(IsWindow(other));
    EXPECT_EQ(rec.Count(top, WM_DESTROY), 1);
    EXPECT_EQ(rec.Count(child, WM_DESTROY), 1);
    EXPECT_EQ(rec.Count(owned, WM_DESTROY), 1);
    EXPECT_EQ(rec.Count(top, WM_CLOSE), 0);
    EXPECT_EQ(rec.Count(top, WM_SYSCOMMAND), 0);
    // The owned window was destroyed before its owner.
    std::vector<HWND> order;
    for (const auto& r : rec.log) {
        if (r.message == WM_DESTROY) order.push_back(r.hwnd);
    }
    ASSERT_FALSE(order.empty());
    EXPECT_EQ(order.front(), owned);
    EXPECT_EQ(host.Surface(win::SurfaceOf(other)) != nullptr, true);
}

}  // namespace
