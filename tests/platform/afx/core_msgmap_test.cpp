// Message maps: the most derived table first, then the base tables, then Default to the
// window's previous procedure; and the parameters each typed entry cracks.
#include <optional>

#include "tests/platform/afx/core_fixture.h"

namespace {

using afxtest::AfxCoreTest;
using afxtest::PLAIN_PING;
using afxtest::PLAIN_PONG;

// Lies in the range from WM_USER up, which the system leaves to window classes.
constexpr UINT PROBE_RAW = WM_USER + 5;

// What the probe handlers saw. The starting values differ from those that the tests expect, so a
// handler that did not run cannot pass for one that did; the optional members tell "not called"
// from a call with 0.
struct Calls {
    std::optional<UINT> baseKey, derivedKey, sizeType;
    int cx = -1, cy = -1;
    UINT keyRepeat = 0, keyFlags = 0;
    UINT mouseFlags = 0;
    CPoint mousePoint{-999, -999};
    short wheelDelta = 0;
    UINT wheelFlags = 0;
    CPoint wheelPoint;
    UINT_PTR timerId = 0;
    // Null is a valid result for the pointers to the other window and the scroll bar, so they
    // start at an address that is no object. It is there to be compared and must not be
    // dereferenced.
    CWnd* focusOther = reinterpret_cast<CWnd*>(1);
    UINT scrollCode = 99, scrollPos = 99;
    CScrollBar* scrollBar = reinterpret_cast<CScrollBar*>(1);
    CDC* eraseDC = nullptr;
    CWnd* menuWnd = nullptr;
    CPoint menuPoint;
    WPARAM rawW = 0;
    LPARAM rawL = 0;
};

// Handles three messages, of which the derived probe takes over only WM_KEYDOWN. Size and timer
// messages sent to a derived object must therefore find their way to this table.
class CBaseProbe : public CWnd {
public:
    Calls calls;

protected:
    afx_msg void OnSize(UINT nType, int cx, int cy) {
        calls.sizeType = nType;
        calls.cx = cx;
        calls.cy = cy;
        CWnd::OnSize(nType, cx, cy);  // default processing as well
    }
    afx_msg void OnKeyDown(UINT nChar, UINT, UINT) { calls.baseKey = nChar; }
    afx_msg void OnTimer(UINT_PTR id) { calls.timerId = id; }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CBaseProbe, CWnd)
    ON_WM_SIZE()
    ON_WM_KEYDOWN()
    ON_WM_TIMER()
END_MESSAGE_MAP()

class CDerivedProbe : public CBaseProbe {
protected:
    // Does not call the base handler, so calls.baseKey stays empty unless the lookup wrongly runs
    // both tables.
    afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) {
        calls.derivedKey = nChar;
        calls.keyRepeat = nRepCnt;
        calls.keyFlags = nFlags;
    }
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point) {
        calls.mouseFlags = nFlags;
        calls.mousePoint = point;
    }
    afx_msg BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint pt) {
        calls.wheelFlags = nFlags;
        calls.wheelDelta = zDelta;
        calls.wheelPoint = pt;
        return TRUE;
    }
    afx_msg void OnSetFocus(CWnd* pOldWnd) { calls.focusOther = pOldWnd; }
    afx_msg void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar) {
        calls.scrollCode = nSBCode;
        calls.scrollPos = nPos;
        calls.scrollBar = pScrollBar;
    }
    afx_msg BOOL OnEraseBkgnd(CDC* pDC) {
        calls.eraseDC = pDC;
        return TRUE;
    }
    afx_msg UINT OnGetDlgCode() { return DLGC_WANTALLKEYS; }
    afx_msg void OnContextMenu(CWnd* pWnd, CPoint pos) {
        calls.menuWnd = pWnd;
        calls.menuPoint = pos;
    }
    // ON_MESSAGE passes both parameters uncracked and returns the result to the sender. A negative
    // result shows that its sign survives the way back.
    afx_msg LRESULT OnRaw(WPARAM wParam, LPARAM lParam) {
        calls.rawW = wParam;
        calls.rawL = lParam;
        return -77;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CDerivedProbe, CBaseProbe)
    ON_WM_KEYDOWN()
    ON_WM_LBUTTONDOWN()
    ON_WM_MOUSEWHEEL()
    ON_WM_SETFOCUS()
    ON_WM_VSCROLL()
    ON_WM_ERASEBKGND()
    ON_WM_GETDLGCODE()
    ON_WM_CONTEXTMENU()
    ON_MESSAGE(PROBE_RAW, OnRaw)
END_MESSAGE_MAP()

class AfxMessageMapTest : public AfxCoreTest {
protected:
    void SetUp() override {
        // The window starts with PlainProc as its procedure, so after SubclassWindow that is the
        // previous procedure to which Default leads. What reaches the log is what the message maps
        // let through.
        hwnd = MakePlainTop();
        ASSERT_NE(hwnd, nullptr);
        ASSERT_TRUE(probe.SubclassWindow(hwnd));
        // Creating the window has already logged messages; clearing last lets the counts cover
        // only what the test itself sends.
        plain.seen.clear();
    }
    void TearDown() override {
        // A test that has unsubclassed the window leaves m_hWnd null and must destroy the window
        // by its handle.
        if (probe.m_hWnd != nullptr) probe.DestroyWindow();
    }
    HWND hwnd = nullptr;
    CDerivedProbe probe;
};

TEST_F(AfxMessageMapTest, MostDerivedHandlerWinsAndTheMessageStopsThere) {
    // The low word of lParam is the repeat count and the high word holds the flags, so 3 and 0x1E
    // must arrive as separate arguments.
    SendMessageA(hwnd, WM_KEYDOWN, 'A', MAKELPARAM(3, 0x1E));
    EXPECT_EQ(probe.calls.derivedKey, std::optional<UINT>('A'));
    EXPECT_EQ(probe.calls.baseKey, std::nullopt);
    EXPECT_EQ(probe.calls.keyRepeat, 3u);
    EXPECT_EQ(probe.calls.keyFlags, 0x1Eu);
    // The derived handler did not ask for default processing.
    EXPECT_EQ(plain.Count(hwnd, WM_KEYDOWN), 0);
}

TEST_F(AfxMessageMapTest, BaseMapServesWhatTheDerivedMapDoesNotName) {
    SendMessageA(hwnd, WM_SIZE, SIZE_MAXIMIZED, MAKELPARAM(120, 45));
    EXPECT_EQ(probe.calls.sizeType, std::optional<UINT>(SIZE_MAXIMIZED));
    EXPECT_EQ(probe.calls.cx, 120);
    EXPECT_EQ(probe.calls.cy, 45);
    // CWnd::OnSize passed the very message on to the previous procedure.
    ASSERT_EQ(plain.Count(hwnd, WM_SIZE), 1);
    // Reading the last entry also demands that nothing reached the old procedure after the size
    // message.
    EXPECT_EQ(plain.seen.back().lParam, MAKELPARAM(120, 45));
}

TEST_F(AfxMessageMapTest, UnmappedMessagesReachTheSubclassedWindowsOldProcedure) {
    EXPECT_EQ(SendMessageA(hwnd, PLAIN_PING, 1, 2), PLAIN_PONG);
    EXPECT_EQ(plain.Count(hwnd, PLAIN_PING), 1);
}

TEST_F(AfxMessageMapTest, MouseButtonsCrackSignedClientCoordinates) {
    // Each coordinate is a signed 16-bit half of lParam: -4 travels as 0xFFFC and would arrive as
    // 65532 if it were widened without its sign.
    SendMessageA(hwnd, WM_LBUTTONDOWN, MK_LBUTTON | MK_SHIFT, MAKEPOINTLPARAM(-4, 37));
    EXPECT_EQ(probe.calls.mouseFlags, static_cast<UINT>(MK_LBUTTON | MK_SHIFT));
    EXPECT_EQ(probe.calls.mousePoint, CPoint(-4, 37));
}

TEST_F(AfxMessageMapTest, WheelCracksFlagsSignedDeltaAndScreenPoint) {
    // The low word carries the key flags and the high word the delta. -240 is stored as 0xFF10, so
    // it has to be read back as a short.
    const WPARAM wp = MAKEWPARAM(static_cast<WORD>(MK_CONTROL), static_cast<WORD>(-240));
    EXPECT_EQ(SendMessageA(hwnd, WM_MOUSEWHEEL, wp, MAKEPOINTLPARAM(300, -2)), TRUE);
    EXPECT_EQ(probe.calls.wheelFlags, static_cast<UINT>(MK_CONTROL));
    EXPECT_EQ(probe.calls.wheelDelta, -240);
    EXPECT_EQ(probe.calls.wheelPoint, CPoint(300, -2));
}

TEST_F(AfxMessageMapTest, TimerFocusScrollEraseDialogCodeAndContextMenu) {
    SendMessageA(hwnd, WM_TIMER, 1024, 0);
    EXPECT_EQ(probe.calls.timerId, 1024u);

    HWND other = MakePlainTop();
    SendMessageA(hwnd, WM_SETFOCUS, reinterpret_cast<WPARAM>(other), 0);
    ASSERT_NE(probe.calls.focusOther, nullptr);
    EXPECT_EQ(probe.calls.focusOther->m_hWnd, other);  // a temporary object for a plain window
    // No window lost the focus, so the handle is 0 and the handler must get a null pointer and not
    // a wrapper around a null handle.
    SendMessageA(hwnd, WM_SETFOCUS, 0, 0);
    EXPECT_EQ(probe.calls.focusOther, nullptr);

    // The code is in the low word and the position in the high word. An lParam of 0 means the
    // window's own scroll bar and not a control, hence the null pScrollBar.
    SendMessageA(hwnd, WM_VSCROLL, MAKEWPARAM(SB_THUMBTRACK, 700), 0);
    EXPECT_EQ(probe.calls.scrollCode, static_cast<UINT>(SB_THUMBTRACK));
    EXPECT_EQ(probe.calls.scrollPos, 700u);
    EXPECT_EQ(probe.calls.scrollBar, nullptr);

    HDC dc = GetDC(hwnd);
    EXPECT_EQ(SendMessageA(hwnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0), TRUE);
    ASSERT_NE(probe.calls.eraseDC, nullptr);
    // The context came from GetDC and has no wrapper of its own, so the test compares the handle
    // inside the wrapper it was given.
    EXPECT_EQ(probe.calls.eraseDC->m_hDC, dc);
    ReleaseDC(hwnd, dc);

    EXPECT_EQ(SendMessageA(hwnd, WM_GETDLGCODE, 0, 0), static_cast<LRESULT>(DLGC_WANTALLKEYS));

    // (-1, -1) is what Windows sends when the menu is asked for by keyboard, so the point must
    // keep its signs for a handler to recognise it.
    SendMessageA(hwnd, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(hwnd), MAKEPOINTLPARAM(-1, -1));
    EXPECT_EQ(probe.calls.menuWnd, &probe);  // the attached object itself
    EXPECT_EQ(probe.calls.menuPoint, CPoint(-1, -1));
    DestroyWindow(other);
}

TEST_F(AfxMessageMapTest, PrivateMessageGetsRawParametersAndGivesItsResult) {
    EXPECT_EQ(SendMessageA(hwnd, PROBE_RAW, 0xABCD, -5), -77);
    EXPECT_EQ(probe.calls.rawW, 0xABCDu);
    EXPECT_EQ(probe.calls.rawL, -5);
    // The handler gave the answer, so the old procedure must not see the message at all.
    EXPECT_EQ(plain.Count(hwnd, PROBE_RAW), 0);
}

TEST_F(AfxMessageMapTest, PostedMessagesAreDispatchedThroughTheMapToo) {
    // Posting only queues the message; the handler runs when PumpPending dispatches it.
    PostMessageA(hwnd, WM_KEYDOWN, VK_LEFT, MAKELPARAM(1, 0));
    win::PumpPending();
    EXPECT_EQ(probe.calls.derivedKey, std::optional<UINT>(VK_LEFT));
}

TEST_F(AfxMessageMapTest, UnsubclassGivesTheOldProcedureBack) {
    EXPECT_EQ(probe.UnsubclassWindow(), hwnd);
    EXPECT_EQ(probe.m_hWnd, nullptr);
    // The handle must also leave the map of attached windows, or a later lookup would still give
    // probe for a window that it no longer serves.
    EXPECT_EQ(CWnd::FromHandlePermanent(hwnd), nullptr);
    EXPECT_EQ(reinterpret_cast<WNDPROC>(GetWindowLongPtrA(hwnd, GWLP_WNDPROC)), &afxtest::PlainProc);
    SendMessageA(hwnd, WM_KEYDOWN, 'B', 0);
    EXPECT_EQ(probe.calls.derivedKey, std::nullopt);
    EXPECT_EQ(plain.Count(hwnd, WM_KEYDOWN), 1);
    // The probe has let go of the window, so TearDown will skip it and the test has to destroy it
    // here.
    DestroyWindow(hwnd);
}

// Default() during nested sends reprocesses the innermost message of the right window.
class CNestingProbe : public CWnd {
public:
    // The window that gets the nested WM_SIZE. It is null for the inner probe, so the chain of
    // sends ends there.
    HWND other = nullptr;

protected:
    afx_msg void OnSize(UINT, int, int) {
        ::SendMessageA(other, WM_SIZE, 0, MAKELPARAM(1, 1));
        // Default takes no arguments and relies on the framework's record of the current message.
        // That record must be this window's message again after the nested send has returned.
        Default();
    }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CNestingProbe, CWnd)
    ON_WM_SIZE()
END_MESSAGE_MAP()

TEST_F(AfxCoreTest, DefaultAfterANestedSendReprocessesTheOuterMessage) {
    HWND a = MakePlainTop();
    HWND b = MakePlainTop();
    CNestingProbe pa, pb;
    pa.other = b;
    pb.other = nullptr;
    ASSERT_TRUE(pa.SubclassWindow(a));
    ASSERT_TRUE(pb.SubclassWindow(b));
    plain.seen.clear();
    // The send to a runs pa's handler, which sends (1, 1) to b. There pb calls Default and b is
    // logged first; back in pa, Default logs a with (77, 66). The last entry must therefore be
    // a's, with its own lParam.
    SendMessageA(a, WM_SIZE, 0, MAKELPARAM(77, 66));
    ASSERT_EQ(plain.Count(a, WM_SIZE), 1);
    ASSERT_EQ(plain.Count(b, WM_SIZE), 1);
    EXPECT_EQ(plain.seen.back().hwnd, a);
    EXPECT_EQ(plain.seen.back().lParam, MAKELPARAM(77, 66));
    pa.DestroyWindow();
    pb.DestroyWindow();
}

// A message whose number is only known at run time.
UINT lateMessage = 0;

class CLateProbe : public CWnd {
public:
    int calls = 0;

protected:
    afx_msg LRESULT OnLate(WPARAM, LPARAM) {
        ++calls;
        return 9;
    }
    DECLARE_MESSAGE_MAP()
};
// The entry refers to the variable and not to a copied number, so a value assigned after the table
// was built still counts.
BEGIN_MESSAGE_MAP(CLateProbe, CWnd)
    ON_REGISTERED_MESSAGE(lateMessage, OnLate)
END_MESSAGE_MAP()

TEST_F(AfxCoreTest, RegisteredMessageEntryFollowsItsVariable) {
    CLateProbe probe;
    ASSERT_TRUE(probe.SubclassWindow(MakePlainTop()));
    lateMessage = 0;
    probe.SendMessage(WM_NULL);  // an unset variable matches nothing, not even message 0
    EXPECT_EQ(probe.calls, 0);
    // Changing the variable is enough: the probe is already subclassed and is not set up again,
    // yet its next message with this number must reach OnLate.
    lateMessage = RegisterClipboardFormatA("AfxCoreLateMessage");  // some id from 0xC000 on
    EXPECT_EQ(probe.SendMessage(lateMessage), 9);
    EXPECT_EQ(probe.calls, 1);
    probe.DestroyWindow();
}

}  // namespace
