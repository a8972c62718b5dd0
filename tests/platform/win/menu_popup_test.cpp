// Popup menus and the menu bar driven by scripted keys and clicks: choosing, refusing grayed
// items, nested popups, notifications, and the Alt / mnemonic / Enter route through the bar.
#include <functional>

#include "platform/win/menu/menu_tracker.h"
#include "tests/platform/win/menu_fixture.h"

using menutest::MenuTest;

namespace {

constexpr UINT ID_COPY = 57634;
constexpr UINT ID_PASTE = 57637;
constexpr UINT ID_NESTED = 32776;

class PopupMenus : public MenuTest {
protected:
    PopupMenus() {
        popup = CreatePopupMenu();
        AppendMenuA(popup, MF_STRING, ID_COPY, "&Copy");
        AppendMenuA(popup, MF_STRING | MF_DISABLED | MF_GRAYED, ID_PASTE, "&Paste");
        AppendMenuA(popup, MF_SEPARATOR, 0, nullptr);
        nested = CreatePopupMenu();
        AppendMenuA(nested, MF_STRING, 32775, "3 Bytes");
        AppendMenuA(nested, MF_STRING, ID_NESTED, "&4 Bytes");
        AppendMenuA(popup, MF_POPUP, reinterpret_cast<UINT_PTR>(nested), "&Length");
        frame = MakeFrame();
        // Each time the queue runs dry the next step of the script feeds more input; when the
        // script is done the desktop reports no more input.
        desktop.SetIdleHandler([this] {
            if (step >= script.size()) return false;
            script[step++]();
            return true;
        });
    }
    ~PopupMenus() override { DestroyMenu(popup); }

    UINT Track(UINT flags = TPM_RETURNCMD) { return static_cast<UINT>(TrackPopupMenu(popup, flags, 100, 120, 0, frame, nullptr)); }

    // A click on item `item` of popup level `level`, given in the frame surface's coordinates.
    void ClickItem(int level, int item) {
        RECT r{};
        ASSERT_TRUE(win::menu::OpenItemScreenRect(level, item, r));
        RECT wr{};
        GetWindowRect(frame, &wr);
        host.Click((r.left + r.right) / 2 - wr.left, (r.top + r.bottom) / 2 - wr.top, host::MouseButton::Left,
                   win::SurfaceOf(frame));
    }

    void Keys(std::vector<int> keys) {
        script.push_back([this, keys] {
            for (int k : keys) host.PressKey(k);
        });
    }

    HMENU popup = nullptr;
    HMENU nested = nullptr;
    HWND frame = nullptr;
    std::vector<std::function<void()>> script;
    std::size_t step = 0;
};

TEST_F(PopupMenus, ArrowsAndEnterChooseAndReturnTheCommand) {
    Keys({VK_DOWN, VK_RETURN});
    EXPECT_EQ(Track(), ID_COPY);
    // The popup is gone once the call returns.
    RECT gone{};
    EXPECT_FALSE(win::menu::OpenItemScreenRect(0, 0, gone));
}

TEST_F(PopupMenus, HomeAndEndJumpAndEnterOnAPopupItemOpensIt) {
    Keys({VK_END, VK_RETURN, VK_RETURN});  // Length, open it, its first item
    EXPECT_EQ(Track(), 32775u);
    script.clear();
    step = 0;
    Keys({VK_END, VK_HOME, VK_RETURN});
    EXPECT_EQ(Track(), ID_COPY);
}

TEST_F(PopupMenus, GrayedItemIsRefusedByKeyboardAndMouse) {
    // Enter on the grayed item leaves the menu open; Escape then closes it with no choice.
    Keys({VK_DOWN, VK_DOWN, VK_RETURN});
    script.push_back([this] { ClickItem(0, 1); });
    Keys({VK_ESCAPE});
    EXPECT_EQ(Track(), 0u);
    EXPECT_EQ(step, script.size());  // the menu stayed open through the whole script
}

TEST_F(PopupMenus, MouseChoosesAnEnabledItem) {
    script.push_back([this] { ClickItem(0, 0); });
    EXPECT_EQ(Track(), ID_COPY);
}

TEST_F(PopupMenus, NestedPopupOpensWithRightAndTakesMnemonics) {
    // Down three times skips the separator: Copy, Paste, Length.
    Keys({VK_DOWN, VK_DOWN, VK_DOWN, VK_RIGHT});
    script.push_back([this] {
        RECT r{};
        EXPECT_TRUE(win::menu::OpenItemScreenRect(1, 0, r));  // the nested level is open
        host.PressKey('4', '4');
    });
    EXPECT_EQ(Track(), ID_NESTED);
    // WM_INITMENUPOPUP came for the popup and then for the nested one.
    std::vector<WPARAM> inits;
    for (const auto& m : menutest::FrameLog())
        if (m.message == WM_INITMENUPOPUP) inits.push_back(m.wParam);
    EXPECT_EQ(inits, (std::vector<WPARAM>{reinterpret_cast<WPARAM>(popup), reinterpret_cast<WPARAM>(nested)}));
}

TEST_F(PopupMenus, HoveringAPopupItemOpensItsSubmenuAndAClickThereChooses) {
    script.push_back([this] {
        RECT r{};
        ASSERT_TRUE(win::menu::OpenItemScreenRect(0, 3, r));
        RECT wr{};
        GetWindowRect(frame, &wr);
        host.MouseMove((r.left + r.right) / 2 - wr.left, (r.top + r.bottom) / 2 - wr.top, win::SurfaceOf(frame));
    });
    script.push_back([this] { ClickItem(1, 1); });
    EXPECT_EQ(Track(), ID_NESTED);
}

TEST_F(PopupMenus, AClickOutsideDismissesTheMenu) {
    script.push_back([this] { host.Click(5, 5, host::MouseButton::Left, win::SurfaceOf(frame)); });
    Keys({VK_DOWN, VK_RETURN});  // never reached: the click ended the menu
    EXPECT_EQ(Track(), 0u);
    EXPECT_EQ(step, 1u);
}

TEST_F(PopupMenus, WithoutReturnCmdTheCommandIsPostedToTheOwner) {
    script.push_back([this] { host.PressKey('C', 'c'); });
    EXPECT_EQ(Track(0), TRUE);
    EXPECT_TRUE(Commands().empty());  // not yet: it is posted
    win::PumpPending();
    EXPECT_EQ(Commands(), (std::vector<WORD>{static_cast<WORD>(ID_COPY)}));
}

TEST_F(PopupMenus, HighlightSendsMenuSelectAndClosingSendsTheEnd) {
    Keys({VK_DOWN, VK_ESCAPE});
    EXPECT_EQ(Track(), 0u);
    std::vector<std::pair<WPARAM, LPARAM>> selects;
    for (const auto& m : menutest::FrameLog())
        if (m.message == WM_MENUSELECT) selects.emplace_back(m.wParam, m.lParam);
    ASSERT_EQ(selects.size(), 2u);
    EXPECT_EQ(LOWORD(selects[0].first), ID_COPY);
    EXPECT_TRUE(HIWORD(selects[0].first) & MF_HILITE);
    EXPECT_EQ(selects[0].second, reinterpret_cast<LPARAM>(popup));
    EXPECT_EQ(selects[1].first, MAKEWPARAM(0, 0xFFFF));
    EXPECT_EQ(selects[1].second, 0);
}

TEST_F(PopupMenus, PopupIsKeptOnTheScreen) {
    Keys({VK_ESCAPE});
    script.insert(script.begin(), [this] {
        RECT r{};
        ASSERT_TRUE(win::menu::OpenItemScreenRect(0, 0, r));
        const host::Rect screen = host.ScreenRect();
        EXPECT_LE(r.right, screen.right);
        EXPECT_GE(r.left, screen.left);
    });
    EXPECT_EQ(static_cast<UINT>(TrackPopupMenu(popup, TPM_RETURNCMD, 5000, 5000, 0, frame, nullptr)), 0u);
}

TEST_F(PopupMenus, NearTheRightEdgeThePopupFlipsAndTheSubmenuOpensToTheLeft) {
    const host::Rect screen = host.ScreenRect();
    const int x = screen.right - 10;
    RECT first{}, nestedItem{};
    Keys({VK_UP, VK_RIGHT});  // up wraps to the last item, Length; Right opens it
    script.push_back([&] {
        EXPECT_TRUE(win::menu::OpenItemScreenRect(0, 0, first));
        EXPECT_TRUE(win::menu::OpenItemScreenRect(1, 0, nestedItem));
        host.PressKey(VK_ESCAPE);
        host.PressKey(VK_ESCAPE);
    });
    EXPECT_EQ(static_cast<UINT>(TrackPopupMenu(popup, TPM_RETURNCMD, x, 200, 0, frame, nullptr)), 0u);
    EXPECT_LE(first.right, x + 1);      // the popup stands left of the point
    EXPECT_GT(first.right - first.left, 20);
    EXPECT_LT(nestedItem.right, first.right);  // the submenu opened to the left of its parent
    EXPECT_GE(nestedItem.left, screen.left);
}

class MenuBar : public PopupMenus {
protected:
    MenuBar() {
        bar = CreateMenu();
        AppendMenuA(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(popup), "&Edit");
        AppendMenuA(bar, MF_STRING, 32777, "&Test Controls");
        SetMenu(frame, bar);
        popup = nullptr;  // the bar owns it now
        desktop.SetIdleHandler(nullptr);
    }
    ~MenuBar() override {
        SetMenu(frame, nullptr);
        DestroyMenu(bar);
    }
    HMENU bar = nullptr;
};

TEST_F(MenuBar, AltThenMnemonicThenEnterChoosesAnItem) {
    host.PressKey(VK_MENU);                     // Alt alone enters the bar
    host.PressKey('E', 'e');                    // E opens Edit with its first item selected
    host.PressKey(VK_RETURN);                   // Enter chooses Copy
    win::PumpPending();
    EXPECT_EQ(Commands(), (std::vector<WORD>{static_cast<WORD>(ID_COPY)}));
    EXPECT_EQ(Messages(WM_INITMENU).size(), 1u);
}

TEST_F(MenuBar, AltMnemonicChoosesACommandOnTheBar) {
    host.PressKey('T', 't', host::KeyModifiers{false, false, true});  // Alt+T
    win::PumpPending();
    EXPECT_EQ(Commands(), (std::vector<WORD>{32777}));
}

TEST_F(MenuBar, GrayedItemInADropDownIsRefused) {
    host.PressKey(VK_F10);
    host.PressKey(VK_DOWN);     // opens Edit, Copy selected
    host.PressKey(VK_DOWN);     // Paste (grayed)
    host.PressKey(VK_RETURN);   // refused
    host.PressKey('P', 'p');    // its mnemonic is refused too
    host.PressKey(VK_ESCAPE);   // back to the bar
    host.PressKey(VK_ESCAPE);   // out of the menu
    win::PumpPending();
    EXPECT_TRUE(Commands().empty());
    EXPECT_EQ(win::menu::BarHighlight(frame), -1);
}

TEST_F(MenuBar, ClickOnTheBarOpensTheDropDownAndAClickChooses) {
    RECT wr{};
    GetWindowRect(frame, &wr);
    POINT client{0, 0};
    ClientToScreen(frame, &client);
    // The bar lies just above the client area; its first item starts at the left.
    const int barY = client.y - GetSystemMetrics(SM_CYMENU) / 2 - wr.top;
    const int barX = client.x - wr.left + 8;
    desktop.SetIdleHandler([&, done = false]() mutable {
        if (done) return false;
        done = true;
        ClickItem(0, 0);
        return true;
    });
    host.Click(barX, barY, host::MouseButton::Left, win::SurfaceOf(frame));
    win::PumpPending();
    EXPECT_EQ(Commands(), (std::vector<WORD>{static_cast<WORD>(ID_COPY)}));
}

}  // namespace

namespace {

TEST_F(MenuTest, BarWrapsIntoMoreRowsWhenTheWindowIsNarrow) {
    const HMENU bar = CreateMenu();
    for (const char* text : {"&File", "&Edit", "&View", "&Help", "&Test Controls"}) AppendMenuA(bar, MF_STRING, 1, text);
    const HWND wide = MakeFrame(bar, 400, 200);
    RECT client{}, window{};
    GetClientRect(wide, &client);
    GetWindowRect(wide, &window);
    const int oneRow = (window.bottom - window.top) - client.bottom;
    MoveWindow(wide, 40, 40, 120, 200, TRUE);
    GetClientRect(wide, &client);
    GetWindowRect(wide, &window);
    EXPECT_GE((window.bottom - window.top) - client.bottom, oneRow + GetSystemMetrics(SM_CYMENU));
    // A press on the bar hits it, wherever it wraps.
    POINT origin{0, 0};
    ClientToScreen(wide, &origin);
    EXPECT_EQ(SendMessageA(wide, WM_NCHITTEST, 0, MAKEPOINTLPARAM(origin.x + 5, origin.y - 3)), HTMENU);
}

}  // namespace
