// Memory device contexts: drawing conventions, clipping, selection and handle validation.
#include "tests/platform/win/gdi_test_support.h"

#include "platform/win/gdi/patterns.h"

#include <string>

namespace {

using gdi_test::MemoryCanvas;

// Draws on a small memory bitmap through the ordinary GDI calls and then checks the outcome by
// reading single pixels or counting the pixels of one colour. An exact count together with a count
// inside a rectangle proves both that a shape is complete and that nothing was painted beside it.
// The tests share the canvas and context of their fixture, and objects of their own follow one
// order: create, select, draw, select something else, delete. That order matters because
// DeleteObject refuses an object that a context still holds. A last test runs without the fixture
// and expects creating and selecting to fail.
constexpr COLORREF RED = RGB(255, 0, 0);
constexpr COLORREF BLUE = RGB(0, 0, 255);
constexpr COLORREF GREEN = RGB(0, 255, 0);

class GdiDc : public MemoryCanvas {};

// The right and bottom sides are exclusive, so {2, 2, 5, 4} covers x 2 to 4 and y 2 to 3, six
// pixels. Equal counts over the whole canvas and inside r show that no red landed elsewhere; (5,
// 2) and (2, 4) are the first pixels past each side.
TEST_F(GdiDc, FillRectColoursExactlyThreeByTwo) {
    HBRUSH red = CreateSolidBrush(RED);
    const RECT r{2, 2, 5, 4};
    EXPECT_NE(FillRect(dc, &r, red), 0);
    EXPECT_EQ(Count(RED), 6);
    EXPECT_EQ(Count(RED, r), 6);
    EXPECT_EQ(GetPixel(dc, 5, 2), PAPER);
    EXPECT_EQ(GetPixel(dc, 2, 4), PAPER);
    DeleteObject(red);
}

// The colour depends on the parity of x + y on the canvas and not on the distance from the
// rectangle's corner: (2, 2) is even and (3, 2) is odd in whatever rectangle they fall.
// Neighbouring fills therefore join without a seam.
TEST_F(GdiDc, CheckerAlternatesByPixelPositionInsideTheClip) {
    const COLORREF even = RGB(200, 0, 0), odd = RGB(0, 0, 200);
    // The third rectangle starts left of and above the canvas, the fourth runs past its right and
    // bottom sides, and the last has no width, so it must leave all the paper untouched.
    const RECT cases[] = {{2, 2, 9, 7}, {3, 1, 10, 8}, {-5, -3, 4, 3}, {W - 3, H - 2, W + 6, H + 6}, {5, 5, 5, 9}};
    for (const RECT& r : cases) {
        Clear(PAPER);
        win::gdi::FillChecker(dc, r, even, odd);
        for (int y = 0; y < H; ++y) {
            for (int x = 0; x < W; ++x) {
                const bool inside = x >= r.left && x < r.right && y >= r.top && y < r.bottom;
                const COLORREF want = !inside ? PAPER : ((x + y) & 1) == 0 ? even : odd;
                // ASSERT leaves the test at the first wrong pixel, so one shifted pattern does not
                // produce a message for each pixel of the canvas.
                ASSERT_EQ(GetPixel(dc, x, y), want) << "(" << x << ", " << y << ") for " << r.left << "," << r.top;
            }
        }
    }
}

TEST_F(GdiDc, PolylineLeavesItsLastPointUnpainted) {
    HPEN pen = CreatePen(PS_SOLID, 1, RED);
    HGDIOBJ old = SelectObject(dc, pen);
    const POINT pts[] = {{2, 2}, {10, 2}, {10, 8}};
    EXPECT_TRUE(Polyline(dc, pts, 3));
    EXPECT_EQ(GetPixel(dc, 2, 2), RED);
    EXPECT_EQ(GetPixel(dc, 10, 2), RED);
    EXPECT_EQ(GetPixel(dc, 10, 7), RED);
    EXPECT_EQ(GetPixel(dc, 10, 8), PAPER);
    // The first segment gives x 2 to 9, eight pixels, and the second gives y 2 to 7 at x = 10, six
    // pixels. The shared corner (10, 2) is counted once, with the second segment, and the end
    // point (10, 8) is left out.
    EXPECT_EQ(Count(RED), 8 + 6);
    // No closing edge back to the first point.
    EXPECT_EQ(GetPixel(dc, 6, 5), PAPER);
    // The returned handle shows the pen was still the selected one; taking it out here is what
    // allows the deletion that follows.
    EXPECT_EQ(SelectObject(dc, old), pen);
    DeleteObject(pen);
}

TEST_F(GdiDc, PolygonFillsWithTheBrushAndStrokesWithThePen) {
    HPEN pen = CreatePen(PS_SOLID, 1, RED);
    HBRUSH brush = CreateSolidBrush(BLUE);
    HGDIOBJ oldPen = SelectObject(dc, pen);
    HGDIOBJ oldBrush = SelectObject(dc, brush);
    const POINT pts[] = {{2, 2}, {12, 2}, {12, 8}, {2, 8}};
    EXPECT_TRUE(Polygon(dc, pts, 4));
    // Outline of 11 x 7 pixels, the closing edge (2, 8) -> (2, 2) included.
    EXPECT_EQ(Count(RED), 2 * 11 + 2 * 5);
    EXPECT_EQ(GetPixel(dc, 2, 5), RED);
    // The fill keeps clear of the outline: x 3 to 11 and y 3 to 7 remain for the brush, 9 x 5
    // pixels.
    EXPECT_EQ(Count(BLUE), 9 * 5);
    EXPECT_EQ(GetPixel(dc, 7, 5), BLUE);
    SelectObject(dc, oldPen);
    SelectObject(dc, oldBrush);
    DeleteObject(pen);
    DeleteObject(brush);
}

// With the hollow brush only the outline appears, 2 * 11 + 2 * 5 = 32 pixels. With the null pen
// only the fill appears, and it then takes in the left and top edges but not the right and bottom
// ones: x 2 to 11 and y 2 to 7, 10 x 6 pixels.
TEST_F(GdiDc, HollowBrushAndNullPenDrawNothingOfTheirPart) {
    SelectObject(dc, GetStockObject(NULL_BRUSH));
    HPEN pen = CreatePen(PS_SOLID, 1, RED);
    SelectObject(dc, pen);
    const POINT pts[] = {{2, 2}, {12, 2}, {12, 8}, {2, 8}};
    Polygon(dc, pts, 4);
    EXPECT_EQ(Count(PAPER), W * H - 32);
    SelectObject(dc, GetStockObject(NULL_PEN));
    SelectObject(dc, GetStockObject(BLACK_BRUSH));
    Clear(PAPER);
    Polygon(dc, pts, 4);
    EXPECT_EQ(Count(RGB(0, 0, 0)), 10 * 6);
    SelectObject(dc, GetStockObject(BLACK_PEN));
    DeleteObject(pen);
}

TEST_F(GdiDc, DrawingStaysInsideTheSelectedClipRegion) {
    HRGN region = CreateRectRgn(5, 5, 15, 12);
    EXPECT_EQ(SelectClipRgn(dc, region), SIMPLEREGION);
    // The context keeps its own copy: the region object can go at once.
    EXPECT_TRUE(DeleteObject(region));
    HBRUSH red = CreateSolidBrush(RED);
    HPEN pen = CreatePen(PS_SOLID, 1, BLUE);
    SelectObject(dc, red);
    SelectObject(dc, pen);
    // Much larger than the canvas on each side, so the clip alone decides what gets painted.
    const RECT all{-10, -10, 100, 100};
    FillRect(dc, &all, red);
    MoveToEx(dc, -5, 0, nullptr);
    LineTo(dc, 30, 20);
    const POINT pts[] = {{0, 0}, {39, 0}, {39, 29}};
    Polygon(dc, pts, 3);
    SetTextColor(dc, BLUE);
    // In opaque mode the text would also paint its character cells in the background colour, which
    // the red and blue counts below would not notice.
    SetBkMode(dc, TRANSPARENT);
    // The text starts at row 4, one row above the clip, and at column 0, left of it, so its glyphs
    // have to be cut off part of the way through.
    TextOutA(dc, 0, 4, "WWWWWW", 6);
    RECT box{};
    EXPECT_EQ(GetClipBox(dc, &box), SIMPLEREGION);
    EXPECT_EQ(box.left, 5);
    EXPECT_EQ(box.bottom, 12);
    // Pixels outside the clip cannot even be read through it.
    EXPECT_EQ(GetPixel(dc, 4, 4), 0xFFFFFFFFu);
    // The clip has to go before the rest of the canvas is inspected, because GetPixel answers
    // 0xFFFFFFFF for a pixel outside it.
    SelectClipRgn(dc, nullptr);
    const RECT clip{5, 5, 15, 12};
    EXPECT_EQ(CountOutside(RED, clip) + CountOutside(BLUE, clip), 0);
    // The clip is 10 x 7 and the red fill covered all of it, so exactly 70 pixels may differ from
    // the paper, whatever was drawn on top.
    EXPECT_EQ(Count(PAPER), W * H - 10 * 7);
    // Without the clip, drawing reaches the whole bitmap again.
    FillRect(dc, &all, red);
    EXPECT_EQ(Count(RED), W * H);
    SelectObject(dc, GetStockObject(WHITE_BRUSH));
    SelectObject(dc, GetStockObject(BLACK_PEN));
    DeleteObject(red);
    DeleteObject(pen);
}

// Each call cuts down the clip already there and does not replace it: (0, 0) - (10, 10) and (5, 5)
// - (20, 20) leave (5, 5) - (10, 10), 25 pixels.
TEST_F(GdiDc, IntersectClipRectNarrowsTheClip) {
    IntersectClipRect(dc, 0, 0, 10, 10);
    IntersectClipRect(dc, 5, 5, 20, 20);
    HBRUSH red = CreateSolidBrush(RED);
    const RECT all{0, 0, W, H};
    FillRect(dc, &all, red);
    EXPECT_EQ(Count(RED), 25);
    EXPECT_EQ(Count(RED, RECT{5, 5, 10, 10}), 25);
    DeleteObject(red);
}

// Unlike the vertices of a polygon, the right and bottom values given to Rectangle lie outside the
// figure. (1, 1, 6, 5) covers 5 x 4 pixels: two red rows of five, two red sides of two between
// them, and 3 x 2 green pixels inside.
TEST_F(GdiDc, RectangleOutlinesWithThePenAndFillsWithTheBrush) {
    HPEN pen = CreatePen(PS_SOLID, 1, RED);
    HBRUSH brush = CreateSolidBrush(GREEN);
    SelectObject(dc, pen);
    SelectObject(dc, brush);
    EXPECT_TRUE(Rectangle(dc, 1, 1, 6, 5));
    EXPECT_EQ(Count(RED), 2 * 5 + 2 * 2);
    EXPECT_EQ(Count(GREEN), 3 * 2);
    EXPECT_EQ(GetPixel(dc, 6, 1), PAPER);
    EXPECT_EQ(GetPixel(dc, 1, 5), PAPER);
    SelectObject(dc, GetStockObject(BLACK_PEN));
    SelectObject(dc, GetStockObject(WHITE_BRUSH));
    DeleteObject(pen);
    DeleteObject(brush);
}

TEST_F(GdiDc, WidePensAreCentredOnTheThinStroke) {
    HPEN pen = CreatePen(PS_SOLID, 3, RED);
    SelectObject(dc, pen);
    MoveToEx(dc, 5, 10, nullptr);
    LineTo(dc, 15, 10);
    // The stroke widens by one pixel above and below row 10 but not lengthwise: x 5 to 14 on rows
    // 9 to 11, with the end point still left out.
    EXPECT_EQ(Count(RED), 3 * 10);
    EXPECT_EQ(Count(RED, RECT{5, 9, 15, 12}), 3 * 10);
    Clear(PAPER);
    // A closed outline keeps its corners filled.
    const POINT pts[] = {{5, 5}, {20, 5}, {20, 15}, {5, 15}};
    SelectObject(dc, GetStockObject(NULL_BRUSH));
    Polygon(dc, pts, 4);
    // The 3 x 3 block around each vertex must be full. Strokes that merely met end to end would
    // leave a notch at the outer corner.
    for (const POINT& p : pts) EXPECT_EQ(Count(RED, RECT{p.x - 1, p.y - 1, p.x + 2, p.y + 2}), 9);
    // The left edge covers x 4 to 6 and the right one x 19 to 21, the top rows 4 to 6 and the
    // bottom rows 14 to 16. This rectangle is all that lies between them, so one stroke pixel too
    // many would show.
    EXPECT_EQ(Count(RED, RECT{7, 7, 19, 14}), 0);
    SelectObject(dc, GetStockObject(BLACK_PEN));
    SelectObject(dc, GetStockObject(WHITE_BRUSH));
    DeleteObject(pen);
}

TEST_F(GdiDc, SelectObjectReturnsTheObjectSelectedBefore) {
    HBRUSH a = CreateSolidBrush(RED);
    HBRUSH b = CreateSolidBrush(BLUE);
    const HGDIOBJ original = SelectObject(dc, a);
    // A fresh context holds the white stock brush, and further down the system font, so the first
    // selection hands back a stock object and not null.
    EXPECT_EQ(original, GetStockObject(WHITE_BRUSH));
    EXPECT_EQ(SelectObject(dc, b), a);
    EXPECT_EQ(GetCurrentObject(dc, OBJ_BRUSH), b);
    // Putting the original brush back frees b, as selecting b freed a, so both can be deleted at
    // the end.
    EXPECT_EQ(SelectObject(dc, original), b);
    const HGDIOBJ font = SelectObject(dc, GetStockObject(ANSI_FIXED_FONT));
    EXPECT_EQ(font, GetStockObject(SYSTEM_FONT));
    EXPECT_EQ(SelectObject(dc, font), GetStockObject(ANSI_FIXED_FONT));
    DeleteObject(a);
    DeleteObject(b);
}

TEST_F(GdiDc, StockObjectsSurviveDeleteObject) {
    const HGDIOBJ stock[] = {GetStockObject(WHITE_BRUSH), GetStockObject(BLACK_PEN),
                             GetStockObject(ANSI_FIXED_FONT), GetStockObject(SYSTEM_FIXED_FONT),
                             GetStockObject(SYSTEM_FONT), GetStockObject(DEFAULT_GUI_FONT)};
    for (HGDIOBJ o : stock) {
        ASSERT_NE(o, nullptr);
        // The result is deliberately not checked; what counts is that the handle still names a
        // live object afterwards.
        DeleteObject(o);
        EXPECT_NE(GetObjectType(o), 0u);
    }
    // The same handle comes back, so the stock font was not replaced by a new one after the
    // deletion.
    EXPECT_EQ(GetStockObject(ANSI_FIXED_FONT), stock[2]);
    const RECT r{0, 0, 3, 3};
    EXPECT_NE(FillRect(dc, &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH))), 0);
    EXPECT_EQ(Count(RGB(0, 0, 0)), 9);
}

TEST_F(GdiDc, StaleAndWrongHandlesFailWithoutHarm) {
    HBRUSH brush = CreateSolidBrush(RED);
    EXPECT_TRUE(DeleteObject(brush));
    // The first deletion makes the handle dead. From then on it has no type, cannot be deleted
    // again, and is refused by FillRect with 0 and by SelectObject with null, while the canvas
    // stays all paper.
    EXPECT_FALSE(DeleteObject(brush));
    EXPECT_EQ(GetObjectType(brush), 0u);
    const RECT r{0, 0, 5, 5};
    EXPECT_EQ(FillRect(dc, &r, brush), 0);
    EXPECT_EQ(SelectObject(dc, brush), nullptr);
    EXPECT_EQ(Count(PAPER), W * H);
    // A device context is not a brush, and a brush is not a device context.
    EXPECT_EQ(FillRect(dc, &r, reinterpret_cast<HBRUSH>(dc)), 0);
    HBRUSH live = CreateSolidBrush(RED);
    // The brush argument is live here, so the refusal can only come from the handle passed as the
    // context.
    EXPECT_EQ(FillRect(reinterpret_cast<HDC>(live), &r, live), 0);
    EXPECT_EQ(SelectObject(reinterpret_cast<HDC>(live), live), nullptr);
    // A number that was not obtained from any create call gets the same answer as a deleted
    // handle.
    EXPECT_EQ(SelectObject(dc, reinterpret_cast<HGDIOBJ>(0x12345)), nullptr);
    DeleteObject(live);
    HDC gone = CreateCompatibleDC(nullptr);
    EXPECT_TRUE(DeleteDC(gone));
    EXPECT_FALSE(DeleteDC(gone));
    // A deleted context is refused by the drawing and reading calls too; GetPixel reports it with
    // the same 0xFFFFFFFF that it gives for a pixel outside the clip.
    EXPECT_FALSE(TextOutA(gone, 0, 0, "x", 1));
    EXPECT_EQ(GetPixel(gone, 0, 0), 0xFFFFFFFFu);
}

TEST_F(GdiDc, AnObjectSelectedIntoAContextIsNotDeleted) {
    HBRUSH brush = CreateSolidBrush(RED);
    HGDIOBJ old = SelectObject(dc, brush);
    // The refusal has no delayed effect: the brush keeps its type, and it takes a second
    // DeleteObject after the deselection to get rid of it.
    EXPECT_FALSE(DeleteObject(brush));
    EXPECT_EQ(GetObjectType(brush), static_cast<DWORD>(OBJ_BRUSH));
    SelectObject(dc, old);
    EXPECT_TRUE(DeleteObject(brush));
}

TEST_F(GdiDc, SaveAndRestoreBringBackAttributesAndSelection) {
    SetTextColor(dc, RED);
    const int level = SaveDC(dc);
    EXPECT_EQ(level, 1);
    SetTextColor(dc, BLUE);
    SetBkMode(dc, TRANSPARENT);
    SelectObject(dc, GetStockObject(BLACK_BRUSH));
    // -1 means the state saved last. Restoring it also removes it from the stack, which is why
    // asking for level 1 at the end fails.
    EXPECT_TRUE(RestoreDC(dc, -1));
    EXPECT_EQ(GetTextColor(dc), RED);
    EXPECT_EQ(GetBkMode(dc), OPAQUE);
    EXPECT_EQ(GetCurrentObject(dc, OBJ_BRUSH), GetStockObject(WHITE_BRUSH));
    EXPECT_FALSE(RestoreDC(dc, 1));
}

// A bitmap selected only in a saved state can be deleted; RestoreDC then brings back a dead
// handle, and the context must not reach the bitmap any more, even though it drew on it just
// before (and so had it at hand).
TEST_F(GdiDc, ADeletedBitmapBroughtBackByRestoreDcIsNotUsed) {
    HDC other = CreateCompatibleDC(dc);
    HBITMAP first = CreateCompatibleBitmap(dc, 4, 4);
    HBITMAP second = CreateCompatibleBitmap(dc, 4, 4);
    HGDIOBJ old = SelectObject(other, first);
    HBRUSH red = CreateSolidBrush(RED);
    const RECT all{0, 0, 4, 4};
    FillRect(other, &all, red);
    EXPECT_EQ(GetPixel(other, 1, 1), RED);
    const int level = SaveDC(other);
    // This releases the first bitmap from the current selection, so DeleteObject accepts it
    // although the saved state still names it.
    SelectObject(other, second);
    EXPECT_TRUE(DeleteObject(first));
    EXPECT_TRUE(RestoreDC(other, level));
    EXPECT_EQ(GetPixel(other, 1, 1), 0xFFFFFFFFu);
    // The context and the brush are both valid, so the call reports success. This differs from a
    // dead brush or context, for which FillRect returns 0.
    EXPECT_EQ(FillRect(other, &all, red), 1);  // nothing to draw on, and nothing breaks
    SelectObject(other, old);
    DeleteObject(second);
    DeleteObject(red);
    DeleteDC(other);
}

TEST_F(GdiDc, ViewportOriginMovesDrawingButNotTheClip) {
    HRGN region = CreateRectRgn(0, 0, 10, 10);
    SelectClipRgn(dc, region);
    DeleteObject(region);
    // The clip was set before the origin moved and stays where it was. The fill of logical (0, 0)
    // - (20, 20) lands on device (5, 5) - (25, 25), and only (5, 5) - (10, 10) of it lies in the
    // clip.
    SetViewportOrgEx(dc, 5, 5, nullptr);
    HBRUSH red = CreateSolidBrush(RED);
    const RECT r{0, 0, 20, 20};
    FillRect(dc, &r, red);
    // Drawn from (5, 5) on, and the clip stays at device (0, 0) - (10, 10).
    EXPECT_EQ(Count(RED), 25);
    EXPECT_EQ(GetPixel(dc, 0, 0), RED);  // logical (0, 0) is device (5, 5)
    // With the origin back at zero the next two reads use device positions. (4, 4) is inside the
    // clip, so it is readable, and it must still be paper.
    SetViewportOrgEx(dc, 0, 0, nullptr);
    EXPECT_EQ(GetPixel(dc, 5, 5), RED);
    EXPECT_EQ(GetPixel(dc, 4, 4), PAPER);
    DeleteObject(red);
}

TEST_F(GdiDc, BitBltCopiesBetweenMemoryContexts) {
    HDC src = CreateCompatibleDC(dc);
    HBITMAP bmp = CreateCompatibleBitmap(dc, 4, 4);
    HGDIOBJ old = SelectObject(src, bmp);
    HBRUSH red = CreateSolidBrush(RED);
    const RECT r{1, 1, 3, 3};
    FillRect(src, &r, red);
    // All 4 x 4 source pixels are copied, the black border included. The red square at (1, 1) -
    // (3, 3) therefore arrives at (11, 11) - (13, 13).
    EXPECT_TRUE(BitBlt(dc, 10, 10, 4, 4, src, 0, 0, SRCCOPY));
    EXPECT_EQ(Count(RED), 4);
    EXPECT_EQ(GetPixel(dc, 11, 11), RED);
    EXPECT_EQ(GetPixel(dc, 10, 10), RGB(0, 0, 0));  // a new bitmap starts black
    // A bitmap can be selected into one context at a time.
    HDC third = CreateCompatibleDC(nullptr);
    EXPECT_EQ(SelectObject(third, bmp), nullptr);
    DeleteDC(third);
    // The source context has to let go of the bitmap before it can be deleted.
    SelectObject(src, old);
    DeleteObject(bmp);
    DeleteObject(red);
    DeleteDC(src);
}

// A new bitmap is black wherever its first drawing does not reach, whatever that drawing
// is, and a fill of all of it then a fill of part keeps the first colour around the second.
// Each case first frees a white bitmap of the same size, so memory reused without being
// written would show.
TEST_F(GdiDc, NewBitmapKeepsItsColoursAroundEachFill) {
    constexpr int SIZE = 20;
    const RECT whole{0, 0, SIZE, SIZE};
    const RECT half{0, 0, SIZE, SIZE / 2};
    const RECT centre{5, 6, 15, 13};  // 10 x 7, away from every edge
    HBRUSH red = CreateSolidBrush(RED);
    HBRUSH blue = CreateSolidBrush(BLUE);
    HBRUSH white = CreateSolidBrush(RGB(255, 255, 255));
    struct Case {
        const char* first;
        int red;   // pixels left red, then blue; every other one must be black
        int blue;
    };
    // The names also choose the drawing: the loop compares them as strings, and one that matches
    // no branch draws nothing. A new case therefore needs its own branch below. In "whole, then
    // centre" the blue takes 70 of the 400 pixels and 330 stay red.
    const Case cases[] = {
        {"whole", SIZE * SIZE, 0},
        {"half", SIZE * SIZE / 2, 0},
        {"whole, clipped to half", SIZE * SIZE / 2, 0},
        {"whole, clipped away", 0, 0},
        {"whole, then centre", SIZE * SIZE - 70, 70},
        {"whole twice", 0, SIZE * SIZE},
        {"pixel", 1, 0},
        {"nothing", 0, 0},
    };
    for (const Case& c : cases) {
        HDC mem = CreateCompatibleDC(dc);
        HBITMAP used = CreateCompatibleBitmap(dc, SIZE, SIZE);
        HGDIOBJ old = SelectObject(mem, used);
        FillRect(mem, &whole, white);
        SetPixel(mem, 0, 0, RGB(255, 255, 255));
        // The white bitmap must leave the context first, or DeleteObject would refuse it and its
        // memory would not be free for the next one.
        SelectObject(mem, old);
        DeleteObject(used);

        HBITMAP fresh = CreateCompatibleBitmap(dc, SIZE, SIZE);
        SelectObject(mem, fresh);
        const std::string first = c.first;
        // Fills the whole bitmap through a clip and then lifts the clip, so that the restriction
        // applies to this one fill.
        const auto clipped = [&](const RECT& to) {
            HRGN clip = CreateRectRgnIndirect(&to);
            SelectClipRgn(mem, clip);
            FillRect(mem, &whole, red);
            SelectClipRgn(mem, nullptr);
            DeleteObject(clip);
        };
        if (first == "whole" || first == "whole, then centre" || first == "whole twice")
            FillRect(mem, &whole, red);
        if (first == "whole, then centre") FillRect(mem, &centre, blue);
        if (first == "whole twice") FillRect(mem, &whole, blue);
        if (first == "half") FillRect(mem, &half, red);
        if (first == "whole, clipped to half") clipped(half);
        // This clip begins at (20, 20), just past the last pixel (19, 19), so the fill is issued
        // but reaches nothing and the bitmap must stay black.
        if (first == "whole, clipped away") clipped(RECT{SIZE, SIZE, SIZE + 5, SIZE + 5});
        if (first == "pixel") SetPixel(mem, 3, 3, RED);
        // The copy overwrites the full 20 x 20 corner that is counted next, so nothing from the
        // previous case survives and the canvas needs no clearing between cases.
        BitBlt(dc, 0, 0, SIZE, SIZE, mem, 0, 0, SRCCOPY);
        EXPECT_EQ(Count(RED, whole), c.red) << c.first;
        EXPECT_EQ(Count(BLUE, whole), c.blue) << c.first;
        // Together the three counts must add up to the 400 pixels, so a leftover white pixel or
        // any other colour makes one of them fail.
        EXPECT_EQ(Count(RGB(0, 0, 0), whole), SIZE * SIZE - c.red - c.blue) << c.first;
        if (first == "whole, then centre") {
            // The totals alone would also accept a shifted blue block; this one fixes its
            // position.
            EXPECT_EQ(Count(BLUE, centre), 70);
        }
        SelectObject(mem, old);
        DeleteObject(fresh);
        DeleteDC(mem);
    }
    DeleteObject(red);
    DeleteObject(blue);
    DeleteObject(white);
}

TEST_F(GdiDc, AbsurdBitmapSizesAreRefused) {
    EXPECT_EQ(CreateCompatibleBitmap(dc, -1, 10), nullptr);
    EXPECT_EQ(CreateCompatibleBitmap(dc, 100000, 100000), nullptr);
    EXPECT_EQ(CreateCompatibleBitmap(reinterpret_cast<HDC>(0x777), 10, 10), nullptr);
    // A size of zero is not an error, unlike a negative or huge one: it yields a real bitmap that
    // can be selected, drawn on without effect and deleted.
    HBITMAP empty = CreateCompatibleBitmap(dc, 0, 0);
    ASSERT_NE(empty, nullptr);
    HDC other = CreateCompatibleDC(dc);
    HGDIOBJ old = SelectObject(other, empty);
    const RECT r{0, 0, 5, 5};
    EXPECT_NE(FillRect(other, &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH))), 0);  // nothing to draw on
    SelectObject(other, old);
    DeleteDC(other);
    EXPECT_TRUE(DeleteObject(empty));
}

TEST_F(GdiDc, GetObjectDescribesBitmapsAndRegions) {
    BITMAP bm{};
    // GetObjectA returns the number of bytes it wrote, so a full-sized answer shows that the whole
    // structure was filled.
    ASSERT_EQ(GetObjectA(bitmap, sizeof bm, &bm), static_cast<int>(sizeof bm));
    EXPECT_EQ(bm.bmWidth, W);
    EXPECT_EQ(bm.bmHeight, H);
    EXPECT_EQ(bm.bmBitsPixel, 32);
    const RECT want{3, 4, 9, 10};
    HRGN region = CreateRectRgnIndirect(&want);
    RECT got{};
    EXPECT_EQ(GetRgnBox(region, &got), SIMPLEREGION);
    EXPECT_EQ(got.left, 3);
    EXPECT_EQ(got.bottom, 10);
    EXPECT_EQ(GetObjectType(region), static_cast<DWORD>(OBJ_REGION));
    EXPECT_EQ(GetObjectType(dc), static_cast<DWORD>(OBJ_MEMDC));
    DeleteObject(region);
}

TEST_F(GdiDc, EdgesUseTheSystemColours) {
    RECT r{2, 2, 12, 10};
    // A raised edge is two pixels thick, and BF_ADJUST moves r inwards by that much: {2, 2, 12,
    // 10} becomes {4, 4, 10, 8}. The pixels read below are the inner highlight, the outermost dark
    // corner and the shadow just inside it. (6, 6) remains paper since BF_MIDDLE is not given.
    EXPECT_TRUE(DrawEdge(dc, &r, EDGE_RAISED, BF_RECT | BF_ADJUST));
    EXPECT_EQ(r.left, 4);
    EXPECT_EQ(r.bottom, 8);
    EXPECT_EQ(GetPixel(dc, 3, 3), GetSysColor(COLOR_BTNHIGHLIGHT));
    EXPECT_EQ(GetPixel(dc, 11, 9), GetSysColor(COLOR_3DDKSHADOW));
    EXPECT_EQ(GetPixel(dc, 10, 8), GetSysColor(COLOR_BTNSHADOW));
    EXPECT_EQ(GetPixel(dc, 6, 6), PAPER);
}

// The rectangle is drawn by XOR, so a second identical call restores each pixel. Only the
// one-pixel border may change, and the 8 x 5 pixels inside it must still be paper.
TEST_F(GdiDc, FocusRectangleIsRemovedByDrawingItAgain) {
    const RECT r{2, 2, 12, 9};
    DrawFocusRect(dc, &r);
    const int changed = W * H - Count(PAPER);
    EXPECT_GT(changed, 10);
    EXPECT_EQ(Count(PAPER, RECT{3, 3, 11, 8}), 8 * 5);
    DrawFocusRect(dc, &r);
    EXPECT_EQ(Count(PAPER), W * H);
}

TEST_F(GdiDc, ScrollArrowFrameControlDrawsAnArrow) {
    RECT r{0, 0, 16, 16};
    EXPECT_TRUE(DrawFrameControl(dc, &r, DFC_SCROLL, DFCS_SCROLLUP));
    const COLORREF text = GetSysColor(COLOR_BTNTEXT);
    // Two pixels are left out on each side so that the button's frame is not counted as part of
    // the arrow.
    const int arrow = Count(text, RECT{2, 2, 14, 14});
    EXPECT_GT(arrow, 6);
    // Pointing up: its widest row lies below its narrowest.
    int top = -1, bottom = -1;
    for (int y = 2; y < 14; ++y)
        if (Count(text, RECT{2, y, 14, y + 1}) > 0) {
            // top keeps the first row that has ink while bottom moves on to the last one.
            if (top < 0) top = y;
            bottom = y;
        }
    EXPECT_LT(Count(text, RECT{2, top, 14, top + 1}), Count(text, RECT{2, bottom, 14, bottom + 1}));
    Clear(PAPER);
    EXPECT_TRUE(DrawFrameControl(dc, &r, DFC_SCROLL, DFCS_SCROLLUP | DFCS_INACTIVE));
    // An inactive arrow is drawn without the normal text colour, so none of it may be found in the
    // same area.
    EXPECT_EQ(Count(text, RECT{2, 2, 14, 14}), 0);
}

}  // namespace

namespace {

// Without a desktop there is nothing to draw on, and every call says so instead of failing
// harder.
TEST(GdiWithoutDesktop, CallsFailCleanly) {
    EXPECT_EQ(CreateCompatibleDC(nullptr), nullptr);
    EXPECT_EQ(CreateSolidBrush(RGB(1, 2, 3)), nullptr);
    // Stock objects are the exception: they can be had without a desktop, which also gives the
    // next line a real pen to offer to an invalid context.
    EXPECT_NE(GetStockObject(ANSI_FIXED_FONT), nullptr);
    EXPECT_EQ(SelectObject(reinterpret_cast<HDC>(0x1230), GetStockObject(BLACK_PEN)), nullptr);
    EXPECT_FALSE(DeleteObject(reinterpret_cast<HGDIOBJ>(0x4560)));
    EXPECT_EQ(LoadIconA(nullptr, IDI_APPLICATION), nullptr);
}

}  // namespace
