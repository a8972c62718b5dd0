// Inputs the fuzzers found, kept as plain tests. Built with the undefined-behaviour
// sanitizer (make test-sanitize) they also catch the arithmetic that overflowed.
#include <gtest/gtest.h>

#include <memory>

#include "platform/host/headless/headless_host.h"
#include "platform/win/desktop.h"
#include "platform/win/gdi.h"

namespace robustness {
namespace {

// A polygon whose corners lie further apart than an int can measure (found by the
// raster_text fuzzer: x from 582877226 to -1741081840) fills nothing outside the clip and
// leaves the rest of the bitmap alone.
TEST(RasterRegressionTest, APolygonWithCornersFarApartDrawsOnlyInsideTheClip) {
    host::HeadlessHost screen;
    auto desktop = std::make_unique<win::Desktop>(screen);
    HDC dc = ::CreateCompatibleDC(nullptr);
    HBITMAP bitmap = ::CreateCompatibleBitmap(dc, 32, 32);
    HGDIOBJ old = ::SelectObject(dc, bitmap);
    HBRUSH paper = ::CreateSolidBrush(0x123456);
    const RECT all = {0, 0, 32, 32};
    ::FillRect(dc, &all, paper);
    HRGN clip = ::CreateRectRgn(8, 8, 24, 24);
    ::SelectClipRgn(dc, clip);
    const POINT corners[] = {{582877226, -5}, {-1741081840, 40}, {16, 40}};
    ::Polygon(dc, corners, 3);
    ::SelectClipRgn(dc, nullptr);
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            if (x >= 8 && x < 24 && y >= 8 && y < 24) continue;
            ASSERT_EQ(::GetPixel(dc, x, y), 0x123456u) << x << "," << y;
        }
    }
    ::SelectObject(dc, old);
    ::DeleteObject(clip);
    ::DeleteObject(paper);
    ::DeleteObject(bitmap);
    ::DeleteDC(dc);
}

}  // namespace
}  // namespace robustness
