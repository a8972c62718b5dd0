// Creation and destruction message sequences, procedures and subclassing.
#include "tests/platform/win/core_fixture.h"

using coretest::CoreTest;
using coretest::RecordingProc;

namespace {

// A filter for MessagesOf, not an expected sequence: other logged messages, such as those of
// activation, drop out, while a listed message that should not have come still breaks the
// comparison.
const std::vector<UINT> LIFECYCLE = {WM_NCCREATE, WM_NCCALCSIZE, WM_CREATE, WM_SIZE, WM_MOVE,
                                     WM_SHOWWINDOW, WM_DESTROY, WM_NCDESTROY};

TEST_F(CoreTest, CreationSendsNcCreateCalcSizeCreateSizeMoveInOrder) {
    // The style lacks WS_VISIBLE, so WM_SHOWWINDOW must be absent although the filter would let it
    // through.
    const HWND top = MakeTop(200, 100, WS_OVERLAPPED);
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(rec.MessagesOf(top, LIFECYCLE),
              (std::vector<UINT>{WM_NCCREATE, WM_NCCALCSIZE, WM_CREATE, WM_SIZE, WM_MOVE}));
    const coretest::Received* size = rec.Last(top, WM_SIZE);
    ASSERT_NE(size, nullptr);
    // WM_SIZE packs the client width into the low word of lParam and the height into the high
    // word.
    EXPECT_EQ(LOWORD(size->lParam), 200);
    EXPECT_EQ(HIWORD(size->lParam), 100);
    EXPECT_EQ(IsWindowVisible(top), FALSE);
}

TEST_F(CoreTest, VisibleStyleShowsTheWindowAfterCreation) {
    const HWND top = MakeTop();
    // Showing comes after the whole creation sequence, so WM_SHOWWINDOW follows WM_MOVE. Being
    // shown this way also activates the window and makes its host surface visible.
    EXPECT_EQ(rec.MessagesOf(top, LIFECYCLE),
              (std::vector<UINT>{WM_NCCREATE, WM_NCCALCSIZE, WM_CREATE, WM_SIZE, WM_MOVE, WM_SHOWWINDOW}));
    EXPECT_EQ(IsWindowVisible(top), TRUE);
    EXPECT_EQ(GetActiveWindow(), top);
    ASSERT_NE(host.Surface(win::SurfaceOf(top)), nullptr);
    EXPECT_TRUE(host.Surface(win::SurfaceOf(top))->visible);
}

TEST_F(CoreTest, WindowTextFromCreationAndSetWindowText) {
    const HWND top = MakeTop();
    char buffer[16];
    EXPECT_EQ(GetWindowTextA(top, buffer, sizeof buffer), 3);
    EXPECT_STREQ(buffer, "Top");
    EXPECT_EQ(SetWindowTextA(top, "A much longer title"), TRUE);
    EXPECT_EQ(GetWindowTextLengthA(top), 19);
    // The size includes the terminator: 5 bytes hold four characters and the null, and the return
    // value counts only the four.
    EXPECT_EQ(GetWindowTextA(top, buffer, 5), 4);
    EXPECT_STREQ(buffer, "A mu");
    EXPECT_EQ(host.Surface(win::SurfaceOf(top))->params.title, "A much longer title");
}

TEST_F(CoreTest, RefusedNcCreateLeavesNoWindow) {
    const HWND top = MakeTop();
    HWND refused = nullptr;
    // The creating call returns null, so the handler is the one place to catch the refused handle.
    // The test on top limits the refusal to the child.
    rec.handler = [&](HWND h, UINT m, WPARAM, LPARAM, LRESULT& r) {
        if (m == WM_NCCREATE && h != top) {
            refused = h;
            r = FALSE;
            return true;
        }
        return false;
    };
    const HWND child = MakeChild(top, 7, RECT{0, 0, 10, 10});
    EXPECT_EQ(child, nullptr);
    ASSERT_NE(refused, nullptr);
    EXPECT_EQ(IsWindow(refused), FALSE);
    // The parent must keep no trace of the refused child, neither in its child list nor under its
    // id.
    EXPECT_EQ(GetWindow(top, GW_CHILD), nullptr);
    EXPECT_EQ(GetDlgItem(top, 7), nullptr);
    EXPECT_EQ(rec.Count(refused, WM_CREATE), 0);
}

TEST_F(CoreTest, CreateAnsweringMinusOneDestroysTheWindow) {
    HWND failed = nullptr;
    // Unlike a refused WM_NCCREATE, a -1 from WM_CREATE comes when the window is already set up,
    // so it is taken down with WM_DESTROY and WM_NCDESTROY. WM_SIZE and WM_MOVE never come, as
    // they follow a successful WM_CREATE.
    rec.handler = [&](HWND h, UINT m, WPARAM, LPARAM, LRESULT& r) {
        if (m == WM_CREATE) {
            failed = h;
            r = -1;
            return true;
        }
        return false;
    };
    EXPECT_EQ(MakeTop(), nullptr);
    ASSERT_NE(failed, nullptr);
    EXPECT_EQ(IsWindow(failed), FALSE);
    EXPECT_EQ(rec.MessagesOf(failed, LIFECYCLE),
              (std::vector<UINT>{WM_NCCREATE, WM_NCCALCSIZE, WM_CREATE, WM_DESTROY, WM_NCDESTROY}));
    EXPECT_TRUE(host.Surfaces().empty());
}

TEST_F(CoreTest, DestroySendsDestroyTopDownAndNcDestroyParentLast) {
    const HWND top = MakeTop();
    const HWND child = MakeChild(top, 1, RECT{0, 0, 50, 50});
    const HWND grandchild = MakeChild(child, 2, RECT{0, 0, 10, 10});
    const HWND sibling = MakeChild(top, 3, RECT{60, 0, 80, 20});
    rec.log.clear();
    // The surface id is read while the window lives, since the destroyed handle can no longer lead
    // to it.
    const host::SurfaceId surface = win::SurfaceOf(top);
    EXPECT_EQ(DestroyWindow(top), TRUE);
    std::vector<std::pair<HWND, UINT>> order;
    // The pairs are gathered across all windows, because separate lists for each window would lose
    // how their messages interleave.
    for (const auto& r : rec.log) {
        if (r.message == WM_DESTROY || r.message == WM_NCDESTROY) order.emplace_back(r.hwnd, r.message);
    }
    // WM_DESTROY visits a parent before its children and finishes the child branch before sibling.
    // WM_NCDESTROY runs in exactly the reverse order, so a window gets it after all its
    // descendants.
    const std::vector<std::pair<HWND, UINT>> expected = {
        {top, WM_DESTROY},          {child, WM_DESTROY},     {grandchild, WM_DESTROY},
        {sibling, WM_DESTROY},      {sibling, WM_NCDESTROY}, {grandchild, WM_NCDESTROY},
        {child, WM_NCDESTROY},      {top, WM_NCDESTROY}};
    EXPECT_EQ(order, expected);
    for (HWND h : {top, child, grandchild, sibling}) EXPECT_EQ(IsWindow(h), FALSE);
    EXPECT_EQ(host.Surface(surface), nullptr);
    EXPECT_EQ(DestroyWindow(top), FALSE);
}

TEST_F(CoreTest, ChildrenAreStillThereDuringTheParentsDestroy) {
    const HWND top = MakeTop();
    const HWND child = MakeChild(top, 5, RECT{0, 0, 50, 50});
    bool childSeen = false;
    rec.handler = [&](HWND h, UINT m, WPARAM, LPARAM, LRESULT&) {
        // The check has to run inside the message: once DestroyWindow returns, the child is gone
        // too. Returning false leaves the message to its usual handling.
        if (h == top && m == WM_DESTROY) childSeen = GetDlgItem(top, 5) == child && IsWindow(child);
        return false;
    };
    DestroyWindow(top);
    EXPECT_TRUE(childSeen);
}

TEST_F(CoreTest, DestroyingTheDesktopDestroysWindowsLeft) {
    // Declared outside the inner scope because the handler still writes to it while that scope is
    // being left.
    std::vector<UINT> seen;
    {
        host::HeadlessHost other;
        // The new desktop becomes the current one until it is destroyed. Being declared after its
        // host, it is destroyed first, so the host is still there while the remaining window is
        // taken down.
        win::Desktop inner(other);
        const HWND top = CreateWindowExA(0, "CoreRecording", "x", WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
        // The class is the outer desktop's: a fresh desktop has none of it.
        EXPECT_EQ(top, nullptr);
        WNDCLASSA wc{};
        wc.lpfnWndProc = RecordingProc;
        wc.lpszClassName = "Inner";
        ASSERT_NE(RegisterClassA(&wc), 0);
        const HWND w = CreateWindowExA(0, "Inner", "x", WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(w, nullptr);
        rec.log.clear();
        EXPECT_EQ(win::CurrentDesktop(), &inner);
        // leaving the scope destroys w
        rec.handler = [&seen, w](HWND h, UINT m, WPARAM, LPARAM, LRESULT&) {
            if (h == w) seen.push_back(m);
            return false;
        };
    }
    // The handler refers to the local seen, so it must be gone before this test returns and the
    // fixture takes down its own desktop.
    rec.handler = nullptr;
    EXPECT_EQ(win::CurrentDesktop(), &desktop);
    EXPECT_NE(std::find(seen.begin(), seen.end(), WM_NCDESTROY), seen.end());
    WNDCLASSA info;
    EXPECT_EQ(GetClassInfoA(nullptr, "Inner", &info), FALSE);
    // The lower-case spelling finds the class registered as CoreRecording: class names ignore
    // case. Inner went away with its desktop.
    EXPECT_EQ(GetClassInfoA(nullptr, "corerecording", &info), TRUE);
}

// Subclassing: the new procedure takes what it knows and hands the rest to the old one.
WNDPROC g_oldProc = nullptr;
int g_subclassHandled = 0;
// A window procedure is a plain function pointer and cannot capture, so the old procedure and the
// counter are globals. The counter outlives a test and is reset before use.
LRESULT SubclassProc(HWND h, UINT m, WPARAM w, LPARAM l) {
    if (m == WM_USER + 1) {
        ++g_subclassHandled;
        return 42;
    }
    return CallWindowProcA(g_oldProc, h, m, w, l);
}

TEST_F(CoreTest, SubclassedWindowPassesUnhandledMessagesToItsOldProcedure) {
    const HWND top = MakeTop();
    g_subclassHandled = 0;
    // SetWindowLongPtrA returns the value it replaces, which is the procedure SubclassProc must
    // forward to.
    g_oldProc = reinterpret_cast<WNDPROC>(SetWindowLongPtrA(top, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(SubclassProc)));
    EXPECT_EQ(g_oldProc, &RecordingProc);
    EXPECT_EQ(GetWindowLongPtrA(top, GWLP_WNDPROC), reinterpret_cast<LONG_PTR>(SubclassProc));
    rec.log.clear();
    EXPECT_EQ(SendMessageA(top, WM_USER + 1, 0, 0), 42);
    EXPECT_EQ(SendMessageA(top, WM_USER + 2, 0, 0), 0);
    // Sent messages reach the procedure directly, while a posted one waits in the queue until
    // pumped. Both routes must pass through SubclassProc before the recorder.
    PostMessageA(top, WM_USER + 3, 0, 0);
    win::PumpPending();
    EXPECT_EQ(g_subclassHandled, 1);
    EXPECT_EQ(rec.Count(top, WM_USER + 1), 0);
    EXPECT_EQ(rec.Count(top, WM_USER + 2), 1);
    EXPECT_EQ(rec.Count(top, WM_USER + 3), 1);
    // The default text handling still answers through both procedures.
    char text[8];
    EXPECT_EQ(GetWindowTextA(top, text, sizeof text), 3);
}

TEST_F(CoreTest, WindowLongsAndExtraBytes) {
    WNDCLASSA wc{};
    wc.lpfnWndProc = DefWindowProcA;
    // Each value takes 8 bytes, so offset 16 is the last that fits: 16 + 8 = 24, while 20 + 8 = 28
    // is refused.
    wc.cbWndExtra = 24;
    wc.lpszClassName = "WithExtra";
    ASSERT_NE(RegisterClassA(&wc), 0);
    const HWND w = CreateWindowExA(0, "WithExtra", "", WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(GetWindowLongPtrA(w, 8), 0);
    // The 0 is the former value, but a refused write returns 0 as well; the read that follows
    // tells the two apart.
    EXPECT_EQ(SetWindowLongPtrA(w, 8, 1234), 0);
    EXPECT_EQ(GetWindowLongPtrA(w, 8), 1234);
    EXPECT_EQ(SetWindowLongPtrA(w, 20, 1), 0);  // would run past the 24 bytes
    EXPECT_EQ(GetWindowLongPtrA(w, 20), 0);
    SetWindowLongPtrA(w, GWLP_USERDATA, 77);
    EXPECT_EQ(GetWindowLongPtrA(w, GWLP_USERDATA), 77);
    EXPECT_EQ(RegisterClassA(&wc), 0);  // a name is registered once
    EXPECT_EQ(UnregisterClassA("WithExtra", nullptr), FALSE);  // a window of it exists
    DestroyWindow(w);
    EXPECT_EQ(UnregisterClassA("WithExtra", nullptr), TRUE);
}

TEST_F(CoreTest, HierarchyAndIds) {
    const HWND top = MakeTop();
    const HWND a = MakeChild(top, 10, RECT{0, 0, 10, 10});
    const HWND b = MakeChild(top, 11, RECT{10, 0, 20, 10});
    const HWND inner = MakeChild(a, 12, RECT{0, 0, 5, 5});
    EXPECT_EQ(GetParent(a), top);
    EXPECT_EQ(GetParent(top), nullptr);
    EXPECT_EQ(GetDlgItem(top, 11), b);
    EXPECT_EQ(GetDlgCtrlID(b), 11);
    // Children are linked in creation order: a comes first, b follows it and ends the list.
    EXPECT_EQ(GetWindow(top, GW_CHILD), a);
    EXPECT_EQ(GetWindow(a, GW_HWNDNEXT), b);
    EXPECT_EQ(GetWindow(b, GW_HWNDNEXT), nullptr);
    // IsChild follows the whole parent chain, from inner through a to top, not just direct
    // children.
    EXPECT_EQ(IsChild(top, inner), TRUE);
    EXPECT_EQ(IsChild(b, inner), FALSE);
    EXPECT_EQ(GetAncestorTopLevel(inner), top);
    // CoreRecording is a registered class, so what fails here is WS_CHILD without a parent. The
    // next call fails for its unknown class instead.
    EXPECT_EQ(CreateWindowExA(0, "CoreRecording", "", WS_CHILD, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr), nullptr);
    EXPECT_EQ(CreateWindowExA(0, "NoSuchClass", "", WS_OVERLAPPED, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr), nullptr);
}

}  // namespace
