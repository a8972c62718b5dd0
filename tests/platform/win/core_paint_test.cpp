// Painting on pixels: the class brush erases, children draw into their part of the top-level
// window's surface, borders are drawn by the default procedure.
#include "platform/win/internal/surface.h"
#include "tests/platform/win/core_fixture.h"

using coretest::CoreTest;

namespace {

// A COLORREF keeps red in its lowest byte, while the host's pixels keep blue there, so the two
// outer bytes change places: RGB(255, 0, 0) is 0x0000FF as a COLORREF and 0xFF0000 as a pixel.
std::uint32_t Rgb(COLORREF c) { return (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c); }

TEST_F(CoreTest, ClassBrushErasesTheBackground) {
    const HWND top = MakeTop(100, 60);
    win::PumpPending();
    const host::SurfaceId s = win::SurfaceOf(top);
    EXPECT_EQ(host.PixelAt(s, 0, 0), Rgb(GetSysColor(COLOR_WINDOW)));
    // The last pixel of a 100 by 60 surface, which together with the first shows that the brush
    // reached both ends.
    EXPECT_EQ(host.PixelAt(s, 99, 59), Rgb(GetSysColor(COLOR_WINDOW)));
}

// A top-level window made after one of its size went draws into that one's memory, which
// shows nothing of the old picture: light grey until the window paints.
TEST_F(CoreTest, ANewWindowReusesTheMemoryOfOneOfItsSizeWithoutItsPicture) {
    const HWND first = MakeTop(100, 60);
    win::PumpPending();
    const std::optional<host::PixelView> painted = win::PixelsOf(first);
    ASSERT_TRUE(painted);
    ASSERT_EQ(painted->pixels[0], Rgb(GetSysColor(COLOR_WINDOW)));
    // Kept past the window's destruction for comparing addresses; it must not be read through
    // after that.
    const std::uint32_t* memory = painted->pixels;
    DestroyWindow(first);
    const HWND second = MakeTop(100, 60);
    // Taken before any pump, so the new window has not painted yet and the pixels are those it was
    // given at creation.
    const std::optional<host::PixelView> fresh = win::PixelsOf(second);
    ASSERT_TRUE(fresh);
    EXPECT_EQ(fresh->pixels, memory);
    // Rows are stride pixels apart, which need not equal the width, so the index is built from the
    // stride. The ASSERT stops at the first wrong pixel instead of reporting thousands.
    for (int y = 0; y < fresh->height; ++y) {
        for (int x = 0; x < fresh->width; ++x) ASSERT_EQ(fresh->pixels[y * fresh->stride + x], 0x00C0C0C0u) << x << "," << y;
    }
    // Another size gets memory of its own.
    DestroyWindow(second);
    const HWND larger = MakeTop(120, 60);
    const std::optional<host::PixelView> other = win::PixelsOf(larger);
    ASSERT_TRUE(other);
    EXPECT_EQ(other->width, fresh->width + 20);
    win::PumpPending();
    EXPECT_EQ(host.PixelAt(win::SurfaceOf(larger), 119, 59), Rgb(GetSysColor(COLOR_WINDOW)));
}

TEST_F(CoreTest, ChildPaintsInItsPartClippedToItsParent) {
    const HWND top = MakeTop(100, 60);
    // The child is 50 by 50 but starts at (80, 40) in a parent of 100 by 60, so just its upper
    // left 20 by 20 pixels can show. The handler fills its full area and leaves the cutting to the
    // window system.
    const HWND child = MakeChild(top, 1, RECT{80, 40, 130, 90});
    rec.handler = [child](HWND h, UINT m, WPARAM, LPARAM, LRESULT& r) {
        if (h == child && m == WM_PAINT) {
            PAINTSTRUCT ps;
            HDC dc = BeginPaint(h, &ps);
            RECT all{0, 0, 50, 50};
            HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
            FillRect(dc, &all, red);
            DeleteObject(red);
            EndPaint(h, &ps);
            r = 0;
            return true;
        }
        return false;
    };
    win::PumpPending();
    const host::SurfaceId s = win::SurfaceOf(top);
    EXPECT_EQ(host.PixelAt(s, 79, 40), 0xFFFFFFu);
    EXPECT_EQ(host.PixelAt(s, 80, 40), 0xFF0000u);
    EXPECT_EQ(host.PixelAt(s, 99, 59), 0xFF0000u);
    win::internal::DrawTarget target;
    ASSERT_TRUE(win::internal::GetDrawTarget(child, true, target));
    // The origin is the child's place on the surface, and the visible part ends at the parent's
    // edges, 100 and 60, not at the child's own 130 and 90.
    EXPECT_EQ(target.origin.x, 80);
    EXPECT_EQ(target.visible.right, 100);
    EXPECT_EQ(target.visible.bottom, 60);
    // Repainting the parent repaints the child over it.
    InvalidateRect(top, nullptr, TRUE);
    win::PumpPending();
    EXPECT_EQ(host.PixelAt(s, 85, 45), 0xFF0000u);
}

TEST_F(CoreTest, BorderedChildHasAFrameAndASmallerClientArea) {
    const HWND top = MakeTop(100, 60);
    const HWND framed = MakeChild(top, 1, RECT{10, 10, 40, 30}, WS_CHILD | WS_VISIBLE | WS_BORDER);
    const HWND sunken = CreateWindowExA(WS_EX_CLIENTEDGE, "CoreRecording", "", WS_CHILD | WS_VISIBLE, 50, 10, 30, 20, top,
                                        nullptr, nullptr, nullptr);
    RECT r;
    GetClientRect(framed, &r);
    // The frame takes one pixel on each side: 30 - 2 = 28 and 20 - 2 = 18. The sunken edge below
    // takes two, so the same width leaves 26.
    EXPECT_EQ(r.right, 28);
    EXPECT_EQ(r.bottom, 18);
    GetClientRect(sunken, &r);
    EXPECT_EQ(r.right, 26);
    POINT p{0, 0};
    ClientToScreen(framed, &p);
    RECT wr;
    GetWindowRect(framed, &wr);
    EXPECT_EQ(p.x, wr.left + 1);
    RECT adjusted{0, 0, 28, 18};
    AdjustWindowRectEx(&adjusted, WS_CHILD | WS_BORDER, FALSE, 0);
    // The reverse calculation: a client area of 28 with this style needs a window 30 wide.
    EXPECT_EQ(adjusted.right - adjusted.left, 30);
    win::PumpPending();
    const host::SurfaceId s = win::SurfaceOf(top);
    EXPECT_EQ(host.PixelAt(s, 10, 10), 0x000000u);
    EXPECT_EQ(host.PixelAt(s, 39, 29), 0x000000u);
    EXPECT_EQ(host.PixelAt(s, 11, 11), 0xFFFFFFu);
    EXPECT_EQ(host.PixelAt(s, 50, 10), Rgb(GetSysColor(COLOR_BTNSHADOW)));  // sunken edge
    EXPECT_EQ(SendMessageA(framed, WM_NCHITTEST, 0, MAKEPOINTLPARAM(wr.left, wr.top)), HTBORDER);
    EXPECT_EQ(SendMessageA(framed, WM_NCHITTEST, 0, MAKEPOINTLPARAM(wr.left + 1, wr.top + 1)), HTCLIENT);
    // A rectangle's right side is exclusive, so a point at wr.right is already outside the window.
    EXPECT_EQ(SendMessageA(framed, WM_NCHITTEST, 0, MAKEPOINTLPARAM(wr.right, wr.top)), HTNOWHERE);
}

TEST_F(CoreTest, MovingAChildRepaintsWhereItWasAndSendsMoveAndSize) {
    const HWND top = MakeTop(100, 60);
    const HWND child = MakeChild(top, 1, RECT{0, 0, 20, 20});
    win::PumpPending();
    rec.log.clear();
    EXPECT_EQ(MoveWindow(child, 30, 10, 40, 20, TRUE), TRUE);
    // Both messages are looked for before the pump, as MoveWindow sends them itself. Painting
    // follows later, when the pump runs.
    const coretest::Received* move = rec.Last(child, WM_MOVE);
    const coretest::Received* size = rec.Last(child, WM_SIZE);
    ASSERT_NE(move, nullptr);
    ASSERT_NE(size, nullptr);
    EXPECT_EQ(GET_X_LPARAM(move->lParam), 30);
    EXPECT_EQ(LOWORD(size->lParam), 40);
    win::PumpPending();
    // The parent paints once for the area the child has left, and the child once at its new place.
    EXPECT_EQ(rec.Count(top, WM_PAINT), 1);
    EXPECT_EQ(rec.Count(child, WM_PAINT), 1);
    rec.log.clear();
    // The flags tell the call to ignore the zero position and size, so the window must not take
    // them as a request to shrink to nothing.
    SetWindowPos(child, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER);
    EXPECT_EQ(rec.Count(child, WM_SIZE), 0);  // nothing changed
}

}  // namespace

namespace {

TEST_F(CoreTest, FrameChangeRecalculatesTheClientAreaAndSendsSize) {
    const HWND top = MakeTop(100, 60);
    const HWND child = MakeChild(top, 1, RECT{0, 0, 40, 30});
    rec.log.clear();
    SetWindowLongA(child, GWL_STYLE, GetWindowLongA(child, GWL_STYLE) | WS_BORDER);
    // Changing the style bits does not move the client area by itself; SWP_FRAMECHANGED asks for
    // it to be calculated again. The outer size stays 40 by 30, and the new border leaves 38 by
    // 28, which is why a size message is due although the window was not resized.
    SetWindowPos(child, nullptr, 0, 0, 0, 0, SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    EXPECT_EQ(rec.Count(child, WM_NCCALCSIZE), 1);
    const coretest::Received* size = rec.Last(child, WM_SIZE);
    ASSERT_NE(size, nullptr);
    EXPECT_EQ(LOWORD(size->lParam), 38);
    EXPECT_EQ(HIWORD(size->lParam), 28);
    EXPECT_EQ(rec.Count(child, WM_MOVE), 0);
    win::PumpPending();
    EXPECT_EQ(host.PixelAt(win::SurfaceOf(top), 0, 0), 0x000000u);  // the new frame is drawn
}

}  // namespace

namespace {

// Which top-level popups the host frames and which the window system frames itself. A popup
// with WS_BORDER alone (a menu, a drop-down) has half of WS_CAPTION's bits and still gets its
// one-pixel frame drawn here.
TEST_F(CoreTest, OnlyPopupsWithACaptionAreLeftToTheHostToFrame) {
    struct Case {
        DWORD style;
        host::SurfaceKind kind;
        int inset;  // of the client area on each side
    };
    const Case cases[] = {
        {WS_POPUP | WS_BORDER, host::SurfaceKind::Popup, 1},
        {WS_POPUP | WS_CAPTION, host::SurfaceKind::Dialog, 0},
        {WS_POPUP, host::SurfaceKind::Popup, 0},
        {WS_OVERLAPPEDWINDOW, host::SurfaceKind::Normal, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.style);
        // MakeTop is given the visible style as well, since a hidden window would not be painted
        // and its corner pixels could not be checked.
        const HWND w = MakeTop(60, 40, c.style | WS_VISIBLE);
        win::PumpPending();
        const host::SurfaceId s = win::SurfaceOf(w);
        ASSERT_NE(host.Surface(s), nullptr);
        EXPECT_EQ(host.Surface(s)->params.kind, c.kind);
        RECT client;
        GetClientRect(w, &client);
        // For the bordered popup this is 60 - 2 = 58 by 40 - 2 = 38. Where the host draws the
        // frame, the client area fills the whole surface.
        EXPECT_EQ(client.right, 60 - 2 * c.inset);
        EXPECT_EQ(client.bottom, 40 - 2 * c.inset);
        // The corner tells who draws the frame: black where the window system draws it on the
        // surface, the class background where the frame is left to the host or there is none.
        const std::uint32_t corner = host.PixelAt(s, 0, 0);
        if (c.inset > 0) {
            EXPECT_EQ(corner, 0x000000u);
            EXPECT_EQ(host.PixelAt(s, 59, 39), 0x000000u);
        } else {
            EXPECT_EQ(corner, Rgb(GetSysColor(COLOR_WINDOW)));
        }
        DestroyWindow(w);
    }
}

}  // namespace
