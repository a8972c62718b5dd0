// PNG snapshots of windows and headless surfaces read back with the same pixels.
#include "platform/automation/snapshot.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include <unistd.h>

#include "platform/win/desktop.h"
#include "platform/win/win.h"

namespace {

LRESULT PaintingProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_PAINT) {
        PAINTSTRUCT ps;
        // BeginPaint also marks the window as painted; without it WM_PAINT would keep coming.
        HDC dc = BeginPaint(hwnd, &ps);
        RECT r;
        GetClientRect(hwnd, &r);
        // A picture with distinct colours in each channel, so a swapped channel shows.
        for (int y = 0; y < r.bottom; y += 8)
            for (int x = 0; x < r.right; x += 8) {
                // In the 70 by 50 window, x reaches 64 and y reaches 48, so the channels peak at
                // 192, 240 and 112 and none overflows its byte. The last column and row of cells
                // stick out past the edge and are clipped.
                HBRUSH b = CreateSolidBrush(RGB(x * 3, y * 5, (x + y) & 0xFF));
                const RECT cell{x, y, x + 8, y + 8};
                FillRect(dc, &cell, b);
                // FillRect takes the brush without selecting it into the device context, so it can
                // be deleted right after each cell.
                DeleteObject(b);
            }
        SelectObject(dc, GetStockObject(ANSI_FIXED_FONT));
        TextOutA(dc, 4, 4, "Snapshot", 8);
        EndPaint(hwnd, &ps);
        return 0;
    }
    return DefWindowProcA(hwnd, msg, wp, lp);
}

class Snapshot : public ::testing::Test {
protected:
    void SetUp() override {
        WNDCLASSA wc{};
        wc.lpfnWndProc = PaintingProc;
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.lpszClassName = "SnapshotTest";
        ASSERT_NE(RegisterClassA(&wc), 0);
        // A popup without a border or caption is all client area, so the picture is the full 70 by
        // 50.
        hwnd = CreateWindowExA(0, "SnapshotTest", "", WS_POPUP | WS_VISIBLE, 10, 10, 70,
                               50, nullptr, nullptr, wc.hInstance, nullptr);
        ASSERT_NE(hwnd, nullptr);
        // The pending WM_PAINT is handled here, so the surface already holds the picture when a
        // test starts.
        win::PumpPending();
        // Process id and test name together give each test its own folder, even when several run
        // at once.
        dir = std::filesystem::temp_directory_path() /
              ("corvane-snapshot-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir);
    }
    void TearDown() override {
        DestroyWindow(hwnd);
        std::filesystem::remove_all(dir);
    }

    host::HeadlessHost host;
    // The desktop is built on the host, so it is declared after it and destroyed before it.
    win::Desktop desktop{host};
    HWND hwnd = nullptr;
    std::filesystem::path dir;
};

TEST_F(Snapshot, WindowPngReadsBackWithTheSamePixels) {
    const std::string path = (dir / "window.png").string();
    std::string error;
    ASSERT_TRUE(automation::WriteWindowPng(hwnd, path, &error)) << error;
    const auto image = automation::ReadPng(path, &error);
    ASSERT_TRUE(image) << error;
    const auto* surface = host.Surface(win::SurfaceOf(hwnd));
    ASSERT_NE(surface, nullptr);
    EXPECT_EQ(image->width, 70);
    EXPECT_EQ(image->height, 50);
    ASSERT_EQ(surface->width, 70);
    // What the host was given to show is exactly what the file holds.
    EXPECT_EQ(image->pixels, surface->pixels);
    // The picture is in it, colour channels in place: the cell at (48, 16) has
    // red 48 * 3, green 16 * 5 and blue 48 + 16.
    EXPECT_EQ(image->At(48 + 7, 16 + 7), (48u * 3) << 16 | (16u * 5) << 8 | 64u);
    // Column 56 is the first of the next cell, with red 168, green 80 and blue 72, so a picture
    // shifted by one pixel would show.
    EXPECT_EQ(image->At(48 + 8, 16 + 7), (56u * 3) << 16 | (16u * 5) << 8 | 72u);
}

TEST_F(Snapshot, SurfacePngRoundTrips) {
    const std::string path = (dir / "surface.png").string();
    ASSERT_TRUE(automation::WriteSurfacePng(host, win::SurfaceOf(hwnd), path));
    const auto image = automation::ReadPng(path);
    ASSERT_TRUE(image);
    // Here the surface is named directly instead of through its window, and both calls leave out
    // the optional error text.
    EXPECT_EQ(image->pixels, host.Surface(win::SurfaceOf(hwnd))->pixels);
}

TEST_F(Snapshot, FailuresAreReportedNotWritten) {
    std::string error;
    EXPECT_FALSE(automation::ReadPng((dir / "missing.png").string(), &error));
    EXPECT_FALSE(error.empty());
    error.clear();
    // The folder in this path was never made, so the file cannot be opened for writing.
    EXPECT_FALSE(automation::WriteWindowPng(hwnd, (dir / "no-such-dir" / "x.png").string(), &error));
    EXPECT_FALSE(error.empty());
    // The folder exists this time, so only the handle, which belongs to no window, can cause the
    // failure, and no file may be left behind.
    EXPECT_FALSE(automation::WriteWindowPng(reinterpret_cast<HWND>(0x999), (dir / "x.png").string()));
    EXPECT_FALSE(std::filesystem::exists(dir / "x.png"));
    // The view points at a real pixel but is 0 by 0, so it is the empty size that is refused, not
    // a null pointer.
    const std::uint32_t none = 0;
    EXPECT_FALSE(automation::WritePng((dir / "empty.png").string(), host::PixelView{&none, 0, 0, 0}));
}

}  // namespace
