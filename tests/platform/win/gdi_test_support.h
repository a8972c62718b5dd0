// A fresh desktop and a memory device context with a bitmap, for drawing tests on pixels.
#pragma once

#include <gtest/gtest.h>

#include "platform/host/headless/headless_host.h"
#include "platform/win/desktop.h"
#include "platform/win/gdi.h"
#include "platform/win/metrics.h"

namespace gdi_test {

// Gives each test a 40 by 30 bitmap selected into a memory context and filled with PAPER, so
// pixels of another colour show where the test drew.
class MemoryCanvas : public ::testing::Test {
protected:
    static constexpr int W = 40;
    static constexpr int H = 30;
    static constexpr COLORREF PAPER = RGB(255, 255, 255);

    void SetUp() override {
        dc = CreateCompatibleDC(nullptr);
        ASSERT_NE(dc, nullptr);
        bitmap = CreateCompatibleBitmap(dc, W, H);
        ASSERT_NE(bitmap, nullptr);
        oldBitmap = SelectObject(dc, bitmap);
        ASSERT_NE(oldBitmap, nullptr);
        Clear(PAPER);
    }
    // Undoes SetUp in reverse. The old bitmap goes back in first, because GDI does not delete a
    // bitmap that is still selected into a context.
    void TearDown() override {
        SelectObject(dc, oldBitmap);
        DeleteObject(bitmap);
        DeleteDC(dc);
    }

    void Clear(COLORREF color) {
        HBRUSH b = CreateSolidBrush(color);
        RECT all{0, 0, W, H};
        FillRect(dc, &all, b);
        DeleteObject(b);
    }
    // Right and bottom are exclusive: RECT{0, 0, 8, 13} covers 8 * 13 = 104 pixels.
    int Count(COLORREF color, RECT area = RECT{0, 0, W, H}) const {
        int n = 0;
        for (int y = area.top; y < area.bottom; ++y)
            for (int x = area.left; x < area.right; ++x) n += GetPixel(dc, x, y) == color;
        return n;
    }
    // Pixels of `color` outside `area`.
    int CountOutside(COLORREF color, const RECT& area) const {
        return Count(color) - Count(color, area);
    }

    host::HeadlessHost host;
    // Holds on to `host`, so it is declared after it and destroyed before it.
    win::Desktop desktop{host};
    HDC dc = nullptr;
    HBITMAP bitmap = nullptr;
    HGDIOBJ oldBitmap = nullptr;
};

}  // namespace gdi_test
