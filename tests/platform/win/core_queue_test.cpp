// The queue: sent against posted messages, painting, timers, quitting.
#include "tests/platform/win/core_fixture.h"

using coretest::CoreTest;

namespace {

TEST_F(CoreTest, SentMessageIsHandledAtOncePostedOneLaterInOrder) {
    const HWND top = MakeTop();
    rec.log.clear();
    EXPECT_EQ(PostMessageA(top, WM_USER + 1, 1, 0), TRUE);
    PostMessageA(top, WM_USER + 2, 2, 0);
    SendMessageA(top, WM_USER + 3, 3, 0);
    EXPECT_EQ(rec.MessagesOf(top, {WM_USER + 1, WM_USER + 2, WM_USER + 3}), (std::vector<UINT>{WM_USER + 3}));
    win::PumpPending();
    EXPECT_EQ(rec.MessagesOf(top, {WM_USER + 1, WM_USER + 2, WM_USER + 3}),
              (std::vector<UINT>{WM_USER + 3, WM_USER + 1, WM_USER + 2}));
}

TEST_F(CoreTest, MessageSentWhileHandlingAPostedOneRunsInsideIt) {
    const HWND top = MakeTop();
    std::vector<int> order;
    rec.handler = [&](HWND h, UINT m, WPARAM, LPARAM, LRESULT&) {
        if (m == WM_USER + 1) {
            order.push_back(1);
            PostMessageA(h, WM_USER + 3, 0, 0);
            SendMessageA(h, WM_USER + 2, 0, 0);
            order.push_back(11);
        }
        if (m == WM_USER + 2) order.push_back(2);
        if (m == WM_USER + 3) order.push_back(3);
        return false;
    };
    PostMessageA(top, WM_USER + 1, 0, 0);
    win::PumpPending();
    EXPECT_EQ(order, (std::vector<int>{1, 2, 11, 3}));
}

TEST_F(CoreTest, PostingToAWindowThatIsGoneFailsAndItsMessagesAreDropped) {
    const HWND top = MakeTop();
    const HWND other = MakeTop();
    PostMessageA(other, WM_USER, 0, 0);
    DestroyWindow(other);
    EXPECT_EQ(PostMessageA(other, WM_USER, 0, 0), FALSE);
    rec.log.clear();
    win::PumpPending();
    EXPECT_EQ(rec.Count(other, WM_USER), 0);
    EXPECT_EQ(SendMessageA(other, WM_USER, 0, 0), 0);
    (void)top;
}

TEST_F(CoreTest, SeveralInvalidationsGiveOnePaint) {
    const HWND top = MakeTop();
    win::PumpPending();
    rec.log.clear();
    RECT a{0, 0, 10, 10};
    RECT b{50, 20, 60, 30};
    InvalidateRect(top, &a, TRUE);
    InvalidateRect(top, &b, FALSE);
    InvalidateRect(top, nullptr, FALSE);
    PostMessageA(top, WM_USER, 0, 0);
    win::PumpPending();
    EXPECT_EQ(rec.Count(top, WM_PAINT), 1);
    EXPECT_EQ(rec.Count(top, WM_ERASEBKGND), 1);
    // Posted messages come before the paint.
    EXPECT_EQ(rec.MessagesOf(top, {WM_USER, WM_PAINT}), (std::vector<UINT>{WM_USER, WM_PAINT}));
    win::PumpPending();
    EXPECT_EQ(rec.Count(top, WM_PAINT), 1);
}

TEST_F(CoreTest, EraseOnlyWhenAskedAndPaintRectangleIsTheUnion) {
    const HWND top = MakeTop();
    win::PumpPending();
    rec.log.clear();
    RECT paint{};
    rec.handler = [&](HWND h, UINT m, WPARAM, LPARAM, LRESULT& r) {
        if (m == WM_PAINT) {
            PAINTSTRUCT ps;
            BeginPaint(h, &ps);
            paint = ps.rcPaint;
            EndPaint(h, &ps);
            r = 0;
            return true;
        }
        return false;
    };
    RECT a{5, 5, 10, 10};
    RECT b{20, 30, 40, 35};
    InvalidateRect(top, &a, FALSE);
    InvalidateRect(top, &b, FALSE);
    win::PumpPending();
    EXPECT_EQ(rec.Count(top, WM_ERASEBKGND), 0);
    EXPECT_EQ(paint.left, 5);
    EXPECT_EQ(paint.top, 5);
    EXPECT_EQ(paint.right, 40);
    EXPECT_EQ(paint.bottom, 35);
}

TEST_F(CoreTest, ValidatedWindowGetsNoPaintAndUpdateWindowPaintsAtOnce) {
    const HWND top = MakeTop();
    win::PumpPending();
    rec.log.clear();
    InvalidateRect(top, nullptr, TRUE);
    ValidateRect(top, nullptr);
    win::PumpPending();
    EXPECT_EQ(rec.Count(top, WM_PAINT), 0);
    InvalidateRect(top, nullptr, TRUE);
    UpdateWindow(top);
    EXPECT_EQ(rec.Count(top, WM_PAINT), 1);
    win::PumpPending();
    EXPECT_EQ(rec.Count(top, WM_PAINT), 1);
}

TEST_F(CoreTest, HiddenWindowIsNotPaintedUntilShown) {
    const HWND top = MakeTop(100, 100, WS_OVERLAPPED);
    InvalidateRect(top, nullptr, TRUE);
    win::PumpPending();
    EXPECT_EQ(rec.Count(top, WM_PAINT), 0);
    ShowWindow(top, SW_SHOW);
    win::PumpPending();
    EXPECT_EQ(rec.Count(top, WM_PAINT), 1);
}

TEST_F(CoreTest, ParentAndChildEachPaintOnceParentFirst) {
    const HWND top = MakeTop();
    const HWND child = MakeChild(top, 1, RECT{10, 10, 60, 60});
    win::PumpPending();
    rec.log.clear();
    InvalidateRect(top, nullptr, TRUE);
    InvalidateRect(child, nullptr, TRUE);
    win::PumpPending();
    std::vector<HWND> painted;
    for (const auto& r : rec.log) {
        if (r.message == WM_PAINT) painted.push_back(r.hwnd);
    }
    EXPECT_EQ(painted, (std::vector<HWND>{top, child}));
}

// The platform's order: posted and input messages first, then due timers, then paints, both
// as the queue hands them out and as a pump dispatches them.
TEST_F(CoreTest, PostedMessagesComeFirstThenTimersThenPaints) {
    const HWND top = MakeTop();
    win::PumpPending();
    ASSERT_NE(SetTimer(top, 7, 5, nullptr), 0u);
    const auto prepare = [&] {
        host.AdvanceTime(5);
        InvalidateRect(top, nullptr, FALSE);
        PostMessageA(top, WM_USER, 0, 0);
    };
    prepare();
    std::vector<UINT> handedOut;
    MSG m{};
    while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
        handedOut.push_back(m.message);
        DispatchMessageA(&m);
    }
    EXPECT_EQ(handedOut, (std::vector<UINT>{WM_USER, WM_TIMER, WM_PAINT}));
    prepare();
    rec.log.clear();
    win::PumpPending();
    EXPECT_EQ(rec.MessagesOf(top, {WM_USER, WM_TIMER, WM_PAINT}), (std::vector<UINT>{WM_USER, WM_TIMER, WM_PAINT}));
}

TEST_F(CoreTest, FiveMillisecondTimerFiresOncePerPeriodOfTheVirtualClock) {
    const HWND top = MakeTop();
    win::PumpPending();
    rec.log.clear();
    ASSERT_NE(SetTimer(top, 1024, 5, nullptr), 0u);
    host.AdvanceTime(4);
    win::PumpPending();
    EXPECT_EQ(rec.Count(top, WM_TIMER), 0);
    host.AdvanceTime(1);
    win::PumpPending();
    EXPECT_EQ(rec.Count(top, WM_TIMER), 1);
    EXPECT_EQ(rec.Last(top, WM_TIMER)->wParam, 1024u);
    // Stepping the clock from one due time to the next: one tick per 5 ms.
    const std::uint64_t end = host.NowMs() + 100;
    while (win::NextTimerDueMs() && *win::NextTimerDueMs() <= end) {
        host.AdvanceTime(*win::NextTimerDueMs() - host.NowMs());
        win::PumpPending();
    }
    EXPECT_EQ(rec.Count(top, WM_TIMER), 21);
    // Time that passes unobserved gives one tick, not a burst.
    host.AdvanceTime(50);
    win::PumpPending();
    EXPECT_EQ(rec.Count(top, WM_TIMER), 22);
    EXPECT_EQ(KillTimer(top, 1024), TRUE);
    host.AdvanceTime(50);
    win::PumpPending();
    EXPECT_EQ(rec.Count(top, WM_TIMER), 22);
    EXPECT_EQ(KillTimer(top, 1024), FALSE);
    EXPECT_FALSE(win::NextTimerDueMs().has_value());
}

TEST_F(CoreTest, TimersOfADestroyedWindowStop) {
    const HWND top = MakeTop();
    const HWND child = MakeChild(top, 1, RECT{0, 0, 5, 5});
    SetTimer(child, 1, 10, nullptr);
    DestroyWindow(child);
    EXPECT_FALSE(win::NextTimerDueMs().has_value());
}

TEST_F(CoreTest, GetMessageEndsWithQuitAndIdleHostEndsTheLoop) {
    const HWND top = MakeTop();
    PostMessageA(top, WM_USER, 0, 0);
    PostQuitMessage(3);
    MSG m{};
    EXPECT_EQ(GetMessageA(&m, nullptr, 0, 0), TRUE);
    EXPECT_EQ(m.message, WM_USER);
    int dispatched = 0;
    while (GetMessageA(&m, nullptr, 0, 0)) {
        ++dispatched;
        DispatchMessageA(&m);
    }
    EXPECT_EQ(m.message, WM_QUIT);
    EXPECT_EQ(m.wParam, 3u);
    // Nothing left and nobody to feed the host: the loop ends rather than waiting forever.
    int idleCalls = 0;
    desktop.SetIdleHandler([&] {
        ++idleCalls;
        if (idleCalls == 1) {
            host.AdvanceTime(10);  // lets the timer fall due
            return true;
        }
        return false;
    });
    SetTimer(top, 5, 10, nullptr);
    int timers = 0;
    while (GetMessageA(&m, nullptr, 0, 0)) {
        timers += m.message == WM_TIMER ? 1 : 0;
        DispatchMessageA(&m);
    }
    EXPECT_EQ(timers, 1);
    EXPECT_EQ(idleCalls, 2);
    EXPECT_EQ(m.wParam, 0u);
}

TEST_F(CoreTest, PumpPendingKeepsAQuitForTheMessageLoop) {
    MakeTop();
    PostQuitMessage(7);
    win::PumpPending();
    int code = 0;
    EXPECT_TRUE(win::QuitPending(&code));
    EXPECT_EQ(code, 7);
    MSG m{};
    EXPECT_EQ(PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE), TRUE);
    EXPECT_EQ(m.message, WM_QUIT);
    EXPECT_FALSE(win::QuitPending());
}

TEST_F(CoreTest, PeekWithFilterLeavesOtherMessages) {
    const HWND a = MakeTop();
    const HWND b = MakeTop();
    win::PumpPending();
    PostMessageA(a, WM_USER, 0, 0);
    PostMessageA(b, WM_USER + 1, 0, 0);
    MSG m{};
    ASSERT_EQ(PeekMessageA(&m, b, 0, 0, PM_REMOVE), TRUE);
    EXPECT_EQ(m.message, WM_USER + 1u);
    EXPECT_EQ(PeekMessageA(&m, b, 0, 0, PM_REMOVE), FALSE);
    ASSERT_EQ(PeekMessageA(&m, nullptr, WM_USER, WM_USER, PM_NOREMOVE), TRUE);
    EXPECT_EQ(m.hwnd, a);
    ASSERT_EQ(PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE), TRUE);
    EXPECT_EQ(m.hwnd, a);
}

}  // namespace

namespace {

bool IsEscape(const MSG& m) { return m.message == WM_KEYDOWN && m.wParam == VK_ESCAPE; }

// Work done in slices without returning to the loop: paints go on, everything else waits in
// its order, and the Esc among the waiting input can be taken out.
TEST_F(CoreTest, PumpWhileBusyPaintsKeepsOtherMessagesInOrderAndHandsOverTheClaimedOne) {
    const HWND top = MakeTop();
    SetFocus(top);
    win::PumpPending();
    rec.log.clear();
    PostMessageA(top, WM_USER + 1, 0, 0);
    host.PressKey('A');
    host.PressKey(VK_ESCAPE);
    InvalidateRect(top, nullptr, FALSE);
    const std::optional<MSG> claimed = win::PumpWhileBusy(IsEscape);
    PostMessageA(top, WM_USER + 2, 0, 0);
    ASSERT_TRUE(claimed.has_value());
    EXPECT_EQ(claimed->hwnd, top);
    EXPECT_EQ(rec.Count(top, WM_PAINT), 1);
    EXPECT_EQ(rec.Count(top, WM_USER + 1) + rec.Count(top, WM_KEYDOWN) + rec.Count(top, WM_USER + 2), 0)
        << "nothing but the paint was delivered";
    // Once only: the Esc is gone from the queue.
    EXPECT_FALSE(win::PumpWhileBusy(IsEscape).has_value());
    win::PumpPending();
    EXPECT_EQ(rec.MessagesOf(top, {WM_USER + 1, WM_KEYDOWN, WM_USER + 2}),
              (std::vector<UINT>{WM_USER + 1, WM_KEYDOWN, WM_USER + 2}));
    EXPECT_EQ(rec.Count(top, WM_KEYDOWN), 1) << "the A, and not the Esc";
}

// Between two slices the idle handler may feed input (a script); it is told the program is busy,
// and a handler with no more to give ends the message loop once the work is done.
TEST_F(CoreTest, PumpWhileBusyLetsTheIdleHandlerFeedInputAndKeepsItsQuitForTheLoop) {
    const HWND top = MakeTop();
    SetFocus(top);
    win::PumpPending();
    int calls = 0;
    bool busySeen = false;
    desktop.SetIdleHandler([&] {
        busySeen = win::InBusyWork();
        if (++calls == 1) {
            host.PressKey(VK_ESCAPE);
            return true;
        }
        return false;
    });
    EXPECT_FALSE(win::PumpWhileBusy(IsEscape).has_value()) << "the Esc comes from the host next time";
    EXPECT_TRUE(busySeen);
    EXPECT_FALSE(win::InBusyWork());
    EXPECT_TRUE(win::PumpWhileBusy(IsEscape).has_value());
    EXPECT_FALSE(win::QuitPending());
    EXPECT_FALSE(win::PumpWhileBusy(IsEscape).has_value());
    EXPECT_EQ(calls, 2);
    int code = -1;
    EXPECT_TRUE(win::QuitPending(&code));
    EXPECT_EQ(code, 0);
    desktop.SetIdleHandler(nullptr);
}

}  // namespace

namespace {

// On a display with a frame clock the message loop draws at most one picture a frame: a paint
// asked for sooner waits for the next frame, and input and posted messages come first.
TEST_F(CoreTest, TheLoopPaintsAtTheFrameClockAndTakesOtherMessagesFirst) {
    host.SetFrameIntervalMs(16);
    const HWND top = MakeTop();
    win::PumpPending();  // painted and presented now: the next picture is due in 16 ms
    const std::uint64_t presented = host.NowMs();
    rec.log.clear();
    InvalidateRect(top, nullptr, FALSE);
    PostMessageA(top, WM_USER, 0, 0);
    // The clock moves only while the loop waits (a millisecond each time it is idle).
    desktop.SetIdleHandler([&] {
        host.AdvanceTime(1);
        return host.NowMs() < presented + 100;
    });
    std::vector<std::pair<UINT, std::uint64_t>> got;
    MSG m{};
    while (got.size() < 2 && GetMessageA(&m, nullptr, 0, 0)) {
        got.emplace_back(m.message, host.NowMs());
        DispatchMessageA(&m);
    }
    desktop.SetIdleHandler(nullptr);
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].first, static_cast<UINT>(WM_USER));
    EXPECT_EQ(got[0].second, presented) << "the posted message did not wait";
    EXPECT_EQ(got[1].first, static_cast<UINT>(WM_PAINT));
    EXPECT_EQ(got[1].second, presented + 16) << "the paint came at the next frame, not sooner or later";
    // Without a frame clock (the default) nothing waits.
    host.SetFrameIntervalMs(0);
    win::PumpPending();
    InvalidateRect(top, nullptr, FALSE);
    ASSERT_TRUE(GetMessageA(&m, nullptr, 0, 0));
    EXPECT_EQ(m.message, static_cast<UINT>(WM_PAINT));
}

}  // namespace
