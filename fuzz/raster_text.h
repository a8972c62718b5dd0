// Fuzz target: the raster and text output (FillRect, Polygon, Polyline, TextOutA, DrawTextA
// with any format flags) with random rectangles, clip rectangles, points and strings, on a
// small memory bitmap on the run's shared desktop. Nothing may be drawn outside the clip
// rectangle.
#pragma once

#include "fuzz/fuzz_input.h"
#include "fuzz/shared_desktop.h"
#include "platform/host/headless/headless_host.h"
#include "platform/win/desktop.h"
#include "platform/win/gdi.h"

namespace fuzz {

// Paints the whole bitmap PAPER before the clip region is set, draws random shapes and text
// through the region, then scans for pixels outside the clip that are no longer PAPER.
inline int RasterText(const std::uint8_t* bytes, std::size_t size) {
    constexpr int W = 64;
    constexpr int H = 48;
    constexpr COLORREF PAPER = 0x123456;
    Input in(bytes, size);
    // Called for its effect: the first call makes the desktop, ahead of the GDI calls below.
    Shared();
    HDC dc = ::CreateCompatibleDC(nullptr);
    HBITMAP bitmap = ::CreateCompatibleBitmap(dc, W, H);
    // Kept to be selected back at the end, since a bitmap still selected into a DC cannot be
    // deleted.
    HGDIOBJ oldBitmap = ::SelectObject(dc, bitmap);
    HBRUSH paper = ::CreateSolidBrush(PAPER);
    const RECT all = {0, 0, W, H};
    ::FillRect(dc, &all, paper);

    // One value in four is far: the signed shift by 4 gives -134217728 to 134217727. The others
    // run from -20 to 83, so shapes straddle each edge of the 64 by 48 bitmap.
    auto coordinate = [&] {
        switch (in.Below(4)) {
        // Far coordinates, within the 27-bit range the raster promises to handle.
        case 0: return static_cast<int>(static_cast<std::int32_t>(in.U32()) >> 4);
        default: return static_cast<int>(in.Below(W + 40)) - 20;
        }
    };
    // A width or height of 0 makes an empty clip, where no pixel may change. The clip may also
    // pass the bitmap's edge: left 40 and width 50 give right 90.
    RECT clip = {static_cast<LONG>(in.Below(W)), static_cast<LONG>(in.Below(H)), 0, 0};
    clip.right = clip.left + static_cast<LONG>(in.Below(W));
    clip.bottom = clip.top + static_cast<LONG>(in.Below(H));
    HRGN region = ::CreateRectRgn(clip.left, clip.top, clip.right, clip.bottom);
    ::SelectClipRgn(dc, region);
    static constexpr int FONTS[] = {ANSI_FIXED_FONT, SYSTEM_FIXED_FONT, DEFAULT_GUI_FONT, SYSTEM_FONT};
    ::SelectObject(dc, ::GetStockObject(FONTS[in.Below(4)]));
    HBRUSH ink = ::CreateSolidBrush(0xFFFFFF);

    for (int step = 0; step < 20 && !in.Empty(); ++step) {
        ::SetTextColor(dc, in.U32() & 0xFFFFFF);
        ::SetBkColor(dc, in.U32() & 0xFFFFFF);
        ::SetBkMode(dc, in.Bit() ? OPAQUE : TRANSPARENT);
        switch (in.Below(5)) {
        case 0: {
            const RECT r = {coordinate(), coordinate(), coordinate(), coordinate()};
            ::FillRect(dc, &r, ink);
            break;
        }
        case 1: {
            POINT points[8];
            // At most 8, the size of the array; 0 and 1 are passed on too.
            const int n = static_cast<int>(in.Below(9));
            for (int i = 0; i < n; ++i) points[i] = {coordinate(), coordinate()};
            ::Polygon(dc, points, n);
            break;
        }
        case 4: {
            // Horizontal and vertical edges only, closed or open, as outlines of rows are.
            POINT points[8];
            const int n = static_cast<int>(in.Below(9));
            for (int i = 0; i < n; ++i) {
                // Each point copies the one before and changes one coordinate, x at odd indexes
                // and y at even ones: (5,5), (30,5), (30,20), (9,20).
                points[i] = i == 0 ? POINT{coordinate(), coordinate()} : points[i - 1];
                if (i % 2 == 1) points[i].x = coordinate();
                else if (i > 0) points[i].y = coordinate();
            }
            if (in.Bit()) ::Polygon(dc, points, n);
            else ::Polyline(dc, points, n);
            break;
        }
        case 2: {
            const std::vector<std::uint8_t> text = in.Bytes(in.Below(40));
            ::TextOutA(dc, coordinate(), coordinate(), reinterpret_cast<const char*>(text.data()),
                       static_cast<int>(text.size()));
            break;
        }
        default: {
            RECT r = {coordinate(), coordinate(), coordinate(), coordinate()};
            // Sixteen bits cannot hold DT_MODIFYSTRING (0x10000), so DrawTextA is not asked to
            // write into the text.
            const UINT format = in.U16();
            std::vector<std::uint8_t> text = in.Bytes(in.Below(60));
            // Taken before the zero is appended, so the count leaves it out; with -1 DrawTextA
            // needs that zero to find the end.
            const int length = in.Bit() ? -1 : static_cast<int>(text.size());
            text.push_back(0);
            ::DrawTextA(dc, reinterpret_cast<const char*>(text.data()), length, &r, format);
            break;
        }
        }
    }

    ::SelectClipRgn(dc, nullptr);
    // The clip region is deselected first because GetPixel returns CLR_INVALID outside it, which
    // would fail the comparison with PAPER.
    for (int y = 0; y < H; ++y) {
        for (int x = 0; x < W; ++x) {
            const bool inside = x >= clip.left && x < clip.right && y >= clip.top && y < clip.bottom;
            if (!inside) FUZZ_CHECK(::GetPixel(dc, x, y) == PAPER);
        }
    }
    ::SelectObject(dc, oldBitmap);
    ::DeleteObject(ink);
    ::DeleteObject(paper);
    ::DeleteObject(region);
    ::DeleteObject(bitmap);
    ::DeleteDC(dc);
    return 0;
}

}  // namespace fuzz
