// Strings and menus loaded from the program's resources through the framework wrappers.
#include <string>

#include "tests/platform/afx/core_fixture.h"

namespace {

using afxtest::AfxCoreTest;

// Checks string and menu lookups against a resource table built in memory. The constructor notes
// the table registered before, fills its own and registers it by address, so that member must stay
// alive while lookups run. The destructor puts the former table back, which keeps a later test
// from reading a destroyed one. The two tests then look up, through CString and CMenu, the numbers
// entered there as well as numbers that are absent.
class AfxResourceTest : public AfxCoreTest {
protected:
    AfxResourceTest() : previous(win::RegisteredResources()) {
        table.strings = {{101, "Copy"}, {102, std::string(700, 'x') + "end"}};
        win::MenuItemResource edit;
        edit.flags = MF_POPUP;
        edit.text = "&Edit";
        edit.children = {{MF_STRING, ID_EDIT_COPY, "&Copy\tCtrl+C", {}},
                         {MF_STRING | MF_GRAYED, ID_EDIT_PASTE, "&Paste\tCtrl+V", {}}};
        table.menus = {{128, {edit}}};
        win::RegisterResources(&table);
    }
    ~AfxResourceTest() override { win::RegisterResources(previous); }

    win::ResourceTable table;
    const win::ResourceTable* previous;
};

TEST_F(AfxResourceTest, LoadStringFindsShortAndLongEntries) {
    CString s("stale");
    EXPECT_TRUE(s.LoadString(101));
    EXPECT_STREQ(s, "Copy");
    EXPECT_TRUE(s.LoadString(102));
    // 700 times 'x' plus the three letters of "end" gives 703.
    EXPECT_EQ(s.GetLength(), 703);  // longer than the first buffer tried
    EXPECT_STREQ(s.Right(3), "end");
    EXPECT_FALSE(s.LoadString(9999));
    // A failed load empties the string instead of leaving the 703 characters of the load before.
    EXPECT_TRUE(s.IsEmpty());
}

TEST_F(AfxResourceTest, LoadMenuGivesTheMenuWithItsItemStates) {
    CMenu menu;
    ASSERT_TRUE(menu.LoadMenu(128));
    EXPECT_FALSE(menu.LoadMenu(128));  // already holds a menu
    EXPECT_EQ(menu.GetMenuItemCount(), 1);
    CMenu* edit = menu.GetSubMenu(0);
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->GetMenuItemID(0), ID_EDIT_COPY);
    // By command, the lookup starts at the top menu and still finds the item inside its Edit
    // submenu.
    EXPECT_NE(menu.GetMenuState(ID_EDIT_PASTE, MF_BYCOMMAND) & MF_GRAYED, 0u);
    EXPECT_EQ(menu.GetMenuState(ID_EDIT_COPY, MF_BYCOMMAND) & MF_GRAYED, 0u);
    CMenu missing;
    EXPECT_FALSE(missing.LoadMenu(777));
    EXPECT_EQ(missing.m_hMenu, nullptr);
}

}  // namespace
