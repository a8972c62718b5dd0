// The window system on the GTK host: a window's painting reaches the display, and real
// input reaches the window as messages.
// The window system's headers come before GTK, whose TRUE and FALSE are macros.
#include "platform/win/desktop.h"
#include "platform/win/win.h"

#include <gtk/gtk.h>

#include "tests/gui/gui_support.h"

namespace gui {
namespace {

// One entry for each call of PaintingProc, with the parameters left packed; the tests unpack
// positions and sizes from lParam themselves.
struct Message {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

// The window procedure is a plain function with no access to the fixture, so it shares its record
// with the tests through this static.
std::vector<Message>& Log() {
    static std::vector<Message> log;
    return log;
}

// COLORREF keeps red in the lowest byte, so this is 0x00C08020, while the screen comparison below
// expects the same colour as 0x2080C0.
constexpr COLORREF BACKGROUND = RGB(0x20, 0x80, 0xC0);
constexpr COLORREF MARK = RGB(0xFF, 0x00, 0x00);

LRESULT PaintingProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    Log().push_back({msg, wParam, lParam});
    if (msg == WM_PAINT) {
        PAINTSTRUCT ps;
        // BeginPaint also marks the window's dirty area as painted; without it WM_PAINT would keep
        // coming.
        HDC dc = BeginPaint(hwnd, &ps);
        RECT client;
        GetClientRect(hwnd, &client);
        HBRUSH background = CreateSolidBrush(BACKGROUND);
        HBRUSH mark = CreateSolidBrush(MARK);
        FillRect(dc, &client, background);
        // Right and bottom are exclusive, so pixels 10 to 19 are marked each way. The square is
        // filled after the background, which would otherwise cover it.
        const RECT square{10, 10, 20, 20};
        FillRect(dc, &square, mark);
        DeleteObject(background);
        DeleteObject(mark);
        EndPaint(hwnd, &ps);
        return 0;
    }
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

class WindowSystemTest : public GuiTest {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        // A failed ASSERT or a skip in the base SetUp leaves only that function, so it has to be
        // checked here before the host is used.
        if (IsSkipped() || HasFatalFailure()) {
            return;
        }
        // The log outlives a test; entries left from an earlier one could satisfy Last or add to
        // the typed text.
        Log().clear();
        desktop = std::make_unique<win::Desktop>(*host);
        WNDCLASSA wc{};
        wc.lpfnWndProc = PaintingProc;
        wc.lpszClassName = "GuiPainting";
        ASSERT_NE(RegisterClassA(&wc), 0);
    }
    void TearDown() override {
        // The desktop was built on *host, so it goes before the base class tears down. After an
        // early return from SetUp it is still null and this does nothing.
        desktop.reset();
        GuiTest::TearDown();
    }
    HWND MakeWindow(int x, int y, int width, int height) {
        return CreateWindowExA(0, "GuiPainting", "window system", WS_OVERLAPPED | WS_CAPTION | WS_VISIBLE, x, y, width,
                               height, nullptr, nullptr, nullptr, nullptr);
    }
    // Runs the window system's own delivery until the condition holds or the limit passes.
    bool PumpUntil(const std::function<bool()>& done, int limitMs = 5000) {
        const std::uint64_t end = host->NowMs() + static_cast<std::uint64_t>(limitMs);
        while (host->NowMs() <= end) {
            win::PumpPending();
            if (done()) {
                return true;
            }
            g_usleep(5000);
        }
        return false;
    }
    // Searches from the newest entry back. The pointer leads into the log's vector, so it may
    // dangle once another message is logged.
    const Message* Last(UINT message) const {
        for (auto it = Log().rbegin(); it != Log().rend(); ++it) {
            if (it->message == message) return &*it;
        }
        return nullptr;
    }

    std::unique_ptr<win::Desktop> desktop;
};

TEST_F(WindowSystemTest, PaintingReachesTheDisplay) {
    const HWND hwnd = MakeWindow(150, 120, 100, 60);
    ASSERT_NE(hwnd, nullptr);
    RECT client;
    GetClientRect(hwnd, &client);
    POINT origin{0, 0};
    ClientToScreen(hwnd, &origin);
    std::vector<std::uint32_t> expected(30 * 30, 0x2080C0);
    for (int y = 10; y < 20; ++y) {
        for (int x = 10; x < 20; ++x) {
            expected[y * 30 + x] = 0xFF0000;
        }
    }
    // Kept outside the condition so that, on a timeout, the comparison below reports the last
    // picture read.
    std::vector<std::uint32_t> shown;
    EXPECT_TRUE(PumpUntil([&] {
        shown = ScreenPixels(origin.x, origin.y, 30, 30);
        return shown == expected;
    }));
    EXPECT_EQ(shown, expected);
}

TEST_F(WindowSystemTest, ClicksAndTypingArriveAsMessages) {
    const HWND hwnd = MakeWindow(150, 120, 160, 100);
    ASSERT_NE(hwnd, nullptr);
    // Typed keys go to the focused window, so the input waits for that.
    ASSERT_TRUE(PumpUntil([&] { return GetFocus() == hwnd || GetActiveWindow() == hwnd; }));
    POINT origin{0, 0};
    ClientToScreen(hwnd, &origin);
    ASSERT_TRUE(XdoTool({"mousemove", "--sync", std::to_string(origin.x + 15), std::to_string(origin.y + 25), "click",
                         "1", "type", "a1"}));
    std::string typed;
    EXPECT_TRUE(PumpUntil([&] {
        // Each round rereads the whole log; without clearing, "a" followed by "a1" would add up to
        // "aa1".
        typed.clear();
        for (const Message& m : Log()) {
            if (m.message == WM_CHAR) typed += static_cast<char>(m.wParam);
        }
        return typed == "a1" && Last(WM_LBUTTONUP) != nullptr;
    }));
    EXPECT_EQ(typed, "a1");
    const Message* down = Last(WM_LBUTTONDOWN);
    ASSERT_NE(down, nullptr);
    EXPECT_EQ(GET_X_LPARAM(down->lParam), 15);
    EXPECT_EQ(GET_Y_LPARAM(down->lParam), 25);
}

TEST_F(WindowSystemTest, UserResizeReachesTheWindowAsWmSize) {
    const HWND hwnd = MakeWindow(150, 120, 160, 100);
    ASSERT_NE(hwnd, nullptr);
    ASSERT_TRUE(PumpUntil([&] { return XdoTool({"search", "--onlyvisible", "--name", "^window system$"}); }));
    ASSERT_TRUE(XdoTool({"search", "--name", "^window system$", "windowsize", "--sync", "%1", "240", "130"}));
    EXPECT_TRUE(PumpUntil([&] {
        // Creation may log a WM_SIZE too, so the newest one is tested for the new size: width in
        // the low word, height in the high word, here 0x008200F0.
        const Message* size = Last(WM_SIZE);
        return size != nullptr && LOWORD(size->lParam) == 240 && HIWORD(size->lParam) == 130;
    }));
    RECT window;
    GetWindowRect(hwnd, &window);
    EXPECT_EQ(window.right - window.left, 240);
    EXPECT_EQ(window.bottom - window.top, 130);
}

}  // namespace
}  // namespace gui
