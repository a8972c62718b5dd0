// Fills recorded instead of written: a new bitmap drawn by any sequence of calls must end up
// with exactly the pixels of one whose fills were all written as they came.
#include "tests/platform/win/gdi_test_support.h"

#include <random>
#include <string>
#include <vector>

namespace {

using gdi_test::MemoryCanvas;

constexpr int W = 48;
constexpr int H = 40;

// The same calls on two bitmaps: `lazy` is new, `eager` has had its pixels read once, so it
// keeps no record and writes every fill at once.
class PendingFills : public MemoryCanvas {
protected:
    void SetUp() override {
        MemoryCanvas::SetUp();
        MakeSides();
    }
    void TearDown() override {
        // The sides go first, so that no brush or pen is deleted while a context that could have
        // it selected still exists.
        FreeSides();
        for (HGDIOBJ o : objects) DeleteObject(o);
        MemoryCanvas::TearDown();
    }
    // Overwrites the handles of both sides, so a test that wants a new pair calls FreeSides first.
    void MakeSides() {
        for (Side* side : {&lazy, &eager}) {
            side->dc = CreateCompatibleDC(dc);
            side->bitmap = CreateCompatibleBitmap(dc, W, H);
            side->old = SelectObject(side->dc, side->bitmap);
            SelectObject(side->dc, GetStockObject(ANSI_FIXED_FONT));
        }
        // More than a check that new bitmaps are black: this read is what makes the eager side
        // eager. Reading lazy here as well would leave two sides of the same kind and nothing to
        // compare.
        ASSERT_EQ(GetPixel(eager.dc, 0, 0), RGB(0, 0, 0));
    }
    void FreeSides() {
        for (Side* side : {&lazy, &eager}) {
            // A bitmap can't be deleted while it is selected into a context, so the object it
            // displaced goes back in first.
            SelectObject(side->dc, side->old);
            DeleteObject(side->bitmap);
            DeleteDC(side->dc);
        }
    }

    struct Side {
        HDC dc = nullptr;
        HBITMAP bitmap = nullptr;
        HGDIOBJ old = nullptr;
    };

    // The call runs twice, lazy first. Random values must therefore be drawn before it and
    // captured, or the two sides would be given different work.
    template <typename Call>
    void Both(Call call) {
        call(lazy.dc);
        call(eager.dc);
    }

    // The first pixel that differs, or an empty string.
    std::string Difference() const {
        // This reads the lazy bitmap too, so it comes after all the drawing to be compared;
        // another comparison of recorded fills needs a new pair from MakeSides.
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x)
                if (GetPixel(lazy.dc, x, y) != GetPixel(eager.dc, x, y))
                    return "(" + std::to_string(x) + ", " + std::to_string(y) + ")";
        return {};
    }

    Side lazy;
    Side eager;
    // Brushes and pens a test creates are put here, so TearDown deletes them even when an ASSERT
    // leaves the test early.
    std::vector<HGDIOBJ> objects;
};

TEST_F(PendingFills, AnySequenceOfCallsGivesTheSamePixelsAsWritingAtOnce) {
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
    // The left half, x 0 to 23, becomes green and the rest stays as created, so copies from
    // different places bring different pixels.
    const RECT stripe{0, 0, W / 2, H};
    FillRect(source, &stripe, brushes[2]);

    // The fixed seed gives the same sequence on every run, so the round and the list of calls in a
    // failure message can be reproduced.
    std::mt19937 random(20261222);
    // From -8 to size + 7, so shapes also start or end outside the bitmap: -8 to 55 for W. The
    // cast comes before the subtraction because the generator's values are unsigned.
    const auto coordinate = [&](int size) { return static_cast<int>(random() % (size + 16)) - 8; };
    const auto rect = [&] {
        RECT r{coordinate(W), coordinate(H), 0, 0};
        // The width is 0 to 47 and the height 0 to 39, so empty rectangles occur as well.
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
            // Three of the eight values are fills, so the other calls often find some recorded
            // before them.
            switch (random() % 8) {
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
                        // DrawTextA takes a rectangle it may write to, so each side gets its own
                        // copy.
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
                    // One time in three the clip is removed. Otherwise it stays on both contexts
                    // for the following steps, until another clip call or the end of the round.
                    HRGN clip = random() % 3 == 0 ? nullptr : CreateRectRgnIndirect(&r);
                    Both([&](HDC d) { SelectClipRgn(d, clip); });
                    // SelectClipRgn works with a copy of the region, so the handle can go at once.
                    if (clip != nullptr) DeleteObject(clip);
                    break;
                }
                case 6: {
                    calls += "copy ";
                    // Half the copies take their source from the side being drawn on, where source
                    // and destination may overlap; the others take it from the third bitmap.
                    const bool within = random() % 2 == 0;
                    const POINT from{coordinate(W), coordinate(H)};
                    Both([&](HDC d) {
                        BitBlt(d, r.left, r.top, r.right - r.left, r.bottom - r.top, within ? d : source,
                               from.x, from.y, SRCCOPY);
                    });
                    break;
                }
                default: {
                    // Copies out of the bitmap read the pixels where they are.
                    calls += "read ";
                    HDC out = CreateCompatibleDC(dc);
                    std::vector<COLORREF> seen[2];
                    int side = 0;
                    Both([&](HDC d) {
                        // Each side is copied into a new bitmap, so nothing from the lazy side's
                        // copy is left in the eager side's where the source doesn't reach.
                        HBITMAP copy = CreateCompatibleBitmap(dc, W, H);
                        HGDIOBJ old = SelectObject(out, copy);
                        BitBlt(out, 0, 0, W, H, d, r.left, r.top, SRCCOPY);
                        for (int y = 0; y < H; y += 3)
                            for (int x = 0; x < W; x += 3) seen[side].push_back(GetPixel(out, x, y));
                        SelectObject(out, old);
                        DeleteObject(copy);
                        // Both calls lazy first, so seen[0] holds its pixels and seen[1] those of
                        // eager.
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

// Text over fills that are still pending takes its background from them where they are all
// one colour, and from the pixels where they are not.
TEST_F(PendingFills, TextOverPendingFillsKeepsEveryFillsColour) {
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    HBRUSH blue = CreateSolidBrush(RGB(0, 0, 255));
    objects = {red, blue};
    struct Case {
        const char* name;
        RECT second;  // filled blue over a red bitmap
        POINT text;
    };
    // Character cells are 8 wide, so five from x 4 reach x 44. The fill from x 20 starts where the
    // third cell does, and the one from 10 to 14 lies across the edge between the first two, at
    // 12.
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
                // No fill uses this green, so transparent text that painted a background would
                // show.
                SetBkColor(d, RGB(0, 128, 0));
                TextOutA(d, c.text.x, c.text.y, "Ab 0f", 5);
            });
            EXPECT_EQ(Difference(), "") << c.name << (mode == OPAQUE ? ", opaque" : ", transparent");
        }
    }
}

// A bitmap drawn in very many small fills stops recording them and still ends up right.
TEST_F(PendingFills, ManySmallFillsAreWrittenInTheEnd) {
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    HBRUSH blue = CreateSolidBrush(RGB(0, 0, 255));
    objects = {red, blue};
    for (int y = 0; y < H; y += 2) {
        for (int x = 0; x < W; ++x) {
            // Heights go 1, 2, 3 with x: at y 0, column 1 covers rows 0 and 1, and column 2
            // reaches row 2, where the next pass starts. In all 20 passes of 48 make 960 fills.
            const RECT cell{x, y, x + 1, y + 1 + (x % 3)};
            Both([&](HDC d) { FillRect(d, &cell, (x + y) % 2 == 0 ? red : blue); });
        }
    }
    EXPECT_EQ(Difference(), "");
    // Difference would also be empty if both sides were wrong in the same way, so two pixels are
    // checked against known colours. The second lies in row 1, which only the taller cells reach.
    EXPECT_EQ(GetPixel(lazy.dc, 0, 0), RGB(255, 0, 0));
    EXPECT_EQ(GetPixel(lazy.dc, 1, 1), RGB(0, 0, 255));
}

}  // namespace
