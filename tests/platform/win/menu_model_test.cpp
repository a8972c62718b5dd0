// The menu model: items by position and by command id inside all popups, states, and menus
// loaded from the resource tables.
#include <cstring>

#include "tests/platform/win/menu_fixture.h"

using menutest::MenuTest;

namespace {

// A menu bar like the program's: popups, a nested popup, separators, a command on the bar.
win::ResourceTable MakeTable() {
    using Item = win::MenuItemResource;
    win::ResourceTable table;
    win::MenuResource menu;
    menu.id = 128;
    Item file{MF_POPUP, 0, "&File", {}};
    // MF_END marks the last item of a list, as in a menu resource, so the nested lists each carry
    // their own.
    file.children = {Item{0, 57600, "&New\tCtrl+N", {}}, Item{MF_SEPARATOR, 0, "", {}},
                     Item{MF_GRAYED, 57616, "Recent File", {}}, Item{MF_END, 57665, "E&xit", {}}};
    // Never put on the bar itself: its children are copied into the popup under View, so the ids
    // 32773 to 32776 occur once in the menu.
    Item length{MF_POPUP, 0, "SetAdressLength...", {}};
    length.children = {Item{0, 32773, "1 Byte", {}}, Item{0, 32774, "2 Bytes", {}},
                       Item{MF_CHECKED, 32775, "3 Bytes", {}}, Item{MF_END, 32776, "4 Bytes", {}}};
    Item view{MF_POPUP, 0, "&View", {}};
    view.children = {Item{MF_CHECKED, 32771, "Show &Address", {}}, Item{MF_SEPARATOR, 0, "", {}},
                     Item{MF_POPUP | MF_END, 0, "SetAdressLength...", length.children}};
    menu.items = {file, view, Item{MF_END, 32777, "&Test Controls", {}}};
    table.menus.push_back(menu);
    return table;
}

class MenuModel : public MenuTest {
protected:
    // The table is registered by address, so it is a member that lives as long as the
    // registration. Registering has to come before LoadMenuA, which looks up menu 128 in it.
    MenuModel() : table(MakeTable()) {
        win::RegisterResources(&table);
        bar = LoadMenuA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(128));
    }
    // Unregisters in the destructor body, which runs before the member `table` is destroyed.
    ~MenuModel() override { win::RegisterResources(nullptr); }

    win::ResourceTable table;
    HMENU bar = nullptr;
};

TEST_F(MenuModel, LoadedMenuKeepsStructureFlagsAndTexts) {
    ASSERT_NE(bar, nullptr);
    ASSERT_EQ(GetMenuItemCount(bar), 3);
    const HMENU file = GetSubMenu(bar, 0);
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(GetMenuItemCount(file), 4);
    EXPECT_EQ(GetMenuItemID(file, 0), 57600u);
    EXPECT_EQ(GetMenuState(file, 1, MF_BYPOSITION) & MF_SEPARATOR, MF_SEPARATOR);
    EXPECT_EQ(GetMenuState(bar, 57616, MF_BYCOMMAND), MF_GRAYED);
    // The bar's command item is no popup, and the popup item reports its item count.
    EXPECT_EQ(GetSubMenu(bar, 2), nullptr);
    EXPECT_EQ(GetMenuItemID(bar, 2), 32777u);
    // A popup item has no command id, which is reported as 0xFFFFFFFF.
    EXPECT_EQ(GetMenuItemID(bar, 1), 0xFFFFFFFFu);
    // For a popup the item count sits above the low byte: View has three items, so the result is
    // 0x300 combined with MF_POPUP.
    EXPECT_EQ(GetMenuState(bar, 1, MF_BYPOSITION), (3u << 8) | MF_POPUP);
    char text[32];
    // The length leaves out the terminating null: five characters up to and including the tab,
    // then six for "Ctrl+N".
    EXPECT_EQ(GetMenuStringA(bar, 57600, text, sizeof text, MF_BYCOMMAND), 11);
    EXPECT_STREQ(text, "&New\tCtrl+N");
    // The size includes the terminating null, so a buffer of 5 keeps four characters of the text.
    EXPECT_EQ(GetMenuStringA(bar, 2, text, 5, MF_BYPOSITION), 4);
    EXPECT_STREQ(text, "&Tes");
}

TEST_F(MenuModel, ItemInNestedPopupIsFoundAndCheckedByCommand) {
    // 32776 lives in View > SetAdressLength..., two levels below the bar.
    EXPECT_EQ(GetMenuState(bar, 32776, MF_CHECKED), 0u);
    // CheckMenuItem returns the state before the call. Neither flag contains MF_BYPOSITION, so the
    // number is taken as a command id.
    EXPECT_EQ(CheckMenuItem(bar, 32776, MF_CHECKED), MF_UNCHECKED);
    EXPECT_EQ(CheckMenuItem(bar, 32775, MF_UNCHECKED), MF_CHECKED);
    EXPECT_EQ(GetMenuState(bar, 32776, MF_CHECKED), MF_CHECKED);
    EXPECT_EQ(GetMenuState(bar, 32775, MF_CHECKED), 0u);
    // Reaches the same item by position: View is item 1 of the bar, the nested popup item 2 of
    // View, and 32776 item 3 in there.
    const HMENU nested = GetSubMenu(GetSubMenu(bar, 1), 2);
    EXPECT_EQ(GetMenuState(nested, 3, MF_BYPOSITION), MF_CHECKED);
}

TEST_F(MenuModel, UnknownIdsAndStaleHandlesAreReported) {
    EXPECT_EQ(GetMenuState(bar, 4242, MF_BYCOMMAND), 0xFFFFFFFFu);
    EXPECT_EQ(CheckMenuItem(bar, 4242, MF_CHECKED), 0xFFFFFFFFu);
    // EnableMenuItem returns a signed BOOL, so its answer for an unknown item is written as -1.
    EXPECT_EQ(EnableMenuItem(bar, 4242, MF_GRAYED), -1);
    // The bar's three items have positions 0 to 2, so 3 is the first one past the end.
    EXPECT_EQ(GetMenuState(bar, 3, MF_BYPOSITION), 0xFFFFFFFFu);
    // The popup handles are fetched now, because a destroyed bar can no longer be asked for them.
    const HMENU view = GetSubMenu(bar, 1);
    const HMENU nested = GetSubMenu(view, 2);
    ASSERT_TRUE(DestroyMenu(bar));
    // Destroying the bar destroyed its popups too.
    EXPECT_FALSE(IsMenu(bar));
    EXPECT_FALSE(IsMenu(view));
    EXPECT_FALSE(IsMenu(nested));
    EXPECT_EQ(GetMenuItemCount(bar), -1);
    EXPECT_FALSE(AppendMenuA(bar, MF_STRING, 1, "x"));
}

TEST_F(MenuModel, EnableReturnsThePreviousState) {
    // The result is the state before the change, here the MF_GRAYED from the resource. The cast
    // matches the signed return type to the unsigned flag.
    EXPECT_EQ(EnableMenuItem(bar, 57616, MF_ENABLED), static_cast<BOOL>(MF_GRAYED));
    EXPECT_EQ(GetMenuState(bar, 57616, MF_BYCOMMAND), 0u);
    // MF_ENABLED is zero, so an item without any state flags counts as enabled.
    EXPECT_EQ(EnableMenuItem(bar, 57600, MF_DISABLED | MF_GRAYED), static_cast<BOOL>(MF_ENABLED));
    EXPECT_EQ(GetMenuState(bar, 57600, MF_BYCOMMAND), MF_DISABLED | MF_GRAYED);
}

TEST_F(MenuModel, InsertModifyDeleteAndRemove) {
    const HMENU file = GetSubMenu(bar, 0);
    // Inserting by command goes into the popup that holds the command, before it.
    ASSERT_TRUE(InsertMenuA(bar, 57616, MF_BYCOMMAND | MF_STRING, 57617, "&1 first.bin"));
    EXPECT_EQ(GetMenuItemCount(file), 5);
    // The list is now 57600, the separator, 57617, 57616: the new item took index 2 and moved the
    // old one to 3.
    EXPECT_EQ(GetMenuItemID(file, 2), 57617u);
    // Modifying replaces id, text and state in place, so the item stays at index 2 but answers to
    // 57618 from now on.
    ASSERT_TRUE(ModifyMenuA(bar, 57617, MF_BYCOMMAND | MF_STRING | MF_CHECKED, 57618, "&1 second.bin"));
    EXPECT_EQ(GetMenuItemID(file, 2), 57618u);
    EXPECT_EQ(GetMenuState(file, 2, MF_BYPOSITION), MF_CHECKED);
    ASSERT_TRUE(DeleteMenu(bar, 57618, MF_BYCOMMAND));
    EXPECT_EQ(GetMenuItemCount(file), 4);
    EXPECT_EQ(GetMenuState(bar, 57618, MF_BYCOMMAND), 0xFFFFFFFFu);
    // A position past the end appends.
    ASSERT_TRUE(InsertMenuA(file, 0xFFFFFFFF, MF_BYPOSITION | MF_STRING, 9, "Last"));
    // The popup was back to four items, so the appended one has index 4.
    EXPECT_EQ(GetMenuItemID(file, 4), 9u);

    // RemoveMenu keeps a popup it takes out; DeleteMenu destroys it.
    const HMENU view = GetSubMenu(bar, 1);
    const HMENU nested = GetSubMenu(view, 2);
    ASSERT_TRUE(RemoveMenu(view, 2, MF_BYPOSITION));
    EXPECT_TRUE(IsMenu(nested));
    // With the nested popup removed, View is down to two items, so appending puts it back at index
    // 2, where the DeleteMenu below expects it.
    ASSERT_TRUE(AppendMenuA(view, MF_POPUP, reinterpret_cast<UINT_PTR>(nested), "Again"));
    ASSERT_TRUE(DeleteMenu(view, 2, MF_BYPOSITION));
    EXPECT_FALSE(IsMenu(nested));
}

TEST_F(MenuModel, MenusMadeByCodeAndAppendChecks) {
    const HMENU popup = CreatePopupMenu();
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(AppendMenuA(popup, MF_STRING, 57634, "Copy"));
    EXPECT_TRUE(AppendMenuA(popup, MF_STRING | MF_DISABLED | MF_GRAYED, 57637, "Paste"));
    // 3 is MF_GRAYED (1) and MF_DISABLED (2) together.
    EXPECT_EQ(GetMenuState(popup, 57637, MF_BYCOMMAND), 3u);
    // A popup item needs a live menu.
    EXPECT_FALSE(AppendMenuA(popup, MF_POPUP, 12345, "Broken"));
    // The refused append left no partial item behind.
    EXPECT_EQ(GetMenuItemCount(popup), 2);
    EXPECT_TRUE(DestroyMenu(popup));
    // The first call made the handle stale, so a second one fails without doing harm.
    EXPECT_FALSE(DestroyMenu(popup));
}

TEST_F(MenuModel, WindowMenuFromCreationAndSetMenu) {
    const HWND frame = MakeFrame(bar);
    EXPECT_EQ(GetMenu(frame), bar);
    RECT withBar{};
    GetClientRect(frame, &withBar);
    // Taking the bar off does not destroy it; the same handle is attached again below.
    ASSERT_TRUE(SetMenu(frame, nullptr));
    EXPECT_EQ(GetMenu(frame), nullptr);
    RECT withoutBar{};
    GetClientRect(frame, &withoutBar);
    // The bar's row comes out of the client area.
    EXPECT_EQ(withoutBar.bottom - withBar.bottom, GetSystemMetrics(SM_CYMENU));
    ASSERT_TRUE(SetMenu(frame, bar));
    EXPECT_EQ(GetMenu(frame), bar);
    // A child window has no menu; its id is not taken for one.
    const HWND child = CreateWindowExA(0, "STATIC", "", WS_CHILD, 0, 0, 5, 5, frame,
                                       reinterpret_cast<HMENU>(static_cast<std::uintptr_t>(7)), nullptr, nullptr);
    EXPECT_EQ(GetMenu(child), nullptr);
    // Refused for the child even though `bar` itself is a valid menu.
    EXPECT_FALSE(SetMenu(child, bar));
}

TEST_F(MenuModel, MissingResourceGivesNoMenu) {
    EXPECT_EQ(LoadMenuA(nullptr, MAKEINTRESOURCEA(999)), nullptr);
    // A name starting with "#" is read as a decimal id, so this finds the same menu as
    // MAKEINTRESOURCEA(128).
    EXPECT_NE(LoadMenuA(nullptr, "#128"), nullptr);
    EXPECT_EQ(LoadMenuA(nullptr, "Main"), nullptr);
}

}  // namespace

namespace {

// Ownership follows attachment: DestroyWindow destroys the menu the window has at that moment,
// popups included.
TEST_F(MenuTest, WindowMenuIsDestroyedWithTheWindowButADetachedOneIsNot) {
    const HMENU bar = CreateMenu();
    const HMENU popup = CreatePopupMenu();
    AppendMenuA(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(popup), "&File");
    const HMENU other = CreateMenu();
    const HWND first = MakeFrame(bar);
    DestroyWindow(first);
    EXPECT_FALSE(IsMenu(bar));
    EXPECT_FALSE(IsMenu(popup));
    // A menu taken off its window before the window goes stays the program's.
    const HWND second = MakeFrame(other);
    // Once detached, the menu no longer goes with the window, so the test has to destroy it itself
    // at the end.
    SetMenu(second, nullptr);
    DestroyWindow(second);
    EXPECT_TRUE(IsMenu(other));
    DestroyMenu(other);
}

}  // namespace

namespace {

// The first request with FALSE creates the window's own copy, and later ones return the same
// handle. A request with TRUE drops that copy and returns null, so a handle kept from before is
// stale.
TEST_F(MenuTest, SystemMenuIsMadeOnceAndRevertedOnRequest) {
    const HWND frame = MakeFrame();
    const HMENU sys = GetSystemMenu(frame, FALSE);
    ASSERT_NE(sys, nullptr);
    EXPECT_EQ(GetSystemMenu(frame, FALSE), sys);
    // Zero means that the close command is there and enabled; a missing one would give 0xFFFFFFFF.
    EXPECT_EQ(GetMenuState(sys, SC_CLOSE, MF_BYCOMMAND), 0u);
    EXPECT_EQ(GetSystemMenu(frame, TRUE), nullptr);
    EXPECT_FALSE(IsMenu(sys));
}

}  // namespace
