// The software raster on bare pixel buffers: edge conventions, clipping, polygon rule.
#include "platform/gfx/raster.h"
#include "platform/gfx/glyphs.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using gfx::PixelBuffer;
using gfx::Rect;
using gfx::Point;

constexpr gfx::Pixel INK = 0x00FF0000;
// Wider than any buffer here, so with this clip only the buffer's own edges limit the drawing.
constexpr Rect ALL{-1000, -1000, 1000, 1000};

// Tests rely on Resize zeroing the pixels: 0 counts as unpainted, both in Picture and where a
// pixel is compared with 0u.
PixelBuffer Blank(int w, int h) {
    PixelBuffer b;
    b.Resize(w, h);
    return b;
}

// The buffer as rows of '#' (INK) and '.' (anything else), for readable expectations.
std::vector<std::string> Picture(const PixelBuffer& b) {
    std::vector<std::string> rows;
    for (int y = 0; y < b.height; ++y) {
        std::string row;
        for (int x = 0; x < b.width; ++x) row += b.Row(y)[x] == INK ? '#' : '.';
        rows.push_back(row);
    }
    return rows;
}

// Looks at the whole buffer, so an exact count together with a check of the expected positions
// also rules out stray pixels elsewhere.
int Count(const PixelBuffer& b, gfx::Pixel p) {
    int n = 0;
    for (auto v : b.pixels) n += v == p;
    return n;
}

TEST(Raster, FillRectExcludesRightAndBottom) {
    PixelBuffer b = Blank(8, 6);
    gfx::FillRect(b, ALL, Rect{2, 2, 5, 4}, INK);
    EXPECT_EQ(Count(b, INK), 6);
    EXPECT_EQ(Picture(b), (std::vector<std::string>{
                              "........",
                              "........",
                              "..###...",
                              "..###...",
                              "........",
                              "........",
                          }));
}

TEST(Raster, FillStaysInsideClipAndBuffer) {
    PixelBuffer b = Blank(6, 6);
    // The clip decides here: columns 1 to 3 and rows 1 to 2 remain of the much larger rectangle.
    gfx::FillRect(b, Rect{1, 1, 4, 3}, Rect{-10, -10, 100, 100}, INK);
    EXPECT_EQ(Count(b, INK), 3 * 2);
    // Only columns and rows 4 and 5 exist in the 6 x 6 buffer, so 2 x 2 pixels are added. They
    // don't touch the first block, which is why the counts add up to 10.
    gfx::FillRect(b, ALL, Rect{4, 4, 100, 100}, INK);  // runs off the buffer
    EXPECT_EQ(Count(b, INK), 6 + 4);
    gfx::FillRect(b, ALL, Rect{5, 5, 2, 2}, 0x123456);  // inverted: nothing
    EXPECT_EQ(Count(b, 0x123456), 0);
}

// `painted` lists every pixel the line may set, without repeats, since its size is compared with
// the number of INK pixels. All points, `to` included, must lie within 0..7, because the test
// indexes an 8 x 8 buffer with them directly.
struct LineCase {
    Point from, to;
    std::vector<Point> painted;
};

class RasterLine : public ::testing::TestWithParam<LineCase> {};

TEST_P(RasterLine, PaintsEverythingButTheLastPoint) {
    const LineCase& c = GetParam();
    PixelBuffer b = Blank(8, 8);
    gfx::Line(b, ALL, c.from, c.to, INK);
    EXPECT_EQ(Count(b, INK), static_cast<int>(c.painted.size()));
    for (const Point& p : c.painted) EXPECT_EQ(b.Row(p.y)[p.x], INK) << p.x << "," << p.y;
    EXPECT_NE(b.Row(c.to.y)[c.to.x], INK);
}

// The shallow line rounds y = x / 3 to the nearest row: x = 1 gives 0.33, row 0; x = 2 gives 0.67,
// row 1; x = 5 gives 1.67, row 2. The last case starts where it ends and so paints nothing.
INSTANTIATE_TEST_SUITE_P(
    Lines, RasterLine,
    ::testing::Values(LineCase{{1, 1}, {4, 1}, {{1, 1}, {2, 1}, {3, 1}}},
                      LineCase{{4, 1}, {1, 1}, {{4, 1}, {3, 1}, {2, 1}}},
                      LineCase{{2, 5}, {2, 2}, {{2, 5}, {2, 4}, {2, 3}}},
                      LineCase{{0, 0}, {3, 3}, {{0, 0}, {1, 1}, {2, 2}}},
                      LineCase{{0, 0}, {6, 2}, {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 1}, {5, 2}}},
                      LineCase{{3, 3}, {3, 3}, {}}));

TEST(Raster, PolylineLeavesItsLastPointUnpainted) {
    PixelBuffer b = Blank(6, 6);
    const Point pts[] = {{1, 1}, {4, 1}, {4, 4}};
    // Each segment leaves out its end, but the next one starts there, so the corner (4, 1) is
    // painted and only (4, 4) stays clear.
    gfx::Polyline(b, ALL, pts, INK);
    EXPECT_EQ(Picture(b), (std::vector<std::string>{
                              "......",
                              ".####.",
                              "....#.",
                              "....#.",
                              "......",
                              "......",
                          }));
}

TEST(Raster, PolygonFillsThenStrokesTheClosedBoundary) {
    PixelBuffer b = Blank(8, 7);
    const Point pts[] = {{1, 1}, {5, 1}, {5, 4}, {1, 4}};
    gfx::FillPolygon(b, ALL, pts, 0x0000FF00);
    // The fill alone covers the pixels whose centres are inside: right and bottom excluded.
    EXPECT_EQ(Count(b, 0x0000FF00), 4 * 3);
    EXPECT_EQ(b.Row(3)[4], 0x0000FF00u);
    EXPECT_EQ(b.Row(4)[4], 0u);
    gfx::StrokeClosed(b, ALL, pts, INK);
    // The boundary, closing edge included, covers the rectangle's outline inclusively.
    EXPECT_EQ(Picture(b), (std::vector<std::string>{
                              "........",
                              ".#####..",
                              ".#...#..",
                              ".#...#..",
                              ".#####..",
                              "........",
                              "........",
                          }));
    // The stroke overwrote the fill's top row and left column. Its right and bottom sides, x = 5
    // and y = 4, lie just outside the fill, so columns 2 to 4 of rows 2 and 3 keep the fill
    // colour.
    EXPECT_EQ(Count(b, 0x0000FF00), 3 * 2);
}

TEST(Raster, PolygonUsesTheAlternateRule) {
    // A frame drawn as one polygon that runs round twice: the inner square is covered an
    // even number of times and stays empty.
    PixelBuffer b = Blank(10, 10);
    // The edge from (0, 0) to (3, 3) is walked once out and once back by the closing edge, so its
    // two crossings cancel and it leaves no mark, even at (1, 1), which it passes through. Left of
    // (4, 4) lie the edges x = 0 and x = 3, an even number; left of (7, 7) only x = 0.
    const Point pts[] = {{0, 0}, {9, 0}, {9, 9}, {0, 9}, {0, 0}, {3, 3}, {3, 6}, {6, 6}, {6, 3}, {3, 3}};
    gfx::FillPolygon(b, ALL, pts, INK);
    EXPECT_EQ(b.Row(1)[1], INK);
    EXPECT_EQ(b.Row(4)[4], 0u);
    EXPECT_EQ(b.Row(7)[7], INK);
}

TEST(Raster, ShapesNeverLeaveTheClip) {
    PixelBuffer b = Blank(12, 12);
    const Rect clip{3, 3, 8, 8};
    // Big enough to cover the whole clip, while its edges all pass outside it.
    const Point tri[] = {{-50, -50}, {60, 0}, {0, 60}};
    gfx::FillPolygon(b, clip, tri, INK);
    gfx::StrokeClosed(b, clip, tri, INK);
    gfx::Line(b, clip, Point{-100, 5}, Point{100, 5}, INK);
    gfx::Line(b, clip, Point{-7, -9}, Point{40, 31}, INK);
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 12; ++x)
            if (x < 3 || x >= 8 || y < 3 || y >= 8) {
                EXPECT_NE(b.Row(y)[x], INK) << x << "," << y;
            }
    // The fill alone paints all 5 x 5 clip pixels; the strokes and lines after it can only repaint
    // them.
    EXPECT_EQ(Count(b, INK), 25);
}

TEST(Raster, LinesWithFarAwayEndsAreClipped) {
    PixelBuffer b = Blank(4, 4);
    // The ends are 4000000000 apart, more than a 32-bit int holds.
    gfx::Line(b, ALL, Point{2, -2000000000}, Point{2, 2000000000}, INK);
    EXPECT_EQ(Count(b, INK), 4);
    PixelBuffer d = Blank(4, 4);
    // Clipping must not shift the line: what remains has to stay exactly on x = y.
    gfx::Line(d, ALL, Point{-2000000000, -2000000000}, Point{2000000000, 2000000000}, INK);
    EXPECT_EQ(Picture(d), (std::vector<std::string>{"#...", ".#..", "..#.", "...#"}));
}

TEST(Raster, MaskBlitPaintsSetBitsOnly) {
    PixelBuffer b = Blank(6, 3);
    const std::uint8_t bits[] = {0b10100000, 0b01000000};
    // Three columns, two rows, one byte a row, with the highest bit leftmost: "#.#" over ".#.".
    // Drawn at (1, 1), it sets (1, 1), (3, 1) and (2, 2).
    const gfx::Mask mask{bits, 3, 2, 1};
    gfx::DrawMasks(b, ALL, Point{1, 1}, 2, {&mask, 1}, INK, std::nullopt);
    EXPECT_EQ(Picture(b), (std::vector<std::string>{"......", ".#.#..", "..#..."}));
    PixelBuffer c = Blank(6, 3);
    gfx::DrawMasks(c, Rect{0, 0, 3, 3}, Point{1, 1}, 2, {&mask, 1}, INK, std::nullopt);
    EXPECT_EQ(Count(c, INK), 2);  // (3, 1) lies outside the clip
}

TEST(Raster, BlitCopiesOnlyWhatTheSourceHas) {
    PixelBuffer src = Blank(3, 3);
    gfx::FillRect(src, ALL, Rect{0, 0, 3, 3}, INK);
    PixelBuffer dst = Blank(6, 6);
    gfx::FillRect(dst, ALL, Rect{0, 0, 6, 6}, 0x111111);
    // Starting at (1, 1), the 3 x 3 source has only columns and rows 1 and 2 left, which land on
    // (2, 2) to (3, 3). The rest of the 5 x 5 target keeps its colour.
    gfx::Blit(dst, ALL, 2, 2, 5, 5, src, 1, 1);  // only 2 x 2 source pixels exist there
    EXPECT_EQ(Count(dst, INK), 4);
    EXPECT_EQ(dst.Row(2)[2], INK);
    EXPECT_EQ(dst.Row(4)[4], 0x111111u);
}

TEST(Raster, OverlappingBlitWithinOneBufferKeepsTheSource) {
    PixelBuffer b = Blank(5, 1);
    for (int x = 0; x < 5; ++x) b.Row(0)[x] = static_cast<gfx::Pixel>(x + 1);
    // Moves the row one pixel right over itself. A plain left-to-right copy would read pixels it
    // had just written and give 1, 1, 1, 1, 1.
    gfx::Blit(b, ALL, 1, 0, 4, 1, b, 0, 0);
    EXPECT_EQ(std::vector<std::uint32_t>(b.pixels.begin(), b.pixels.end()),
              (std::vector<std::uint32_t>{1, 1, 2, 3, 4}));
    PixelBuffer v = Blank(1, 4);
    for (int y = 0; y < 4; ++y) v.Row(y)[0] = static_cast<gfx::Pixel>(y + 1);
    // The same one row down, where the order of the rows matters: copied from the top, the first
    // row would repeat all the way down.
    gfx::Blit(v, ALL, 0, 1, 1, 3, v, 0, 0);
    EXPECT_EQ(std::vector<std::uint32_t>(v.pixels.begin(), v.pixels.end()),
              (std::vector<std::uint32_t>{1, 1, 2, 3}));
}

}  // namespace

namespace {

// The fill of a polygon whose corners lie far apart (their differences do not fit an int)
// still covers exactly what lies between its edges inside the clip.
TEST(Raster, APolygonReachingFarOutsideIsFilledOnlyInsideTheClip) {
    PixelBuffer b = Blank(12, 10);
    const Rect clip{2, 2, 8, 6};
    // A band from far left to far right between y = 0 and y = 40, and the regression case of
    // a sliver whose edge runs from x = 582877226 to x = -1741081840.
    const Point band[] = {{-2000000000, 0}, {2000000000, 0}, {2000000000, 40}, {-2000000000, 40}};
    gfx::FillPolygon(b, clip, band, INK);
    // The band spans the clip completely, so all its 6 columns and 4 rows are filled.
    EXPECT_EQ(Count(b, INK), 6 * 4);
    EXPECT_EQ(b.Row(2)[2], INK);
    EXPECT_EQ(b.Row(5)[7], INK);
    PixelBuffer c = Blank(32, 32);
    // The first edge spans 2323959066 in x, beyond the int maximum of 2147483647.
    const Point sliver[] = {{582877226, -5}, {-1741081840, 40}, {16, 40}};
    gfx::FillPolygon(c, Rect{8, 8, 24, 24}, sliver, INK);
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            if (x < 8 || x >= 24 || y < 8 || y >= 24) {
                ASSERT_NE(c.Row(y)[x], INK) << x << "," << y;
            }
        }
    }
}

}  // namespace
