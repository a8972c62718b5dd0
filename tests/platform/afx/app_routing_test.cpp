/*
 * Drives a running test application with window messages and simulated keys, and checks which
 * target serves a command, how menu items and status bar panes are updated, and how the view and
 * the bar divide the frame. Each test calls Start() first and then reads the result from the
 * shared journal or from the state of the windows and menus. A message sent with SendMessageA has
 * done its work when the call returns, while pressed keys and idle updates show only after Pump().
 * Checks placed before a Pump() therefore pin down the state that the idle work must change.
 */
#include <algorithm>

#include "platform/win/controls.h"
#include "tests/platform/afx/app_fixture.h"

namespace afxtest {
namespace {

using RoutingTest = AppTest;

struct RouteCase {
    UINT id;
    // The complete journal the command must leave, compared as a whole, so a second target that
    // also ran fails the case. An empty list means that no target may record the command.
    std::vector<std::string> expected;
};

// Each command goes to the first target on the route frame -> view -> document ->
// application that serves it, and to no other.
TEST_F(RoutingTest, CommandsGoFrameViewDocumentApplication) {
    ASSERT_TRUE(Start());
    const RouteCase cases[] = {
        {ID_ALL_TARGETS, {"frame:all"}},
        {ID_VIEW_DOC_APP, {"view:view-doc-app"}},
        {ID_DOC_APP, {"doc:doc-app"}},
        {ID_APP_ONLY, {"app:app-only"}},
        {ID_NOBODY, {}},
    };
    for (const RouteCase& c : cases) {
        // Drops the entries of the case before, since the comparison below is with the whole list.
        TheJournal().calls.clear();
        ::SendMessageA(Frame()->GetSafeHwnd(), WM_COMMAND, c.id, 0);
        EXPECT_EQ(TheJournal().calls, c.expected) << "command " << c.id;
    }
}

TEST_F(RoutingTest, MenuItemsWithoutAHandlerAreGrayedWhenTheirPopupOpens) {
    ASSERT_TRUE(Start());
    HMENU edit = OpenPopup(1);
    // GetMenuState answers -1, with all bits set, for an id the menu lacks, so the EXPECT_FALSE
    // checks below also show that those items exist.
    auto grayed = [&](UINT id) { return (::GetMenuState(edit, id, MF_BYCOMMAND) & MF_GRAYED) != 0; };
    EXPECT_TRUE(grayed(ID_EDIT_COPY));
    EXPECT_TRUE(grayed(ID_NOBODY));
    EXPECT_FALSE(grayed(ID_ALL_TARGETS));
    EXPECT_FALSE(grayed(ID_VIEW_DOC_APP));
    EXPECT_FALSE(grayed(ID_DOC_APP));
    EXPECT_FALSE(grayed(ID_APP_ONLY));

    HMENU file = OpenPopup(0);
    for (UINT id : {ID_FILE_NEW, ID_FILE_OPEN, ID_FILE_SAVE, ID_FILE_SAVE_AS, ID_APP_EXIT})
        EXPECT_EQ(::GetMenuState(file, id, MF_BYCOMMAND) & MF_GRAYED, 0u) << id;
    // The recent-file placeholder while the list is empty.
    EXPECT_NE(::GetMenuState(file, ID_FILE_MRU_FILE1, MF_BYCOMMAND) & MF_GRAYED, 0u);
    EXPECT_EQ(MenuText(file, 5), "Recent File");
}

TEST_F(RoutingTest, ACommandOnTheMenuBarIsGrayedAtIdleWhenNobodyServesIt) {
    ASSERT_TRUE(Start());
    HMENU bar = ::GetMenu(Frame()->GetSafeHwnd());
    // The item must start out enabled, otherwise the check after Pump() could not show that the
    // idle update grayed it.
    ASSERT_EQ(::GetMenuState(bar, ID_BAR_COMMAND, MF_BYCOMMAND) & MF_GRAYED, 0u);
    Pump();
    EXPECT_NE(::GetMenuState(bar, ID_BAR_COMMAND, MF_BYCOMMAND) & MF_GRAYED, 0u);
}

// A key message is offered to the focus window and its parents up to the frame, and only
// then to the frame's accelerators.
TEST_F(RoutingTest, KeysPassTheWindowsFromTheFocusUpBeforeTheAccelerators) {
    ASSERT_TRUE(Start());
    View()->SetFocus();
    ASSERT_EQ(::GetFocus(), View()->GetSafeHwnd());
    // The second modifier is Ctrl and the third is Alt, as the Ctrl+N and Alt+F tests below show.
    host.PressKey('K', 0, host::KeyModifiers{false, true, false});
    Pump();
    std::vector<std::string> keyK;
    // Entries end in a colon and the key code, so for 'K' only those ending in ":75" are kept and
    // messages for other keys do not disturb the order checked.
    for (const std::string& s : TheJournal().preTranslated)
        if (s.ends_with(":" + std::to_string('K'))) keyK.push_back(s);
    EXPECT_EQ(keyK, (std::vector<std::string>{"view:75", "frame:75"}));
    // Both windows let the key pass, so the accelerator turns it into one command, which only the
    // application serves.
    EXPECT_EQ(TheJournal().calls, (std::vector<std::string>{"app:app-only"}));
}

TEST_F(RoutingTest, AWindowThatSwallowsAKeyStopsTheAccelerator) {
    ASSERT_TRUE(Start());
    View()->SetFocus();
    TheJournal().viewSwallowsKeys = true;
    host.PressKey('N', 0, host::KeyModifiers{false, true, false});
    Pump();
    // The one update is from the document made by Start(); the swallowed key has added none.
    EXPECT_EQ(TheJournal().initialUpdates, 1);
    TheJournal().viewSwallowsKeys = false;
    // The same key without the swallowing raises the count from 1 to 2, which proves that the
    // accelerator exists and that the view was what stopped it before.
    host.PressKey('N', 0, host::KeyModifiers{false, true, false});
    Pump();
    EXPECT_EQ(TheJournal().initialUpdates, 2) << "Ctrl+N should have made a new document";
}

TEST_F(RoutingTest, StatusBarShowsReadyAndThePromptOfTheHighlightedItem) {
    ASSERT_TRUE(Start());
    CStatusBar& bar = Frame()->statusBar;
    EXPECT_EQ(bar.GetPaneText(0).str(), "Ready");
    // WM_MENUSELECT carries the item id in the low word, flags in the high word and the menu
    // handle in lParam, so highlighting can be imitated without opening the menu.
    HMENU file = ::GetSubMenu(::GetMenu(Frame()->GetSafeHwnd()), 0);
    ::SendMessageA(Frame()->GetSafeHwnd(), WM_MENUSELECT, MAKEWPARAM(ID_FILE_NEW, 0),
                   reinterpret_cast<LPARAM>(file));
    EXPECT_EQ(bar.GetPaneText(0).str(), "Create a new document");
    ::SendMessageA(Frame()->GetSafeHwnd(), WM_MENUSELECT, MAKEWPARAM(ID_NOBODY, 0),
                   reinterpret_cast<LPARAM>(file));
    // An item without a prompt must empty the pane; the text of the item highlighted before may
    // not stay.
    EXPECT_EQ(bar.GetPaneText(0).str(), "");
    ::SendMessageA(Frame()->GetSafeHwnd(), WM_MENUSELECT, MAKEWPARAM(0, 0xFFFF), 0);
    // Flags of 0xFFFF with a null menu are how Windows reports that the menu was closed, and that
    // brings the idle text back.
    EXPECT_EQ(bar.GetPaneText(0).str(), "Ready");
}

TEST_F(RoutingTest, LockKeyIndicatorsFollowTheKeyboardAtIdle) {
    ASSERT_TRUE(Start());
    CStatusBar& bar = Frame()->statusBar;
    Pump();
    // Panes 1 and 3 belong to Caps Lock and Scroll Lock. Neither key belongs to pane 2, which must
    // stay empty throughout.
    EXPECT_EQ(bar.GetPaneText(1).str(), "");
    EXPECT_EQ(bar.GetPaneText(2).str(), "");
    EXPECT_EQ(bar.GetPaneText(3).str(), "");
    host.PressKey(VK_CAPITAL);
    host.PressKey(VK_SCROLL);
    Pump();
    EXPECT_EQ(bar.GetPaneText(1).str(), "CAP");
    EXPECT_EQ(bar.GetPaneText(2).str(), "");
    EXPECT_EQ(bar.GetPaneText(3).str(), "SCRL");
    // A second press switches the lock off again, and the pane is cleared only by the idle work in
    // the next Pump().
    host.PressKey(VK_CAPITAL);
    Pump();
    EXPECT_EQ(bar.GetPaneText(1).str(), "");
}

TEST_F(RoutingTest, StatusBarCommandHidesAndShowsTheBarWithItsCheckMark) {
    ASSERT_TRUE(Start());
    // The handle is taken once and used to the end, because the command only hides the bar and
    // does not destroy it.
    HWND barWnd = Frame()->statusBar.GetSafeHwnd();
    CRect viewRect;
    ::GetClientRect(View()->GetSafeHwnd(), &viewRect);
    HMENU view = OpenPopup(2);
    EXPECT_NE(::GetMenuState(view, ID_VIEW_STATUS_BAR, MF_BYCOMMAND) & MF_CHECKED, 0u);

    ::SendMessageA(Frame()->GetSafeHwnd(), WM_COMMAND, ID_VIEW_STATUS_BAR, 0);
    EXPECT_FALSE(::IsWindowVisible(barWnd));
    CRect grown;
    ::GetClientRect(View()->GetSafeHwnd(), &grown);
    EXPECT_GT(grown.Height(), viewRect.Height()) << "the view takes the bar's room";
    // The check mark is brought up to date when the popup opens, so the popup has to be opened
    // again to see the new state.
    view = OpenPopup(2);
    EXPECT_EQ(::GetMenuState(view, ID_VIEW_STATUS_BAR, MF_BYCOMMAND) & MF_CHECKED, 0u);

    ::SendMessageA(Frame()->GetSafeHwnd(), WM_COMMAND, ID_VIEW_STATUS_BAR, 0);
    EXPECT_TRUE(::IsWindowVisible(barWnd));
    CRect back;
    ::GetClientRect(View()->GetSafeHwnd(), &back);
    EXPECT_EQ(back.Height(), viewRect.Height());
    EXPECT_EQ(Frame()->statusBar.GetCount(), 4);
}

TEST_F(RoutingTest, ViewAndStatusBarShareTheClientArea) {
    ASSERT_TRUE(Start());
    CRect client;
    ::GetClientRect(Frame()->GetSafeHwnd(), &client);
    CRect viewRect;
    ::GetWindowRect(View()->GetSafeHwnd(), &viewRect);
    CRect barRect;
    ::GetWindowRect(Frame()->statusBar.GetSafeHwnd(), &barRect);
    EXPECT_EQ(barRect.Width(), client.Width());
    EXPECT_GT(barRect.Height(), 0);
    // Both rectangles come from GetWindowRect and are in screen coordinates, so their edges can be
    // compared. The client rectangle starts at 0,0 and is good only for comparing sizes.
    EXPECT_EQ(viewRect.bottom, barRect.top);
    EXPECT_EQ(viewRect.Height() + barRect.Height(), client.Height());
}

}  // namespace
}  // namespace afxtest

namespace afxtest {
namespace {

TEST_F(RoutingTest, ThePromptFollowsTheItemHighlightedWithTheKeyboard) {
    ASSERT_TRUE(Start());
    host.PressKey('F', 0, host::KeyModifiers{false, false, true});  // Alt+F opens File
    // Opening the menu by keyboard highlights its first item, so the first Down reaches Open and
    // the second reaches Save.
    host.PressKey(VK_DOWN);
    host.PressKey(VK_DOWN);
    // The first Escape closes the popup and the second leaves the menu bar. A menu runs a loop of
    // its own, so the closing keys are queued before Pump() starts.
    host.PressKey(VK_ESCAPE);
    host.PressKey(VK_ESCAPE);
    Pump();
    // The pane keeps only its latest text, so the prompts that passed by are looked up in the
    // journal.
    const auto& shown = TheJournal().promptsShown;
    ASSERT_FALSE(shown.empty());
    EXPECT_NE(std::find(shown.begin(), shown.end(), "Open an existing document"), shown.end());
    EXPECT_NE(std::find(shown.begin(), shown.end(), "Save the active document"), shown.end());
    EXPECT_EQ(shown.back(), "Ready");
    EXPECT_EQ(Frame()->statusBar.GetPaneText(0).str(), "Ready");
}

TEST_F(RoutingTest, TheViewIsThePaneChildAndPaintsThroughOnDraw) {
    ASSERT_TRUE(Start());
    EXPECT_EQ(View()->GetDlgCtrlID(), static_cast<int>(AFX_IDW_PANE_FIRST));
    // Lets the paints still pending from startup finish, so that the count taken next grows only
    // by the paint asked for below.
    Pump();
    const int before = TheJournal().draws;
    View()->Invalidate();
    // UpdateWindow sends WM_PAINT at once, past the message queue, so no Pump() is needed before
    // the count is read.
    View()->UpdateWindow();
    EXPECT_EQ(TheJournal().draws, before + 1);
}

TEST_F(RoutingTest, TheSeparatorPaneTakesTheRoomTheIndicatorsLeave) {
    ASSERT_TRUE(Start());
    HWND bar = Frame()->statusBar.GetSafeHwnd();
    // SB_GETPARTS returns the number of panes and fills in the right edge of each one. An edge of
    // -1 means that the pane reaches to the end of the bar.
    auto parts = [&] {
        int edges[4] = {};
        EXPECT_EQ(::SendMessageA(bar, SB_GETPARTS, 4, reinterpret_cast<LPARAM>(edges)), 4);
        return std::vector<int>(edges, edges + 4);
    };
    const auto narrow = parts();
    EXPECT_EQ(narrow[3], -1);
    EXPECT_GT(narrow[1] - narrow[0], 0);
    EXPECT_GT(narrow[2] - narrow[1], 0);
    CRect rect;
    Frame()->GetWindowRect(&rect);
    Frame()->MoveWindow(rect.left, rect.top, rect.Width() + 100, rect.Height());
    const auto wide = parts();
    // With the frame 100 pixels wider, the first edge moves by 100 and the two panes after it keep
    // their widths. The last pane has no edge to compare, as it is -1 both times.
    EXPECT_EQ(wide[0], narrow[0] + 100);
    EXPECT_EQ(wide[1] - wide[0], narrow[1] - narrow[0]);
    EXPECT_EQ(wide[2] - wide[1], narrow[2] - narrow[1]);
}

}  // namespace
}  // namespace afxtest
