// Stacking of top-level windows: a popup or dialog shown over the main window lies above it
// for the window system (WindowFromPoint, GetWindow) and, on the headless host, for the mouse
// and for what the screen shows.
#include "tests/platform/win/core_fixture.h"

using coretest::CoreTest;

namespace {

std::uint32_t Rgb(COLORREF c) { return (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c); }

class ZOrderTest : public CoreTest {
protected:
    ZOrderTest() {
        main = MakeTop(300, 200);  // at (100, 50) on the screen
        win::PumpPending();
    }
    // A top-level window over the main window's middle, owned by it unless told otherwise.
    HWND MakeOver(DWORD style, HWND owner, int showCommand = SW_SHOW) {
        const HWND w = CreateWindowExA(0, "CoreRecording", "", style, 180, 100, 100, 80, owner, nullptr, nullptr, nullptr);
        ShowWindow(w, showCommand);
        win::PumpPending();
        return w;
    }
    HWND TopLevelOfPoint() const { return GetAncestorTopLevel(WindowFromPoint(overlap)); }
    HWND main = nullptr;
    const POINT overlap{200, 120};  // on the screen, inside both windows
};

TEST_F(ZOrderTest, AMenuLikePopupShownWithoutActivationLiesAboveTheActiveWindow) {
    ASSERT_EQ(GetActiveWindow(), main);
    const HWND popup = MakeOver(WS_POPUP | WS_BORDER, main, SW_SHOWNA);
    EXPECT_EQ(GetActiveWindow(), main);
    EXPECT_EQ(TopLevelOfPoint(), popup);
    EXPECT_EQ(GetWindow(main, GW_HWNDFIRST), popup);
}

TEST_F(ZOrderTest, AWindowMadeEarlierAndShownLaterAppearsOnTop) {
    const HWND popup = CreateWindowExA(0, "CoreRecording", "", WS_POPUP | WS_BORDER, 180, 100, 100, 80, main, nullptr,
                                       nullptr, nullptr);
    const HWND later = MakeOver(WS_POPUP | WS_CAPTION, nullptr);
    EXPECT_EQ(TopLevelOfPoint(), later);
    ShowWindow(popup, SW_SHOWNA);
    EXPECT_EQ(TopLevelOfPoint(), popup);
    EXPECT_EQ(host.Stacking().back(), win::SurfaceOf(popup));
}

TEST_F(ZOrderTest, AnOwnedDialogStaysAboveItsOwnerWhenTheOwnerIsActivated) {
    const HWND dialog = MakeOver(WS_POPUP | WS_CAPTION, main);
    EXPECT_EQ(GetActiveWindow(), dialog);
    EXPECT_EQ(TopLevelOfPoint(), dialog);
    SetActiveWindow(main);
    ASSERT_EQ(GetActiveWindow(), main);
    EXPECT_EQ(TopLevelOfPoint(), dialog);
    // Pushed to the bottom, it still lies just above its owner.
    SetWindowPos(dialog, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    EXPECT_EQ(TopLevelOfPoint(), dialog);
    EXPECT_EQ(GetWindow(dialog, GW_HWNDNEXT), main);
}

TEST_F(ZOrderTest, SetWindowPosRestacksUnownedWindowsUnlessToldNotTo) {
    const HWND other = MakeOver(WS_POPUP | WS_CAPTION, nullptr);
    EXPECT_EQ(TopLevelOfPoint(), other);
    SetWindowPos(other, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    EXPECT_EQ(TopLevelOfPoint(), main);
    EXPECT_EQ(GetWindow(other, GW_HWNDFIRST), main);
    SetWindowPos(other, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    EXPECT_EQ(TopLevelOfPoint(), main);
    SetWindowPos(other, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    EXPECT_EQ(TopLevelOfPoint(), other);
    SetWindowPos(main, other, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);  // just below it
    EXPECT_EQ(GetWindow(other, GW_HWNDNEXT), main);
}

TEST_F(ZOrderTest, TheMouseOverAPopupReachesThePopupNotTheWindowBelow) {
    const HWND popup = MakeOver(WS_POPUP | WS_BORDER, main, SW_SHOWNA);
    rec.log.clear();
    // The point is given in the main window's pixels, as a user sees the screen.
    RECT mainRect;
    GetWindowRect(main, &mainRect);
    host.Click(overlap.x - mainRect.left, overlap.y - mainRect.top);
    win::PumpPending();
    EXPECT_EQ(rec.Count(main, WM_LBUTTONDOWN), 0);
    ASSERT_EQ(rec.Count(popup, WM_LBUTTONDOWN), 1);
    POINT expected = overlap;
    ScreenToClient(popup, &expected);
    const coretest::Received* down = rec.Last(popup, WM_LBUTTONDOWN);
    EXPECT_EQ(GET_X_LPARAM(down->lParam), expected.x);
    EXPECT_EQ(GET_Y_LPARAM(down->lParam), expected.y);
    // Beside the popup the main window gets the click.
    host.Click(10, 10);
    win::PumpPending();
    EXPECT_EQ(rec.Count(main, WM_LBUTTONDOWN), 1);
}

TEST_F(ZOrderTest, RepaintingTheMainWindowLeavesTheDialogOverItOnTheScreen) {
    const HWND dialog = MakeOver(WS_POPUP | WS_CAPTION, main);
    const HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    rec.handler = [&](HWND h, UINT m, WPARAM, LPARAM, LRESULT& r) {
        if (h != main || m != WM_PAINT) return false;
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(h, &ps);
        RECT all{0, 0, 300, 200};
        FillRect(dc, &all, red);
        EndPaint(h, &ps);
        r = 0;
        return true;
    };
    SetActiveWindow(main);
    InvalidateRect(main, nullptr, TRUE);
    win::PumpPending();
    ASSERT_EQ(host.Stacking().back(), win::SurfaceOf(dialog));
    EXPECT_EQ(host.ScreenPixelAt(overlap.x, overlap.y), Rgb(GetSysColor(COLOR_WINDOW)));
    EXPECT_EQ(host.ScreenPixelAt(110, 60), 0xFF0000u);  // the main window beside the dialog
    DeleteObject(red);
}

}  // namespace
