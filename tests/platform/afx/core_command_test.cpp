// Command routing through message maps: by id, by id range, by notification code and id;
// update handlers, the check that drops disabled commands, and menu items grayed when no
// handler serves them.
#include <vector>

#include "tests/platform/afx/core_fixture.h"

namespace {

using afxtest::AfxCoreTest;

constexpr UINT ID_ALPHA = 40001;
constexpr UINT ID_BETA = 40002;
constexpr UINT ID_RANGE_FIRST = 40010;
// The range includes both ends, so 40019 is served and 40020 is not.
constexpr UINT ID_RANGE_LAST = 40019;
constexpr UINT ID_DISABLED = 40030;
// Has an extended handler in the derived class that declines and a plain one in the base class.
constexpr UINT ID_DECLINED = 40040;
// Stands in neither message map.
constexpr UINT ID_UNSERVED = 40050;
constexpr UINT CHILD_ID = 256;

class CBaseTarget : public CWnd {
public:
    // One entry for each handler call that logs, in order. 1 and 2 mark the base handlers, 11 and
    // 5000 handlers of the derived class; the others log the command id or notification code they
    // serve.
    std::vector<UINT> log;

protected:
    afx_msg void OnAlpha() { log.push_back(1); }
    afx_msg void OnBeta() { log.push_back(2); }
    afx_msg void OnDeclinedFallback() { log.push_back(ID_DECLINED); }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CBaseTarget, CWnd)
    ON_COMMAND(ID_ALPHA, OnAlpha)
    ON_COMMAND(ID_BETA, OnBeta)
    ON_COMMAND(ID_DECLINED, OnDeclinedFallback)
END_MESSAGE_MAP()

class CTarget : public CBaseTarget {
public:
    bool alphaChecked = false;
    // Kept apart from the log, so a test can ask about this one handler directly.
    bool disabledHandlerRan = false;

protected:
    afx_msg void OnAlphaHere() { log.push_back(11); }
    afx_msg void OnRange(UINT nID) { log.push_back(nID); }
    afx_msg void OnChildChange() { log.push_back(EN_CHANGE); }
    afx_msg void OnChildClicked() { log.push_back(5000); }
    afx_msg void OnDisabled() { disabledHandlerRan = true; }
    afx_msg void OnUpdateDisabled(CCmdUI* ui) { ui->Enable(FALSE); }
    afx_msg void OnUpdateAlpha(CCmdUI* ui) { ui->SetCheck(alphaChecked ? 1 : 0); }
    // Returning FALSE from an ON_COMMAND_EX handler means "not handled", and the search goes on in
    // the base class map. It logs nothing, so the log shows only who served the command in the
    // end.
    afx_msg BOOL OnDeclined(UINT) { return FALSE; }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CTarget, CBaseTarget)
    ON_COMMAND(ID_ALPHA, OnAlphaHere)
    ON_COMMAND_RANGE(ID_RANGE_FIRST, ID_RANGE_LAST, OnRange)
    ON_EN_CHANGE(CHILD_ID, OnChildChange)
    ON_BN_CLICKED(CHILD_ID + 1, OnChildClicked)
    ON_COMMAND(ID_DISABLED, OnDisabled)
    ON_UPDATE_COMMAND_UI(ID_DISABLED, OnUpdateDisabled)
    ON_UPDATE_COMMAND_UI(ID_ALPHA, OnUpdateAlpha)
    ON_COMMAND_EX(ID_DECLINED, OnDeclined)
END_MESSAGE_MAP()

class AfxCommandTest : public AfxCoreTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(target.CreateEx(0, AfxRegisterWndClass(0), "target", WS_OVERLAPPED | WS_VISIBLE, 0, 0,
                                    200, 100, nullptr, nullptr));
        child = MakePlainChild(target.m_hWnd, CHILD_ID);
    }
    // Destroys the window, and its child with it, while `target` is still a complete object that
    // can take the closing messages.
    void TearDown() override { target.DestroyWindow(); }
    // A zero high word and a null lParam mark a menu command. The id has only 16 bits there, and
    // the highest used, 40050, fits.
    void Menu(UINT id) { SendMessageA(target.m_hWnd, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(id), 0), 0); }
    CTarget target;
    HWND child = nullptr;
};

TEST_F(AfxCommandTest, CommandByIdReachesTheMostDerivedHandlerThenTheBase) {
    Menu(ID_ALPHA);
    Menu(ID_BETA);
    // The derived entry for ID_ALPHA hides the base one, so 11 is logged and not 1. ID_BETA has an
    // entry only in the base map, which logs 2.
    EXPECT_EQ(target.log, (std::vector<UINT>{11, 2}));
}

TEST_F(AfxCommandTest, AcceleratorCommandsRouteLikeMenuCommands) {
    // A high word of 1 with a null lParam is how Windows marks a command from an accelerator.
    SendMessageA(target.m_hWnd, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(ID_BETA), 1), 0);
    EXPECT_EQ(target.log, (std::vector<UINT>{2}));
}

TEST_F(AfxCommandTest, RangeHandlerReceivesTheId) {
    for (UINT id : {ID_RANGE_FIRST, ID_RANGE_LAST, ID_RANGE_LAST + 1}) Menu(id);
    EXPECT_EQ(target.log, (std::vector<UINT>{ID_RANGE_FIRST, ID_RANGE_LAST}));
}

TEST_F(AfxCommandTest, ControlNotificationIsMatchedByCodeAndId) {
    // A window handle in lParam makes WM_COMMAND a control notification. The same child is passed
    // each time, though the ids differ, so the match rests on the id and code in wParam.
    const LPARAM from = reinterpret_cast<LPARAM>(child);
    SendMessageA(target.m_hWnd, WM_COMMAND, MAKEWPARAM(CHILD_ID, EN_CHANGE), from);
    SendMessageA(target.m_hWnd, WM_COMMAND, MAKEWPARAM(CHILD_ID, EN_UPDATE), from);      // no entry
    SendMessageA(target.m_hWnd, WM_COMMAND, MAKEWPARAM(CHILD_ID + 9, EN_CHANGE), from);  // no entry
    SendMessageA(target.m_hWnd, WM_COMMAND, MAKEWPARAM(CHILD_ID + 1, BN_CLICKED), from);
    EXPECT_EQ(target.log, (std::vector<UINT>{EN_CHANGE, 5000}));
}

TEST_F(AfxCommandTest, CommandDisabledByItsUpdateHandlerIsDropped) {
    // Coming in as a message, the command first goes through its update handler, which disables
    // it.
    Menu(ID_DISABLED);
    EXPECT_FALSE(target.disabledHandlerRan);
    // Called directly, routing does not second-guess the caller.
    EXPECT_TRUE(target.OnCmdMsg(ID_DISABLED, CN_COMMAND, nullptr, nullptr));
    EXPECT_TRUE(target.disabledHandlerRan);
}

TEST_F(AfxCommandTest, DecliningExtendedHandlerLetsTheBaseServeTheCommand) {
    Menu(ID_DECLINED);
    EXPECT_EQ(target.log, (std::vector<UINT>{ID_DECLINED}));
}

TEST_F(AfxCommandTest, HandlerInfoQueryFindsWithoutCalling) {
    AFX_CMDHANDLERINFO info;
    // With an info structure passed, routing fills in the target and the map entry and returns
    // before calling the handler, so the log stays empty.
    EXPECT_TRUE(target.OnCmdMsg(ID_BETA, CN_COMMAND, nullptr, &info));
    EXPECT_EQ(info.pTarget, &target);
    ASSERT_NE(info.pEntry, nullptr);
    EXPECT_EQ(info.pEntry->nID, ID_BETA);
    EXPECT_TRUE(target.log.empty());
    AFX_CMDHANDLERINFO none;
    EXPECT_FALSE(target.OnCmdMsg(ID_UNSERVED, CN_COMMAND, nullptr, &none));
    EXPECT_EQ(none.pTarget, nullptr);
}

TEST_F(AfxCommandTest, UnservedCommandGoesToTheDefaultProcedure) {
    // FALSE tells the caller that no target took the command, and the message sent next must
    // likewise reach no handler.
    EXPECT_FALSE(target.OnCmdMsg(ID_UNSERVED, CN_COMMAND, nullptr, nullptr));
    Menu(ID_UNSERVED);
    EXPECT_TRUE(target.log.empty());
}

TEST_F(AfxCommandTest, MenuUpdateGraysUnservedItemsAndAppliesUpdateHandlers) {
    CMenu popup;
    ASSERT_TRUE(popup.CreatePopupMenu());
    for (UINT id : {ID_ALPHA, ID_UNSERVED, ID_DISABLED}) popup.AppendMenu(MF_STRING, id, "item");
    target.alphaChecked = true;
    CCmdUI ui;
    ui.m_pMenu = &popup;
    ui.m_nIndexMax = static_cast<UINT>(popup.GetMenuItemCount());
    // One CCmdUI serves all items, so index and id are both set anew for each before the update.
    for (UINT i = 0; i < ui.m_nIndexMax; ++i) {
        ui.m_nIndex = i;
        ui.m_nID = popup.GetMenuItemID(static_cast<int>(i));
        // TRUE asks for items without a handler to be disabled. That grays ID_UNSERVED, while
        // ID_DISABLED has a handler and is grayed by its own update handler.
        ui.DoUpdate(&target, TRUE);
    }
    const UINT alpha = popup.GetMenuState(ID_ALPHA, MF_BYCOMMAND);
    const UINT unserved = popup.GetMenuState(ID_UNSERVED, MF_BYCOMMAND);
    const UINT disabled = popup.GetMenuState(ID_DISABLED, MF_BYCOMMAND);
    EXPECT_EQ(alpha & (MF_GRAYED | MF_DISABLED), 0u);
    EXPECT_NE(alpha & MF_CHECKED, 0u);
    EXPECT_EQ(unserved & (MF_GRAYED | MF_DISABLED), MF_GRAYED | MF_DISABLED);
    EXPECT_NE(disabled & MF_GRAYED, 0u);

    // The text of an item changes without losing its id or check mark.
    ui.m_nIndex = 0;
    // The loop left the object at item 2, so index and id both go back to item 0 before its text
    // is changed.
    ui.m_nID = ID_ALPHA;
    ui.SetText("renamed");
    CString text;
    popup.GetMenuString(ID_ALPHA, text, MF_BYCOMMAND);
    EXPECT_STREQ(text, "renamed");
    EXPECT_NE(popup.GetMenuState(ID_ALPHA, MF_BYCOMMAND) & MF_CHECKED, 0u);
}

TEST_F(AfxCommandTest, UpdateOfAWindowItemEnablesTheWindowAndSetsItsText) {
    CCmdUI ui;
    ui.m_nID = ID_UNSERVED;
    // With a window set here and no menu, the update acts on that window.
    ui.m_pOther = CWnd::FromHandle(child);
    ui.DoUpdate(&target, TRUE);
    EXPECT_FALSE(IsWindowEnabled(child));  // no handler anywhere
    // ID_BETA has a command handler but no update handler, and the mere presence of the first is
    // enough to enable the window.
    ui.m_nID = ID_BETA;
    ui.DoUpdate(&target, TRUE);
    EXPECT_TRUE(IsWindowEnabled(child));
    ui.SetText("pane");
    char text[16] = {};
    GetWindowTextA(child, text, sizeof text);
    EXPECT_STREQ(text, "pane");
}

// PreTranslateMessage walk from the window of the message up its parents.
class CFilter : public CWnd {
public:
    bool swallow = false;
    // Counts each visit, including one that swallows the message.
    int seen = 0;
    BOOL PreTranslateMessage(MSG*) override {
        ++seen;
        return swallow ? TRUE : FALSE;
    }
};

TEST_F(AfxCoreTest, PreTranslateWalkGoesFromTheFocusWindowUpToTheStopWindow) {
    CFilter top, middle, leaf;
    ASSERT_TRUE(top.SubclassWindow(MakePlainTop()));
    ASSERT_TRUE(middle.SubclassWindow(MakePlainChild(top.m_hWnd, 1, RECT{0, 0, 100, 50})));
    ASSERT_TRUE(leaf.SubclassWindow(MakePlainChild(middle.m_hWnd, 2)));
    // The message is handed straight to the walk and never posted, so only the walk can raise the
    // counters.
    MSG msg{leaf.m_hWnd, WM_KEYDOWN, 'A', 0, 0, {0, 0}};

    EXPECT_FALSE(CWnd::WalkPreTranslateTree(top.m_hWnd, &msg));
    // One visit each, so the stop window itself is asked as well.
    EXPECT_EQ(leaf.seen + middle.seen + top.seen, 3);

    middle.swallow = true;
    // The walk asks leaf, then middle, and ends there with TRUE: the counters go from 1, 1, 1 to
    // 2, 2, 1.
    EXPECT_TRUE(CWnd::WalkPreTranslateTree(top.m_hWnd, &msg));
    EXPECT_EQ(leaf.seen, 2);
    EXPECT_EQ(middle.seen, 2);
    EXPECT_EQ(top.seen, 1);  // not reached once swallowed

    middle.swallow = false;
    EXPECT_FALSE(CWnd::WalkPreTranslateTree(middle.m_hWnd, &msg));
    EXPECT_EQ(top.seen, 1);  // above the stop window
    // Destroying the top window takes its children with it, so all three objects are detached
    // before they go out of scope.
    top.DestroyWindow();
}

// An exception escaping a handler is reported and turned into the message's result.
struct Reported {
    UINT message = 0;
    bool isResource = false;
    bool isMemory = false;
    int count = 0;
};
// Shared by the tests because the exception handler is a plain function with no object to write
// to. A test has to reset it first.
Reported reported;

// Notes the message and the kind of exception, then passes both on to the default handling. Its
// -1, which abandons a creation, is kept, and other results become 0.
LRESULT RecordException(CWnd*, const MSG& msg, CException& e) {
    ++reported.count;
    reported.message = msg.message;
    reported.isResource = e.IsKindOf(RUNTIME_CLASS(CResourceException));
    reported.isMemory = e.IsKindOf(RUNTIME_CLASS(CMemoryException));
    return AfxDefaultWndProcException(nullptr, msg, e) == -1 ? -1 : 0;
}

class CThrowing : public CWnd {
protected:
    afx_msg int OnCreate(LPCREATESTRUCT) { AfxThrowResourceException(); }
    // Throws a standard exception and not a framework one, to show that it is converted on its way
    // to the handler.
    afx_msg void OnTimer(UINT_PTR) { throw std::bad_alloc(); }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CThrowing, CWnd)
    ON_WM_CREATE()
    ON_WM_TIMER()
END_MESSAGE_MAP()

TEST_F(AfxCoreTest, ExceptionInAHandlerIsReportedAndAbandonsTheCreation) {
    reported = Reported{};
    AfxSetWndProcExceptionHandler(&RecordException);
    // Answers the report of the default handling, so that no message box waits for a user.
    AfxSetMessageBoxHandler([](LPCSTR, UINT) { return IDOK; });
    CThrowing wnd;
    EXPECT_FALSE(wnd.CreateEx(0, AfxRegisterWndClass(0), "x", WS_OVERLAPPED, 0, 0, 50, 50, nullptr, nullptr));
    EXPECT_EQ(reported.count, 1);
    EXPECT_EQ(reported.message, WM_CREATE);
    EXPECT_TRUE(reported.isResource);
    EXPECT_EQ(wnd.m_hWnd, nullptr);

    CThrowing other;
    // Taking over an existing window sends no WM_CREATE, so the throwing OnCreate is passed by and
    // the timer handler can be tested.
    ASSERT_TRUE(other.SubclassWindow(MakePlainTop()));
    EXPECT_EQ(other.SendMessage(WM_TIMER, 1), 0);
    // The count goes on from the failed creation: 1 before, 2 now.
    EXPECT_EQ(reported.count, 2);
    EXPECT_TRUE(reported.isMemory);  // bad_alloc arrives as CMemoryException
    other.DestroyWindow();
    // Both handlers outlive the test's objects, so they are taken out here to keep them from
    // acting in later tests.
    AfxSetWndProcExceptionHandler(nullptr);
    AfxSetMessageBoxHandler(nullptr);
}

}  // namespace
