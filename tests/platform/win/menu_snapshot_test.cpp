// Pictures of the menu bar and an open drop-down with a nested popup, written as PNG files
// for a look, with pixel checks of the highlight, check marks and grayed text.
#include <filesystem>

#include "platform/automation/snapshot.h"
#include "platform/win/menu/menu_tracker.h"
#include "tests/platform/win/menu_fixture.h"

namespace {

// Runs one menu session from a script in an idle handler, saving pictures of the bar and three
// popups and reading single pixels on the way. The constructor builds the menus and the frame; the
// test installs the handler and then pumps messages, and each time input runs out the handler
// takes its next stage. Keys sent in one stage show their effect in the next, so the stages depend
// on their order.
class MenuSnapshot : public menutest::MenuTest {
protected:
    MenuSnapshot() {
        // Path() only joins names, so the directory has to exist before a picture is written. A
        // directory left from an earlier run is no error.
        std::filesystem::create_directories(std::string(CORVANE_BINARY_DIR) + "/snapshots");
        bar = CreateMenu();
        file = CreatePopupMenu();
        AppendMenuA(file, MF_STRING, 57600, "&New\tCtrl+N");
        AppendMenuA(file, MF_STRING, 57601, "&Open...\tCtrl+O");
        // A separator takes an index like other items, so "Recent File" below is item 3, the index
        // the test asks for.
        AppendMenuA(file, MF_SEPARATOR, 0, nullptr);
        AppendMenuA(file, MF_STRING | MF_GRAYED, 57616, "Recent File");
        AppendMenuA(file, MF_SEPARATOR, 0, nullptr);
        AppendMenuA(file, MF_STRING, 57665, "E&xit");
        view = CreatePopupMenu();
        AppendMenuA(view, MF_STRING | MF_CHECKED, 32771, "Show &Address");
        AppendMenuA(view, MF_SEPARATOR, 0, nullptr);
        const HMENU length = CreatePopupMenu();
        AppendMenuA(length, MF_STRING, 32773, "1 Byte");
        AppendMenuA(length, MF_STRING | MF_CHECKED, 32775, "3 Bytes");
        // MF_POPUP ties the submenu to its parent, which is why length needs no field of its own.
        AppendMenuA(view, MF_POPUP, reinterpret_cast<UINT_PTR>(length), "SetAdressLength...");
        AppendMenuA(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(file), "&File");
        AppendMenuA(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(view), "&View");
        AppendMenuA(bar, MF_STRING, 32777, "&Test Controls");
        frame = MakeFrame(bar, 360, 240);
    }
    static std::string Path(const char* name) { return std::string(CORVANE_BINARY_DIR) + "/snapshots/" + name; }
    // Takes a point in screen coordinates, as OpenItemScreenRect gives them. A window DC starts at
    // the window's outer corner, so the corner is subtracted: with a window at x = 40, screen x =
    // 57 reads column 17.
    static COLORREF ScreenPixel(HWND top, POINT screen) {
        RECT wr{};
        GetWindowRect(top, &wr);
        HDC dc = GetWindowDC(top);
        const COLORREF c = GetPixel(dc, screen.x - wr.left, screen.y - wr.top);
        ReleaseDC(top, dc);
        return c;
    }
    // Level 0 is the drop-down and level 1 the popup nested in it. The handle belongs to what is
    // open now, so each stage asks again.
    static HWND PopupAt(int level) { return win::menu::OpenLevelWindow(level); }

    HMENU bar = nullptr, file = nullptr, view = nullptr;
    HWND frame = nullptr;
};

TEST_F(MenuSnapshot, DropDownWithCheckMarksGrayedItemsAndANestedPopup) {
    // Lives outside the handler so that it can be tested after the loop; it stays 0 if stage 3 is
    // never reached.
    int checks = 0;
    desktop.SetIdleHandler([&, stage = 0]() mutable {
        ++stage;
        if (stage == 1) {
            host.PressKey('F', 'f', host::KeyModifiers{false, false, true});  // Alt+F opens File
        } else if (stage == 2) {
            // Lets waiting paint messages through, so that the pictures and pixels show the menu
            // as drawn.
            win::PumpPending();
            std::string error;
            EXPECT_TRUE(automation::WriteWindowPng(frame, Path("menu_bar.png"), &error)) << error;
            const HWND popup = PopupAt(0);
            EXPECT_NE(popup, nullptr);
            // The ASSERT macros return void and cannot stand in a lambda that returns bool, so a
            // missing popup is recorded above and its picture skipped here.
            if (popup) {
                EXPECT_TRUE(automation::WriteWindowPng(popup, Path("menu_file.png"), &error)) << error;
            }
            // The first item is highlighted; the grayed one (fourth) shows no text colour.
            RECT first{}, grayed{};
            win::menu::OpenItemScreenRect(0, 0, first);
            win::menu::OpenItemScreenRect(0, 3, grayed);
            // The point lies close to the row's top right corner, to read the background and not a
            // letter.
            EXPECT_EQ(ScreenPixel(popup, POINT{first.right - 3, first.top + 2}), GetSysColor(COLOR_HIGHLIGHT));
            bool menuText = false;
            for (int y = grayed.top; y < grayed.bottom; ++y)
                for (int x = grayed.left; x < grayed.right; ++x)
                    menuText = menuText || ScreenPixel(popup, POINT{x, y}) == GetSysColor(COLOR_MENUTEXT);
            EXPECT_FALSE(menuText);
            // "New" has no submenu, so Right moves on to View. One Down then reaches item 2 only
            // because View opens with item 0 highlighted and the separator at 1 is passed over.
            host.PressKey(VK_RIGHT);  // over to View
            host.PressKey(VK_DOWN);   // to the nested popup (the separator is skipped)
            host.PressKey(VK_RIGHT);  // open it
        } else if (stage == 3) {
            win::PumpPending();
            std::string error;
            const HWND nested = PopupAt(1);
            EXPECT_NE(nested, nullptr);
            if (nested) {
                EXPECT_TRUE(automation::WriteWindowPng(nested, Path("menu_nested.png"), &error)) << error;
            }
            // Level 0 is now View's popup, since File's closed when Right moved along the bar.
            const HWND viewPopup = PopupAt(0);
            if (viewPopup) {
                EXPECT_TRUE(automation::WriteWindowPng(viewPopup, Path("menu_view.png"), &error)) << error;
            }
            // The checked first item of View carries a check mark in its left column.
            RECT checked{};
            win::menu::OpenItemScreenRect(0, 0, checked);
            // Counts pixels in menu text colour within the leftmost 18 columns; each match adds 1.
            // The highlight has moved to item 2, so this row is drawn in its normal colours.
            for (int y = checked.top; y < checked.bottom; ++y)
                for (int x = checked.left; x < checked.left + 18; ++x)
                    checks += ScreenPixel(viewPopup, POINT{x, y}) == GetSysColor(COLOR_MENUTEXT);
            // One Escape for each level: the nested popup, View, and the bar itself.
            host.PressKey(VK_ESCAPE);
            host.PressKey(VK_ESCAPE);
            host.PressKey(VK_ESCAPE);
        } else {
            // Stage 4 and later report that no input is left.
            return false;
        }
        return true;
    });
    win::PumpPending();
    MSG msg;
    // Nothing here posts a quit message, so the loop ends through the handler's false.
    while (GetMessageA(&msg, nullptr, 0, 0)) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    EXPECT_GT(checks, 10);
    // The script uses mnemonics for opening, arrows and Escape, but chooses no item, so no command
    // may arrive.
    EXPECT_TRUE(Commands().empty());
}

}  // namespace
