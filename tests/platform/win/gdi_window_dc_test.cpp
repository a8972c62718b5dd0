// Window device contexts: drawing lands in the top-level surface, clipped to what is visible
// of the window, and reaches the host.
#include <gtest/gtest.h>

#include "platform/host/headless/headless_host.h"
#include "platform/win/desktop.h"
#include "platform/win/win.h"

namespace {

constexpr COLORREF RED = RGB(255, 0, 0);
// The same red as the host's surface holds it; as a COLORREF it is 0x000000FF.
constexpr std::uint32_t RED_PIXEL = 0x00FF0000;

// The window procedure has no access to the fixture, so the tests talk to it through these two
// variables.
RECT paintedUpdate{};
bool paintEverything = false;

// Paints red on request and otherwise behaves like a default window. BeginPaint also validates the
// update region; without it WM_PAINT would keep coming back.
LRESULT PlainProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_PAINT && paintEverything) {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(hwnd, &ps);
        paintedUpdate = ps.rcPaint;
        HBRUSH red = CreateSolidBrush(RED);
        const RECT all{-100, -100, 1000, 1000};
        FillRect(dc, &all, red);  // the paint DC keeps this to the update rectangle
        DeleteObject(red);
        EndPaint(hwnd, &ps);
        return 0;
    }
    return DefWindowProcA(hwnd, msg, wp, lp);
}

class WindowDc : public ::testing::Test {
protected:
    void SetUp() override {
        // Reset before the windows exist, so that their first painting uses the class background
        // even if the previous test turned the flag on.
        paintEverything = false;
        WNDCLASSA wc{};
        wc.lpfnWndProc = PlainProc;
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.lpszClassName = "WindowDcTest";
        // A class background may be a system colour index plus one in place of a real brush
        // handle.
        wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<std::uintptr_t>(COLOR_WINDOW + 1));
        ASSERT_NE(RegisterClassA(&wc), 0);
        top = CreateWindowExA(0, "WindowDcTest", "", WS_POPUP | WS_VISIBLE, 0, 0, 100, 80, nullptr,
                              nullptr, wc.hInstance, nullptr);
        // A bordered child that sticks out of its parent on the right.
        child = CreateWindowExA(0, "WindowDcTest", "", WS_CHILD | WS_VISIBLE | WS_BORDER, 60, 10, 60,
                                30, top, nullptr, wc.hInstance, nullptr);
        ASSERT_NE(child, nullptr);
        // Gets the first painting over with, so that later red pixels come from the test itself.
        win::PumpPending();
    }
    // Destroying the top-level window takes the child with it.
    void TearDown() override { DestroyWindow(top); }

    // Reads what the host was given, not the window's own state, so tests call PumpPending after
    // drawing and before looking. Since the child has no surface of its own here, its pixels are
    // looked up in coordinates of `top`.
    std::uint32_t Shown(int x, int y) const { return host.PixelAt(win::SurfaceOf(top), x, y); }
    int ShownRed(const RECT& area) const {
        int n = 0;
        for (int y = area.top; y < area.bottom; ++y)
            for (int x = area.left; x < area.right; ++x) n += Shown(x, y) == RED_PIXEL;
        return n;
    }

    host::HeadlessHost host;
    win::Desktop desktop{host};
    HWND top = nullptr;
    HWND child = nullptr;
};

TEST_F(WindowDc, ClientDcReachesOnlyTheVisibleClientArea) {
    HDC dc = GetDC(child);
    ASSERT_NE(dc, nullptr);
    HBRUSH red = CreateSolidBrush(RED);
    // Reaches past the client area on all sides, leaving it to the context's clipping to decide
    // what is drawn. The visible part is 39 by 28, or 1092 pixels.
    const RECT all{-500, -500, 500, 500};
    EXPECT_NE(FillRect(dc, &all, red), 0);
    EXPECT_EQ(ReleaseDC(child, dc), 1);
    DeleteObject(red);
    win::PumpPending();
    // Client of the child: (61, 11) to (119, 39) in the top-level window, cut at x = 100.
    EXPECT_EQ(ShownRed(RECT{0, 0, 100, 80}), (100 - 61) * (39 - 11));
    EXPECT_EQ(Shown(61, 11), RED_PIXEL);
    EXPECT_NE(Shown(60, 10), RED_PIXEL);  // the child's border
    // The child spans rows 10 to 39, so row 39 is its bottom border.
    EXPECT_NE(Shown(61, 39), RED_PIXEL);
}

TEST_F(WindowDc, WindowDcIncludesTheFrame) {
    HDC dc = GetWindowDC(child);
    ASSERT_NE(dc, nullptr);
    // The origin of a window context is the window's outer corner, so (0, 0) is the border pixel
    // at (60, 10) of the parent. With GetDC it would be (61, 11).
    EXPECT_EQ(SetPixel(dc, 0, 0, RED), RED);
    ReleaseDC(child, dc);
    win::PumpPending();
    EXPECT_EQ(Shown(60, 10), RED_PIXEL);
}

TEST_F(WindowDc, PaintDcIsClippedToTheUpdateRectangle) {
    // Set after the fixture's first painting, so the only red comes from the rectangle invalidated
    // here.
    paintEverything = true;
    const RECT update{5, 6, 15, 10};
    InvalidateRect(top, &update, FALSE);
    win::PumpPending();
    EXPECT_EQ(paintedUpdate.left, 5);
    EXPECT_EQ(paintedUpdate.bottom, 10);
    // The procedure fills a far larger area, but just 15 - 5 = 10 columns and 10 - 6 = 4 rows get
    // through.
    EXPECT_EQ(ShownRed(RECT{0, 0, 100, 80}), 10 * 4);
    EXPECT_EQ(Shown(5, 6), RED_PIXEL);
    EXPECT_NE(Shown(15, 6), RED_PIXEL);
}

TEST_F(WindowDc, ScreenContextMeasuresText) {
    // A null window asks for the screen's context, which serves for measuring text without a
    // window: 3 * 8 = 24.
    HDC screen = GetDC(nullptr);
    ASSERT_NE(screen, nullptr);
    SelectObject(screen, GetStockObject(ANSI_FIXED_FONT));
    SIZE size{};
    EXPECT_TRUE(GetTextExtentPoint32A(screen, "000", 3, &size));
    EXPECT_EQ(size.cx, 24);
    EXPECT_TRUE(TextOutA(screen, 0, 0, "000", 3));  // shows nowhere
    EXPECT_EQ(ReleaseDC(nullptr, screen), 1);
}

TEST_F(WindowDc, ContextsOfGoneWindowsFailQuietly) {
    HDC dc = GetDC(child);
    ASSERT_NE(dc, nullptr);
    // The context is still held at this point; drawing through it must cope with its window being
    // gone.
    DestroyWindow(child);
    const RECT r{0, 0, 10, 10};
    EXPECT_EQ(FillRect(dc, &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH))), 1);  // nothing to draw on
    // 0xFFFFFFFF is CLR_INVALID, the answer for a pixel that cannot be read.
    EXPECT_EQ(GetPixel(dc, 0, 0), 0xFFFFFFFFu);
    ReleaseDC(nullptr, dc);
    EXPECT_EQ(GetDC(child), nullptr);
    HDC memory = CreateCompatibleDC(nullptr);
    EXPECT_EQ(ReleaseDC(top, memory), 0);  // a memory context is deleted, not released
    EXPECT_TRUE(DeleteDC(memory));
}

}  // namespace
