// The headless self-check: the window system and the host on their own, without the
// application.
#include "platform/automation/selfcheck.h"

#include <cstdio>

#include "platform/automation/snapshot.h"
#include "platform/win/desktop.h"
#include "platform/win/win.h"

namespace automation {

using namespace host;

namespace {

// The self-check's window paints its client area in four coloured quarters.
LRESULT SelfCheckProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_PAINT) {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(hwnd, &ps);
        RECT r;
        GetClientRect(hwnd, &r);
        const COLORREF colours[4] = {RGB(200, 0, 0), RGB(0, 160, 0), RGB(0, 0, 220), RGB(240, 240, 0)};
        for (int i = 0; i < 4; ++i) {
            // Multiplying before halving makes the quarters meet and reach the far edge at odd
            // sizes: a client width of 161 gives columns 0 to 80 and 80 to 161. i % 2 picks the
            // column and i / 2 the row, so the colours run top left, top right, bottom left,
            // bottom right.
            RECT q{(i % 2) * r.right / 2, (i / 2) * r.bottom / 2, (i % 2 + 1) * r.right / 2, (i / 2 + 1) * r.bottom / 2};
            HBRUSH brush = CreateSolidBrush(colours[i]);
            FillRect(dc, &q, brush);
            DeleteObject(brush);
        }
        EndPaint(hwnd, &ps);
        return 0;
    }
    if (msg == WM_DESTROY) {
        // Puts WM_QUIT in the queue, which is what ends the message loop in RunSelfCheck.
        PostQuitMessage(0);
    }
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

// Creates a window, paints it, checks the picture the host got and optionally saves it.
}  // namespace

int RunSelfCheck(HeadlessHost& host, const std::string& snapshot) {
    WNDCLASSA wc{};
    wc.lpfnWndProc = SelfCheckProc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = "CorvaneSelfCheck";
    if (RegisterClassA(&wc) == 0) {
        std::fprintf(stderr, "self-check: the window class could not be registered.\n");
        return 1;
    }
    const HWND hwnd = CreateWindowExA(0, "CorvaneSelfCheck", "CorvaneCtrl self-check", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                                      40, 40, 160, 100, nullptr, nullptr, wc.hInstance, nullptr);
    if (hwnd == nullptr) {
        std::fprintf(stderr, "self-check: the window could not be created.\n");
        return 1;
    }
    // WM_PAINT has to be handled before the probes, or PixelAt would read a picture SelfCheckProc
    // has not drawn yet.
    win::PumpPending();
    const SurfaceId surface = win::SurfaceOf(hwnd);
    // One point inside each quarter. These values are 0xRRGGBB while a COLORREF keeps red in its
    // low byte, so RGB(200, 0, 0), held as 0x0000C8, must arrive as 0xC80000.
    const struct {
        int x, y;
        std::uint32_t rgb;
    } probes[] = {{10, 10, 0xC80000}, {150, 10, 0x00A000}, {10, 90, 0x0000DC}, {150, 90, 0xF0F000}};
    int failures = 0;
    // Mismatches are counted rather than returned at once, so each wrong quarter is reported and
    // the window still gets closed.
    for (const auto& p : probes) {
        const std::uint32_t got = host.PixelAt(surface, p.x, p.y);
        if (got != p.rgb) {
            std::fprintf(stderr, "self-check: pixel (%d, %d) is %06X, expected %06X.\n", p.x, p.y, got, p.rgb);
            ++failures;
        }
    }
    if (!snapshot.empty()) {
        std::string error;
        if (!WriteSurfacePng(host, surface, snapshot, &error)) {
            std::fprintf(stderr, "self-check: %s\n", error.c_str());
            ++failures;
        }
    }
    host.RequestClose(surface);
    MSG msg;
    // The close request is handled in this loop, so IsWindow can be asked only after it.
    while (GetMessageA(&msg, nullptr, 0, 0)) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    if (IsWindow(hwnd)) {
        std::fprintf(stderr, "self-check: closing the window did not destroy it.\n");
        ++failures;
    }
    std::printf("CorvaneCtrl self-check %s.\n", failures == 0 ? "passed" : "FAILED");
    return failures == 0 ? 0 : 1;
}

}  // namespace automation
