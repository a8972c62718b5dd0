// Window scroll bars: room in the frame, scroll information, drawing and the mouse.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/host/headless/headless_host.h"
#include "platform/win/desktop.h"
#include "platform/win/win.h"

namespace {

struct Received {
    UINT message;
    WORD code;
    WORD pos16;
    int trackPos;  // read with SIF_TRACKPOS while the message was handled
};

std::vector<Received>* scrollLog = nullptr;
std::vector<SIZE>* sizes = nullptr;
int* frameHeardPaint = nullptr;

LRESULT RecordingProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_NCPAINT && frameHeardPaint) ++*frameHeardPaint;
    if (msg == WM_SIZE && sizes) sizes->push_back(SIZE{LOWORD(lp), HIWORD(lp)});
    if ((msg == WM_VSCROLL || msg == WM_HSCROLL) && scrollLog) {
        SCROLLINFO si{sizeof si, SIF_TRACKPOS};
        GetScrollInfo(hwnd, msg == WM_VSCROLL ? SB_VERT : SB_HORZ, &si);
        scrollLog->push_back(Received{msg, LOWORD(wp), HIWORD(wp), si.nTrackPos});
        return 0;
    }
    return DefWindowProcA(hwnd, msg, wp, lp);
}

class ScrollBar : public ::testing::Test {
protected:
    static constexpr int W = 200;
    static constexpr int H = 150;

    void SetUp() override {
        scrollLog = &received;
        sizes = &sized;
        frameHeardPaint = &ncPaints;
        WNDCLASSA wc{};
        wc.lpfnWndProc = RecordingProc;
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.lpszClassName = "ScrollBarTest";
        wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<std::uintptr_t>(COLOR_WINDOW + 1));
        ASSERT_NE(RegisterClassA(&wc), 0);
        // A popup without a frame: window and client coordinates coincide until a bar shows.
        hwnd = CreateWindowExA(0, "ScrollBarTest", "", WS_POPUP | WS_VISIBLE, 0, 0, W, H, nullptr,
                               nullptr, wc.hInstance, nullptr);
        ASSERT_NE(hwnd, nullptr);
        win::PumpPending();
        sized.clear();
        arrow = GetSystemMetrics(SM_CYVSCROLL);
        barWidth = GetSystemMetrics(SM_CXVSCROLL);
    }
    void TearDown() override {
        DestroyWindow(hwnd);
        scrollLog = nullptr;
        sizes = nullptr;
        frameHeardPaint = nullptr;
    }

    RECT Client() const {
        RECT r{};
        GetClientRect(hwnd, &r);
        return r;
    }
    void SetInfo(int minPos, int maxPos, UINT page, int pos, UINT extra = 0) {
        SCROLLINFO si{sizeof si, SIF_RANGE | SIF_PAGE | SIF_POS | extra, minPos, maxPos, page, pos, 0};
        SetScrollInfo(hwnd, SB_VERT, &si, TRUE);
    }
    std::vector<WORD> Codes() const {
        std::vector<WORD> codes;
        for (const Received& r : received) codes.push_back(r.code);
        return codes;
    }
    host::SurfaceId Surface() const { return win::SurfaceOf(hwnd); }
    // The vertical bar's column of the window as the host shows it.
    std::vector<std::uint32_t> BarPixels() const {
        std::vector<std::uint32_t> pixels;
        for (int y = 0; y < H; ++y)
            for (int x = W - barWidth; x < W; ++x) pixels.push_back(host.PixelAt(Surface(), x, y));
        return pixels;
    }
    void RepaintWholeFrame() {
        SetWindowPos(hwnd, nullptr, 0, 0, 0, 0, SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER);
        win::PumpPending();
    }

    host::HeadlessHost host;
    win::Desktop desktop{host};
    HWND hwnd = nullptr;
    int arrow = 0;
    int barWidth = 0;
    std::vector<Received> received;
    std::vector<SIZE> sized;
    int ncPaints = 0;
};

TEST_F(ScrollBar, ShowingABarShrinksTheClientAreaAndHidingGrowsIt) {
    EXPECT_EQ(Client().right, W);
    EXPECT_TRUE(ShowScrollBar(hwnd, SB_VERT, TRUE));
    EXPECT_EQ(Client().right, W - barWidth);
    EXPECT_EQ(Client().bottom, H);
    ASSERT_FALSE(sized.empty());
    EXPECT_EQ(sized.back().cx, W - barWidth);
    EXPECT_TRUE(ShowScrollBar(hwnd, SB_HORZ, TRUE));
    EXPECT_EQ(Client().bottom, H - GetSystemMetrics(SM_CYHSCROLL));
    EXPECT_EQ(sized.back().cy, H - GetSystemMetrics(SM_CYHSCROLL));
    EXPECT_TRUE(ShowScrollBar(hwnd, SB_BOTH, FALSE));
    EXPECT_EQ(Client().right, W);
    EXPECT_EQ(Client().bottom, H);
    EXPECT_EQ(sized.back().cx, W);
    EXPECT_EQ(sized.back().cy, H);
    // Showing a shown bar again changes nothing and sends no WM_SIZE.
    ShowScrollBar(hwnd, SB_VERT, TRUE);
    const std::size_t count = sized.size();
    ShowScrollBar(hwnd, SB_VERT, TRUE);
    EXPECT_EQ(sized.size(), count);
}

TEST_F(ScrollBar, AWindowCreatedWithTheStyleHasItsBarFromTheStart) {
    HWND other = CreateWindowExA(0, "ScrollBarTest", "", WS_POPUP | WS_VISIBLE | WS_VSCROLL, 0, 0, W, H,
                                 nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(other, nullptr);
    RECT r{};
    GetClientRect(other, &r);
    EXPECT_EQ(r.right, W - barWidth);
    int lo = -1, hi = -1;
    EXPECT_TRUE(GetScrollRange(other, SB_VERT, &lo, &hi));
    EXPECT_EQ(lo, 0);
    EXPECT_EQ(hi, 100);
    DestroyWindow(other);
}

TEST_F(ScrollBar, ScrollInfoShowsHidesOrDisablesTheBar) {
    SetInfo(0, 99, 10, 0);  // something to scroll: shown
    EXPECT_EQ(Client().right, W - barWidth);
    SetInfo(0, 9, 10, 0);  // nothing to scroll: hidden
    EXPECT_EQ(Client().right, W);
    SetInfo(0, 9, 10, 0, SIF_DISABLENOSCROLL);  // nothing to scroll, but kept and disabled
    EXPECT_EQ(Client().right, W - barWidth);
    // A disabled bar ignores the mouse.
    host.Click(W - barWidth / 2, H - arrow / 2, host::MouseButton::Left, Surface());
    win::PumpPending();
    EXPECT_TRUE(received.empty());
}

TEST_F(ScrollBar, PositionsAreClampedToTheLastPage) {
    SetInfo(0, 99, 10, 95);
    SCROLLINFO si{sizeof si, SIF_ALL};
    ASSERT_TRUE(GetScrollInfo(hwnd, SB_VERT, &si));
    EXPECT_EQ(si.nMin, 0);
    EXPECT_EQ(si.nMax, 99);
    EXPECT_EQ(si.nPage, 10u);
    EXPECT_EQ(si.nPos, 90);
    EXPECT_EQ(SetScrollPos(hwnd, SB_VERT, -5, TRUE), 90);
    EXPECT_EQ(GetScrollPos(hwnd, SB_VERT), 0);
    EXPECT_EQ(SetScrollPos(hwnd, SB_VERT, 40, TRUE), 0);
    EXPECT_EQ(GetScrollPos(hwnd, SB_VERT), 40);
    int lo = -1, hi = -1;
    EXPECT_TRUE(SetScrollRange(hwnd, SB_VERT, 10, 20, FALSE));
    EXPECT_TRUE(GetScrollRange(hwnd, SB_VERT, &lo, &hi));
    EXPECT_EQ(lo, 10);
    EXPECT_EQ(hi, 20);
    EXPECT_EQ(GetScrollPos(hwnd, SB_VERT), 11);  // the page of 10 still applies
    EXPECT_FALSE(GetScrollInfo(reinterpret_cast<HWND>(0x4321), SB_VERT, &si));
}

TEST_F(ScrollBar, ArrowClickSendsLineDownThenEndScroll) {
    SetInfo(0, 99, 10, 0);
    const int x = W - barWidth / 2;
    host.Click(x, H - arrow / 2, host::MouseButton::Left, Surface());
    win::PumpPending();
    EXPECT_EQ(Codes(), (std::vector<WORD>{SB_LINEDOWN, SB_ENDSCROLL}));
    received.clear();
    host.Click(x, arrow / 2, host::MouseButton::Left, Surface());
    win::PumpPending();
    EXPECT_EQ(Codes(), (std::vector<WORD>{SB_LINEUP, SB_ENDSCROLL}));
    EXPECT_EQ(received[0].message, WM_VSCROLL);
}

TEST_F(ScrollBar, HeldArrowRepeatsOnTheTimer) {
    SetInfo(0, 99, 10, 0);
    const int x = W - barWidth / 2;
    int idle = 0;
    // While the button is held, let time pass; release after a second of virtual time.
    desktop.SetIdleHandler([&] {
        if (++idle > 100) return false;
        if (host.NowMs() >= 1000) {
            host.ButtonUp(host::MouseButton::Left, x, H - arrow / 2, Surface());
        } else {
            host.AdvanceTime(50);
        }
        return true;
    });
    host.ButtonDown(host::MouseButton::Left, x, H - arrow / 2, Surface());
    win::PumpPending();
    desktop.SetIdleHandler(nullptr);
    const std::vector<WORD> codes = Codes();
    ASSERT_GE(codes.size(), 4u);
    EXPECT_EQ(codes.back(), SB_ENDSCROLL);
    // A first press, then after the delay a repeat every interval: about 12 in a second.
    const auto lines = std::count(codes.begin(), codes.end(), SB_LINEDOWN);
    EXPECT_GE(lines, 8);
    EXPECT_LE(lines, 16);
}

TEST_F(ScrollBar, PageAreasSendPageCodes) {
    SetInfo(0, 99, 10, 50);
    const int x = W - barWidth / 2;
    host.Click(x, arrow + 2, host::MouseButton::Left, Surface());  // above the thumb
    win::PumpPending();
    host.Click(x, H - arrow - 2, host::MouseButton::Left, Surface());  // below it
    win::PumpPending();
    EXPECT_EQ(Codes(), (std::vector<WORD>{SB_PAGEUP, SB_ENDSCROLL, SB_PAGEDOWN, SB_ENDSCROLL}));
}

TEST_F(ScrollBar, ThumbDragDeliversThumbTrackWithThe32BitTrackPosition) {
    SetInfo(0, 999999, 10, 0);
    const int x = W - barWidth / 2;
    const int thumbY = arrow + 3;  // the thumb sits at the top of the track
    host.Drag(x, thumbY, x, H + 40, 6, Surface());  // past the bottom end
    win::PumpPending();
    ASSERT_GE(received.size(), 3u);
    int last = -1;
    for (std::size_t i = 0; i + 2 < received.size(); ++i) {
        EXPECT_EQ(received[i].code, SB_THUMBTRACK);
        EXPECT_GT(received[i].trackPos, last);  // moves down only
        EXPECT_EQ(received[i].pos16, static_cast<WORD>(received[i].trackPos));
        last = received[i].trackPos;
    }
    // Dragged to the end: the last full page, well beyond 16 bits.
    EXPECT_EQ(last, 999999 - 10 + 1);
    EXPECT_EQ(received[received.size() - 2].code, SB_THUMBPOSITION);
    EXPECT_EQ(received[received.size() - 2].trackPos, last);
    EXPECT_EQ(received.back().code, SB_ENDSCROLL);
    // Tracking does not move the position itself; that is the window's business.
    EXPECT_EQ(GetScrollPos(hwnd, SB_VERT), 0);
    EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(ScrollBar, BarIsDrawnInTheClassicLook) {
    SetInfo(0, 99, 10, 0);
    win::PumpPending();
    const int x0 = W - barWidth;
    const auto px = [&](int x, int y) { return host.PixelAt(Surface(), x, y); };
    const auto rgb = [](COLORREF c) {
        return static_cast<std::uint32_t>(GetRValue(c)) << 16 | static_cast<std::uint32_t>(GetGValue(c)) << 8 |
               GetBValue(c);
    };
    // The arrow button's face, and the dark arrow in its middle.
    EXPECT_EQ(px(x0 + 3, 3), rgb(GetSysColor(COLOR_BTNFACE)));
    int arrowInk = 0;
    for (int y = 0; y < arrow; ++y)
        for (int x = x0; x < W; ++x) arrowInk += px(x, y) == rgb(GetSysColor(COLOR_BTNTEXT));
    EXPECT_GT(arrowInk, 5);
    // The track below the thumb is checkered in highlight and face.
    const int ty = H - arrow - 10;
    EXPECT_NE(px(x0 + 4, ty), px(x0 + 5, ty));
    EXPECT_EQ(px(x0 + 4, ty), px(x0 + 5, ty + 1));
    // The client area keeps its own background.
    EXPECT_EQ(px(10, 10), rgb(GetSysColor(COLOR_WINDOW)));
}

// Changes of the scroll information are drawn at the next paint of the frame; the bar then
// looks as a repaint of the whole frame draws it, arrows included.
TEST_F(ScrollBar, BarRepaintedOnAChangeLooksAsAWholeRepaintDrawsIt) {
    const auto bar = [&] {
        win::PumpPending();
        return BarPixels();
    };
    const auto whole = [&] {
        RepaintWholeFrame();
        return BarPixels();
    };
    SetInfo(0, 99, 10, 0);
    const std::vector<std::uint32_t> atTop = bar();
    const struct {
        const char* what;
        std::function<void()> change;
    } steps[] = {
        {"thumb moved by SetScrollInfo", [&] { SetInfo(0, 99, 10, 40); }},
        {"thumb moved by SetScrollPos", [&] { SetScrollPos(hwnd, SB_VERT, 90, TRUE); }},
        {"nothing to scroll, shown disabled", [&] { SetInfo(0, 9, 10, 0, SIF_DISABLENOSCROLL); }},
        {"something to scroll again", [&] { SetInfo(0, 99, 10, 20, SIF_DISABLENOSCROLL); }},
        {"back at the top", [&] { SetScrollPos(hwnd, SB_VERT, 0, TRUE); }},
    };
    for (const auto& step : steps) {
        step.change();
        const std::vector<std::uint32_t> changed = bar();
        EXPECT_EQ(changed, whole()) << step.what;
    }
    EXPECT_EQ(bar(), atTop);
}

// A program sets its bars several times for one change of its layout: the calls answer with
// the new state at once, and the bar is drawn once, at the frame's next paint, as the last
// state looks. A change asked not to be redrawn draws nothing.
TEST_F(ScrollBar, BurstOfChangesIsDrawnOnceAtTheNextFramePaint) {
    SetInfo(0, 99, 10, 0);
    win::PumpPending();
    const std::vector<std::uint32_t> atTop = BarPixels();

    ncPaints = 0;
    SetInfo(0, 99, 10, 30);
    EXPECT_EQ(SetScrollPos(hwnd, SB_VERT, 60, TRUE), 30);
    SetInfo(0, 199, 20, 120);
    EXPECT_TRUE(EnableScrollBar(hwnd, SB_VERT, ESB_DISABLE_LTUP));
    SCROLLINFO si{sizeof si, SIF_ALL};
    ASSERT_TRUE(GetScrollInfo(hwnd, SB_VERT, &si));
    EXPECT_EQ(si.nMax, 199);
    EXPECT_EQ(si.nPage, 20u);
    EXPECT_EQ(si.nPos, 120);
    EXPECT_EQ(ncPaints, 0) << "drawn before the frame's paint";
    win::PumpPending();
    EXPECT_EQ(ncPaints, 1);
    const std::vector<std::uint32_t> burst = BarPixels();
    EXPECT_NE(burst, atTop) << "the thumb and the upper arrow did not change";
    RepaintWholeFrame();
    EXPECT_EQ(BarPixels(), burst) << "the bar drawn after the burst is not the bar of its last state";

    ncPaints = 0;
    SCROLLINFO quiet{sizeof quiet, SIF_POS, 0, 0, 0, 0, 0};
    SetScrollInfo(hwnd, SB_VERT, &quiet, FALSE);
    SetScrollPos(hwnd, SB_VERT, 40, FALSE);
    win::PumpPending();
    EXPECT_EQ(ncPaints, 0);
    EXPECT_EQ(BarPixels(), burst);
    RepaintWholeFrame();
    EXPECT_NE(BarPixels(), burst) << "the quiet changes were lost";
}

TEST_F(ScrollBar, HorizontalBarSendsHorizontalCodesAndTheCornerIsDead) {
    SetInfo(0, 99, 10, 0);
    SCROLLINFO si{sizeof si, SIF_RANGE | SIF_PAGE, 0, 499, 100, 0, 0};
    SetScrollInfo(hwnd, SB_HORZ, &si, TRUE);
    const int barHeight = GetSystemMetrics(SM_CYHSCROLL);
    EXPECT_EQ(Client().right, W - barWidth);
    EXPECT_EQ(Client().bottom, H - barHeight);
    const int y = H - barHeight / 2;
    const int hArrow = GetSystemMetrics(SM_CXHSCROLL);
    host.Click(W - barWidth - hArrow / 2, y, host::MouseButton::Left, Surface());
    win::PumpPending();
    host.Click(hArrow / 2, y, host::MouseButton::Left, Surface());
    win::PumpPending();
    // The square where the two bars meet belongs to neither.
    host.Click(W - barWidth / 2, y, host::MouseButton::Left, Surface());
    win::PumpPending();
    ASSERT_EQ(received.size(), 4u);
    EXPECT_EQ(received[0].message, WM_HSCROLL);
    EXPECT_EQ(Codes(), (std::vector<WORD>{SB_LINERIGHT, SB_ENDSCROLL, SB_LINELEFT, SB_ENDSCROLL}));
}

TEST_F(ScrollBar, DisabledArrowsIgnoreTheMouse) {
    SetInfo(0, 99, 10, 0);
    const int x = W - barWidth / 2;
    EXPECT_TRUE(EnableScrollBar(hwnd, SB_VERT, ESB_DISABLE_DOWN));
    EXPECT_FALSE(EnableScrollBar(hwnd, SB_VERT, ESB_DISABLE_DOWN));  // already so
    host.Click(x, H - arrow / 2, host::MouseButton::Left, Surface());
    win::PumpPending();
    EXPECT_TRUE(received.empty());
    host.Click(x, arrow / 2, host::MouseButton::Left, Surface());
    win::PumpPending();
    EXPECT_EQ(Codes(), (std::vector<WORD>{SB_LINEUP, SB_ENDSCROLL}));
    received.clear();
    EXPECT_TRUE(EnableScrollBar(hwnd, SB_VERT, ESB_DISABLE_BOTH));
    host.Click(x, arrow / 2, host::MouseButton::Left, Surface());
    win::PumpPending();
    EXPECT_TRUE(received.empty());
    EXPECT_TRUE(EnableScrollBar(hwnd, SB_VERT, ESB_ENABLE_BOTH));
    host.Click(x, H - arrow / 2, host::MouseButton::Left, Surface());
    win::PumpPending();
    EXPECT_EQ(Codes(), (std::vector<WORD>{SB_LINEDOWN, SB_ENDSCROLL}));
}

}  // namespace
