// Per-desktop and per-window state of other modules: made on first use, gone with the owner.
#include "platform/win/internal/extension.h"

#include <vector>

#include "tests/platform/win/core_fixture.h"

using coretest::CoreTest;

namespace {

// Counts its living objects, so a test can see when state is made and destroyed. The count is
// static and outlasts a test, so tests that check it set it to zero first.
struct Counted {
    static int alive;
    int value = 0;
    Counted() { ++alive; }
    ~Counted() { --alive; }
};
int Counted::alive = 0;

// A type of its own for window data, while its objects still add to the count in Counted.
struct WindowCounted : Counted {};

TEST_F(CoreTest, ModuleStateIsPerDesktopAndDiesWithIt) {
    Counted::alive = 0;
    win::internal::ModuleState<Counted>().value = 5;
    EXPECT_EQ(win::internal::ModuleState<Counted>().value, 5);
    EXPECT_EQ(Counted::alive, 1);
    {
        host::HeadlessHost other;
        // The inner desktop is the current one until the block ends, so the same call now reaches
        // its state and not the outer one. Afterwards the outer desktop is current again with its
        // value 5 intact.
        win::Desktop inner(other);
        EXPECT_EQ(win::internal::ModuleState<Counted>().value, 0);  // a fresh one
        EXPECT_EQ(Counted::alive, 2);
    }
    EXPECT_EQ(Counted::alive, 1);
    EXPECT_EQ(win::internal::ModuleState<Counted>().value, 5);
}

// Modules go in the reverse order of their making, whatever order their types were first used in.
std::vector<int>* goneOrder = nullptr;
// Each N makes a separate type and so a separate module state; the destructor writes N down when a
// test is listening.
template <int N>
struct Ordered {
    ~Ordered() {
        if (goneOrder != nullptr) goneOrder->push_back(N);
    }
};

TEST_F(CoreTest, ModulesGoInTheReverseOrderOfTheirMaking) {
    std::vector<int> gone;
    goneOrder = &gone;
    {
        host::HeadlessHost other;
        win::Desktop inner(other);
        win::internal::ModuleState<Ordered<1>>();
        win::internal::ModuleState<Ordered<2>>();
        win::internal::ModuleState<Ordered<3>>();
    }
    {
        // The types were first used as 1, 2, 3 in the block above, but this desktop makes them as
        // 3, 1, 2. They must go as 2, 1, 3; an order fixed by first use would give 3, 2, 1 again.
        host::HeadlessHost other;
        win::Desktop inner(other);
        win::internal::ModuleState<Ordered<3>>();
        win::internal::ModuleState<Ordered<1>>();
        win::internal::ModuleState<Ordered<2>>();
        win::internal::ModuleState<Ordered<1>>();  // the one made already
    }
    // Both desktops are gone by now, so the list is complete. The pointer is cleared because it
    // refers to a local of this test.
    goneOrder = nullptr;
    EXPECT_EQ(gone, (std::vector<int>{3, 2, 1, 2, 1, 3}));
}

TEST_F(CoreTest, WindowDataLivesThroughNcDestroyAndGoesWithTheWindow) {
    Counted::alive = 0;
    const HWND top = MakeTop();
    const HWND child = MakeChild(top, 1, RECT{0, 0, 5, 5});
    win::internal::WindowData<WindowCounted>(child)->value = 7;
    EXPECT_EQ(win::internal::WindowData<WindowCounted>(child)->value, 7);
    EXPECT_EQ(win::internal::WindowData<WindowCounted>(top)->value, 0);
    EXPECT_EQ(Counted::alive, 2);
    int seenAtNcDestroy = -1;
    // The handler just looks and returns false, so default handling still follows. The -1 would
    // remain if the message never came.
    rec.handler = [&](HWND h, UINT m, WPARAM, LPARAM, LRESULT&) {
        if (h == child && m == WM_NCDESTROY) seenAtNcDestroy = win::internal::WindowData<WindowCounted>(child)->value;
        return false;
    };
    DestroyWindow(child);
    EXPECT_EQ(seenAtNcDestroy, 7);
    EXPECT_EQ(Counted::alive, 1);
    // For a destroyed or null window the answer is null, and no new data is made.
    EXPECT_EQ(win::internal::WindowData<WindowCounted>(child), nullptr);
    EXPECT_EQ(win::internal::WindowData<WindowCounted>(nullptr), nullptr);
}

// A plain TEST, because the fixture would create a desktop. Module state has nowhere to live and
// throws, while IsWindow simply answers FALSE.
TEST(CoreDesktop, NoDesktopMeansNoWindowSystem) {
    EXPECT_EQ(win::CurrentDesktop(), nullptr);
    EXPECT_THROW(win::internal::ModuleState<Counted>(), std::logic_error);
    EXPECT_EQ(IsWindow(reinterpret_cast<HWND>(0x10004)), FALSE);
}

TEST(CoreDesktop, StaleHandlesOfAnEarlierDesktopAreNotWindows) {
    HWND old = nullptr;
    {
        host::HeadlessHost h;
        win::Desktop d(h);
        WNDCLASSA wc{};
        wc.lpfnWndProc = DefWindowProcA;
        wc.lpszClassName = "Plain";
        RegisterClassA(&wc);
        old = CreateWindowExA(0, "Plain", "", WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(old, nullptr);
    }
    host::HeadlessHost h;
    win::Desktop d(h);
    EXPECT_EQ(IsWindow(old), FALSE);
    EXPECT_EQ(SendMessageA(old, WM_GETTEXTLENGTH, 0, 0), 0);
}

}  // namespace
