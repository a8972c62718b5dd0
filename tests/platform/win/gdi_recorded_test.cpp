// Drawing on a memory bitmap is recorded and played back when the bitmap is copied out or
// read; drawing on a window goes straight into its pixels. Any sequence of calls must give
// both the same pixels.
#include "platform/win/win.h"
#include "tests/platform/win/gdi_test_support.h"

#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

using gdi_test::MemoryCanvas;

constexpr int W = 48;
constexpr int H = 40;

// The same calls on two contexts: `lazy` on a new bitmap, which records them, `eager` on a
// window of the same size, which draws them at once.
class RecordedDrawing : public MemoryCanvas {
protected:
    void SetUp() override {
        MemoryCanvas::SetUp();
        WNDCLASSA wc{};
        wc.lpfnWndProc = DefWindowProcA;
        wc.lpszClassName = "RecordedDrawingWindow";
        RegisterClassA(&wc);
        window = CreateWindowExA(0, "RecordedDrawingWindow", "", WS_POPUP | WS_VISIBLE, 0, 0, W, H, nullptr,
                                 nullptr, nullptr, nullptr);
        ASSERT_NE(window, nullptr);
        MakeSides();
    }
    void TearDown() override {
        FreeSides();
        for (HGDIOBJ o : objects) DeleteObject(o);
        DestroyWindow(window);
        MemoryCanvas::TearDown();
    }
    // Both sides black, as a new bitmap is.
    void MakeSides() {
        lazy.dc = CreateCompatibleDC(dc);
        lazy.bitmap = CreateCompatibleBitmap(dc, W, H);
        lazy.old = SelectObject(lazy.dc, lazy.bitmap);
        eager.dc = GetDC(window);
        const RECT all{0, 0, W, H};
        FillRect(eager.dc, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
        for (Side* side : {&lazy, &eager}) SelectObject(side->dc, GetStockObject(ANSI_FIXED_FONT));
        ASSERT_EQ(GetPixel(eager.dc, W - 1, H - 1), RGB(0, 0, 0));
    }
    void FreeSides() {
        SelectObject(lazy.dc, lazy.old);
        DeleteObject(lazy.bitmap);
        DeleteDC(lazy.dc);
        ReleaseDC(window, eager.dc);
    }

    struct Side {
        HDC dc = nullptr;
        HBITMAP bitmap = nullptr;
        HGDIOBJ old = nullptr;
    };

    template <typename Call>
    void Both(Call call) {
        call(lazy.dc);
        call(eager.dc);
    }

    // The first pixel that differs, or an empty string.
    std::string Difference() const {
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x)
                if (GetPixel(lazy.dc, x, y) != GetPixel(eager.dc, x, y))
                    return "(" + std::to_string(x) + ", " + std::to_string(y) + ")";
        return {};
    }

    HWND window = nullptr;
    Side lazy;
    Side eager;
    std::vector<HGDIOBJ> objects;
};

TEST_F(RecordedDrawing, AnySequenceOfCallsGivesTheSamePixelsAsWritingAtOnce) {
    const COLORREF palette[] = {RGB(255, 0, 0), RGB(0, 0, 255), RGB(0, 128, 0), RGB(255, 255, 255)};
    std::vector<HBRUSH> brushes;
    for (const COLORREF c : palette) {
        brushes.push_back(CreateSolidBrush(c));
        objects.push_back(brushes.back());
    }
    HPEN pen = CreatePen(PS_SOLID, 1, RGB(10, 20, 30));
    objects.push_back(pen);
    HDC source = CreateCompatibleDC(dc);  // a third bitmap to copy from
    HBITMAP sourceBitmap = CreateCompatibleBitmap(dc, W, H);
    HGDIOBJ sourceOld = SelectObject(source, sourceBitmap);
    const RECT stripe{0, 0, W / 2, H};
    FillRect(source, &stripe, brushes[2]);

    std::mt19937 random(20261222);
    const auto coordinate = [&](int size) { return static_cast<int>(random() % (size + 16)) - 8; };
    const auto rect = [&] {
        RECT r{coordinate(W), coordinate(H), 0, 0};
        r.right = r.left + static_cast<int>(random() % W);
        r.bottom = r.top + static_cast<int>(random() % H);
        return r;
    };
    for (int round = 0; round < 150; ++round) {
        // Every round starts over on two new bitmaps.
        FreeSides();
        MakeSides();
        std::string calls;
        for (int step = 0; step < 24; ++step) {
            const RECT r = rect();
            const HBRUSH brush = brushes[random() % brushes.size()];
            switch (random() % 11) {
                case 0:
                case 1:
                case 2:
                    calls += "fill ";
                    Both([&](HDC d) { FillRect(d, &r, brush); });
                    break;
                case 3: {
                    calls += "text ";
                    const int mode = random() % 2 == 0 ? OPAQUE : TRANSPARENT;
                    const COLORREF ink = palette[random() % 4];
                    const COLORREF paper = palette[random() % 4];
                    const UINT format = DT_SINGLELINE | DT_NOPREFIX | (random() % 3 == 0 ? DT_NOCLIP : 0u);
                    Both([&](HDC d) {
                        SetBkMode(d, mode);
                        SetTextColor(d, ink);
                        SetBkColor(d, paper);
                        RECT box = r;
                        DrawTextA(d, "A0 1f_", -1, &box, format);
                    });
                    break;
                }
                case 4: {
                    calls += "polygon ";
                    const POINT points[] = {{coordinate(W), coordinate(H)}, {coordinate(W), coordinate(H)},
                                            {coordinate(W), coordinate(H)}};
                    Both([&](HDC d) {
                        HGDIOBJ oldPen = SelectObject(d, pen);
                        HGDIOBJ oldBrush = SelectObject(d, brush);
                        Polygon(d, points, 3);
                        SelectObject(d, oldPen);
                        SelectObject(d, oldBrush);
                    });
                    break;
                }
                case 5: {
                    calls += "clip ";
                    HRGN clip = random() % 3 == 0 ? nullptr : CreateRectRgnIndirect(&r);
                    Both([&](HDC d) { SelectClipRgn(d, clip); });
                    if (clip != nullptr) DeleteObject(clip);
                    break;
                }
                case 6: {
                    calls += "copy ";
                    const bool within = random() % 2 == 0;
                    const POINT from{coordinate(W), coordinate(H)};
                    Both([&](HDC d) {
                        BitBlt(d, r.left, r.top, r.right - r.left, r.bottom - r.top, within ? d : source,
                               from.x, from.y, SRCCOPY);
                    });
                    break;
                }
                case 8:
                case 9: {
                    // Horizontal and vertical edges only, as outlines of rows of bytes are:
                    // filled and stroked, or stroked open, recorded as rectangles.
                    const bool closed = random() % 2 == 0;
                    calls += closed ? "steps " : "path ";
                    std::vector<POINT> points{{coordinate(W), coordinate(H)}};
                    const int corners = 2 + static_cast<int>(random() % 7);
                    for (int k = 1; k < corners; ++k) {
                        POINT next = points.back();
                        if (k % 2 == 1) next.x = coordinate(W);
                        else next.y = coordinate(H);
                        points.push_back(next);
                    }
                    if (closed && corners % 2 == 0) points.push_back(POINT{points[0].x, points.back().y});
                    const int width = random() % 4 == 0 ? 3 : 1;
                    HPEN stroke = CreatePen(PS_SOLID, width, palette[random() % 4]);
                    const HGDIOBJ fill = random() % 4 == 0 ? GetStockObject(NULL_BRUSH) : brush;
                    Both([&](HDC d) {
                        HGDIOBJ oldPen = SelectObject(d, stroke);
                        HGDIOBJ oldBrush = SelectObject(d, fill);
                        if (closed) Polygon(d, points.data(), static_cast<int>(points.size()));
                        else Polyline(d, points.data(), static_cast<int>(points.size()));
                        SelectObject(d, oldPen);
                        SelectObject(d, oldBrush);
                    });
                    DeleteObject(stroke);
                    break;
                }
                case 10: {
                    // A line, then a part of it again in another colour without a background,
                    // at its own place or shifted, or other glyphs there: over the same glyphs
                    // only the ink changes.
                    calls += "redraw ";
                    const COLORREF inks[] = {palette[random() % 4], palette[random() % 4]};
                    const int from = static_cast<int>(random() % 6);
                    const int shift = random() % 3 == 0 ? static_cast<int>(random() % 5) - 2 : 0;
                    const bool band = random() % 2 == 0;
                    const int mode = random() % 2 == 0 ? OPAQUE : TRANSPARENT;
                    const char* again = random() % 3 == 0 ? "ab 1F 8y" : "AB 0f 9x";
                    Both([&](HDC d) {
                        const char* text = "AB 0f 9x";
                        SetBkMode(d, mode);
                        SetTextColor(d, inks[0]);
                        TextOutA(d, r.left, r.top, text, 8);
                        if (band) {
                            const RECT under{r.left + 8 * from, r.top + 1, r.left + 8 * from + 12, r.top + 13};
                            FillRect(d, &under, brush);
                        }
                        SetBkMode(d, TRANSPARENT);
                        SetTextColor(d, inks[1]);
                        TextOutA(d, r.left + 8 * from + shift, r.top, again + from, 8 - from);
                    });
                    break;
                }
                default: {
                    // Copies out of the bitmap draw what is pending into the copy, within the
                    // copy's clip, and leave the bitmap as it was.
                    calls += "read ";
                    HDC out = CreateCompatibleDC(dc);
                    const POINT at{coordinate(W), coordinate(H)};
                    const RECT outClip = rect();
                    std::vector<COLORREF> seen[2];
                    int side = 0;
                    Both([&](HDC d) {
                        HBITMAP copy = CreateCompatibleBitmap(dc, W, H);
                        HGDIOBJ old = SelectObject(out, copy);
                        HRGN clip = CreateRectRgnIndirect(&outClip);
                        SelectClipRgn(out, clip);
                        BitBlt(out, at.x, at.y, W, H, d, r.left, r.top, SRCCOPY);
                        SelectClipRgn(out, nullptr);
                        DeleteObject(clip);
                        for (int y = 0; y < H; ++y)
                            for (int x = 0; x < W; ++x) seen[side].push_back(GetPixel(out, x, y));
                        SelectObject(out, old);
                        DeleteObject(copy);
                        ++side;
                    });
                    DeleteDC(out);
                    ASSERT_EQ(seen[0], seen[1]) << "round " << round << ": " << calls;
                    break;
                }
            }
        }
        ASSERT_EQ(Difference(), "") << "round " << round << ": " << calls;
    }
    SelectObject(source, sourceOld);
    DeleteObject(sourceBitmap);
    DeleteDC(source);
}

// A picture-sized off-screen paint (columns, a framed highlight of several rows, text rows,
// the highlighted digits drawn again, a selection band) copied out in one block gives the
// pixels of the same paint drawn at once on a window.
TEST_F(RecordedDrawing, APaintCopiedOutWholeMatchesOneWrittenAtOnce) {
    constexpr int BIG_W = 1500;
    constexpr int BIG_H = 900;
    HBRUSH back = CreateSolidBrush(RGB(255, 255, 255));
    HBRUSH column = CreateSolidBrush(RGB(240, 240, 200));
    HBRUSH band = CreateSolidBrush(RGB(0, 0, 128));
    HBRUSH highlight = CreateSolidBrush(RGB(255, 255, 160));
    HPEN frame = CreatePen(PS_SOLID, 1, RGB(128, 0, 0));
    objects = {back, column, band, highlight, frame};
    // Rows 2 to 9, from the fourth byte of row 2 to the sixth of row 9.
    const POINT outline[] = {{104, 29}, {1200, 29}, {1200, 120}, {224, 120},
                             {224, 133}, {80, 133}, {80, 42}, {104, 42}};
    const HWND big = CreateWindowExA(0, "RecordedDrawingWindow", "", WS_POPUP | WS_VISIBLE, 0, 0, BIG_W, BIG_H,
                                     nullptr, nullptr, nullptr, nullptr);
    std::vector<COLORREF> pictures[2];
    for (const bool eagerly : {false, true}) {
        HDC off = eagerly ? GetDC(big) : CreateCompatibleDC(dc);
        HBITMAP bitmap = eagerly ? nullptr : CreateCompatibleBitmap(dc, BIG_W, BIG_H);
        HGDIOBJ old = eagerly ? nullptr : SelectObject(off, bitmap);
        SelectObject(off, GetStockObject(ANSI_FIXED_FONT));
        const RECT all{0, 0, BIG_W, BIG_H};
        const RECT hex{80, 3, 1200, BIG_H - 3};
        FillRect(off, &all, back);
        FillRect(off, &hex, column);
        SelectObject(off, highlight);
        SelectObject(off, frame);
        Polygon(off, outline, 8);
        SetBkMode(off, TRANSPARENT);
        const char* digits = "00 11 22 33 44 55 66 77 88 99 AA BB CC DD EE FF 0a 1b 2c 3d";
        for (int row = 0; row * 13 + 3 < BIG_H; ++row) {
            RECT line{80, 3 + row * 13, 1200, 16 + row * 13};
            SetTextColor(off, RGB(0, 0, 0));
            DrawTextA(off, digits, -1, &line, DT_SINGLELINE | DT_NOPREFIX);
            if (row >= 2 && row <= 9) {
                const int first = row == 2 ? 3 : 0;
                const int last = row == 9 ? 6 : 20;
                SetTextColor(off, RGB(128, 0, 0));
                RECT marked{80 + 24 * first, line.top, 1200, line.bottom};
                DrawTextA(off, digits + 3 * first, 3 * (last - first) - 1, &marked, DT_SINGLELINE | DT_NOPREFIX);
            }
            if (row == 7) {
                const RECT selection{104, line.top + 1, 300, line.bottom};
                FillRect(off, &selection, band);
                SetTextColor(off, RGB(255, 255, 255));
                RECT selected{104, line.top, 300, line.bottom};
                DrawTextA(off, "11 22 33 44 55 66 77 88", -1, &selected, DT_SINGLELINE | DT_NOPREFIX);
            }
        }
        Polyline(off, outline, 8);
        HDC out = CreateCompatibleDC(dc);
        HBITMAP copy = CreateCompatibleBitmap(dc, BIG_W, BIG_H);
        HGDIOBJ oldCopy = SelectObject(out, copy);
        BitBlt(out, 0, 0, BIG_W, BIG_H, off, 0, 0, SRCCOPY);
        for (int y = 0; y < BIG_H; y += 1)
            for (int x = 0; x < BIG_W; x += 1) pictures[eagerly ? 1 : 0].push_back(GetPixel(out, x, y));
        SelectObject(out, oldCopy);
        DeleteObject(copy);
        DeleteDC(out);
        if (eagerly) {
            ReleaseDC(big, off);
        } else {
            SelectObject(off, old);
            DeleteObject(bitmap);
            DeleteDC(off);
        }
    }
    DestroyWindow(big);
    ASSERT_EQ(pictures[0].size(), pictures[1].size());
    std::size_t first = 0;
    while (first < pictures[0].size() && pictures[0][first] == pictures[1][first]) ++first;
    EXPECT_EQ(first, pictures[0].size()) << "first difference at (" << first % BIG_W << ", " << first / BIG_W << ")";
}

// Text without a background over recorded fills takes its background from them where they
// are all one colour, and is drawn over them as it is where they are not.
TEST_F(RecordedDrawing, TextOverPendingFillsKeepsEveryFillsColour) {
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    HBRUSH blue = CreateSolidBrush(RGB(0, 0, 255));
    objects = {red, blue};
    struct Case {
        const char* name;
        RECT second;  // filled blue over a red bitmap
        POINT text;
    };
    const Case cases[] = {
        {"text in one fill", {0, 20, W, H}, {4, 2}},
        {"text across a fill's top edge", {0, 6, W, H}, {4, 0}},
        {"text across a fill's bottom edge", {0, 0, W, 7}, {4, 0}},
        {"text across a fill's left edge", {20, 0, W, H}, {4, 2}},
        {"text over a fill inside its cells", {10, 3, 14, 6}, {4, 2}},
    };
    for (const Case& c : cases) {
        for (const int mode : {TRANSPARENT, OPAQUE}) {
            FreeSides();
            MakeSides();
            const RECT all{0, 0, W, H};
            Both([&](HDC d) {
                FillRect(d, &all, red);
                FillRect(d, &c.second, blue);
                SetBkMode(d, mode);
                SetTextColor(d, RGB(255, 255, 255));
                SetBkColor(d, RGB(0, 128, 0));
                TextOutA(d, c.text.x, c.text.y, "Ab 0f", 5);
            });
            EXPECT_EQ(Difference(), "") << c.name << (mode == OPAQUE ? ", opaque" : ", transparent");
        }
    }
}

// Characters drawn again without a background over a recorded line: where they differ, even
// in a cell only partly inside the clip, both glyphs must show.
TEST_F(RecordedDrawing, TextDrawnAgainOverTextKeepsBothGlyphsWhereTheyDiffer) {
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    objects = {red};
    struct Case {
        const char* name;
        const char* under;
        const char* over;
        int overX;
        RECT clip;  // for the second line
    };
    const Case cases[] = {
        {"the same characters", "0W0W", "0W0W", 0, {0, 0, W, H}},
        {"another last cell, in part inside the clip", "0000", "000W", 0, {0, 0, 28, H}},
        {"another first cell, in part inside the clip", "W000", "0000", 0, {4, 0, W, H}},
        {"other characters, a cell further on", "W0W0", "W0W", 8, {0, 0, W, H}},
        {"the same characters, a cell further on", "0W00", "W00", 8, {0, 0, W, H}},
        {"the same characters, half a cell further on", "0000", "000", 4, {0, 0, W, H}},
    };
    for (const Case& c : cases) {
        FreeSides();
        MakeSides();
        const RECT all{0, 0, W, H};
        Both([&](HDC d) {
            FillRect(d, &all, red);
            SetTextColor(d, RGB(255, 255, 255));
            SetBkColor(d, RGB(0, 128, 0));
            TextOutA(d, 0, 2, c.under, static_cast<int>(std::strlen(c.under)));
            HRGN clip = CreateRectRgnIndirect(&c.clip);
            SelectClipRgn(d, clip);
            DeleteObject(clip);
            SetBkMode(d, TRANSPARENT);
            SetTextColor(d, RGB(0, 0, 255));
            TextOutA(d, c.overX, 2, c.over, static_cast<int>(std::strlen(c.over)));
            SelectClipRgn(d, nullptr);
        });
        EXPECT_EQ(Difference(), "") << c.name;
    }
}

// A bitmap drawn in very many small fills plays them out past a bound and still ends up right.
TEST_F(RecordedDrawing, ManySmallFillsAreWrittenInTheEnd) {
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    HBRUSH blue = CreateSolidBrush(RGB(0, 0, 255));
    objects = {red, blue};
    for (int y = 0; y < H; y += 2) {
        for (int x = 0; x < W; ++x) {
            const RECT cell{x, y, x + 1, y + 1 + (x % 3)};
            Both([&](HDC d) { FillRect(d, &cell, (x + y) % 2 == 0 ? red : blue); });
        }
    }
    EXPECT_EQ(Difference(), "");
    EXPECT_EQ(GetPixel(lazy.dc, 0, 0), RGB(255, 0, 0));
    EXPECT_EQ(GetPixel(lazy.dc, 1, 1), RGB(0, 0, 255));
}

// A bitmap that text is drawn on again and again, without ever being read, holds every line
// it recorded, even those drawn over since; past a bound it plays them out, records on over
// its pixels, and still ends up right.
TEST_F(RecordedDrawing, TextDrawnOverAndOverIsWrittenInTheEnd) {
    const std::string letters = "0123456789abcdefghijklmnopqrstuvwxyz";
    for (int i = 0; i < 100000; ++i) {
        Both([&](HDC d) {
            SetTextColor(d, RGB(i % 256, 255 - i % 256, 7));
            SetBkColor(d, RGB(0, i % 200, 255));
            TextOutA(d, 0, i % 3 * 13, letters.c_str() + i % 28, 8);
        });
    }
    EXPECT_EQ(Difference(), "");
}

}  // namespace
