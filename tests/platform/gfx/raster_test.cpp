// The software raster on bare pixel buffers: edge conventions, clipping, polygon rule.
#include "platform/gfx/raster.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using win::internal::PixelBuffer;
namespace raster = win::raster;

constexpr raster::Pixel INK = 0x00FF0000;
constexpr RECT ALL{-1000, -1000, 1000, 1000};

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

int Count(const PixelBuffer& b, raster::Pixel p) {
    int n = 0;
    for (auto v : b.pixels) n += v == p;
    return n;
}

TEST(Raster, ColourLayoutsConvert) {
    EXPECT_EQ(raster::ToPixel(RGB(0x12, 0x34, 0x56)), 0x00123456u);
    EXPECT_EQ(raster::ToColorRef(0x00123456u), RGB(0x12, 0x34, 0x56));
}

TEST(Raster, FillRectExcludesRightAndBottom) {
    PixelBuffer b = Blank(8, 6);
    raster::FillRect(b, ALL, RECT{2, 2, 5, 4}, INK);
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
    raster::FillRect(b, RECT{1, 1, 4, 3}, RECT{-10, -10, 100, 100}, INK);
    EXPECT_EQ(Count(b, INK), 3 * 2);
    raster::FillRect(b, ALL, RECT{4, 4, 100, 100}, INK);  // runs off the buffer
    EXPECT_EQ(Count(b, INK), 6 + 4);
    raster::FillRect(b, ALL, RECT{5, 5, 2, 2}, 0x123456);  // inverted: nothing
    EXPECT_EQ(Count(b, 0x123456), 0);
}

struct LineCase {
    POINT from, to;
    std::vector<POINT> painted;
};

class RasterLine : public ::testing::TestWithParam<LineCase> {};

TEST_P(RasterLine, PaintsEverythingButTheLastPoint) {
    const LineCase& c = GetParam();
    PixelBuffer b = Blank(8, 8);
    raster::Line(b, ALL, c.from, c.to, INK);
    EXPECT_EQ(Count(b, INK), static_cast<int>(c.painted.size()));
    for (const POINT& p : c.painted) EXPECT_EQ(b.Row(p.y)[p.x], INK) << p.x << "," << p.y;
    EXPECT_NE(b.Row(c.to.y)[c.to.x], INK);
}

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
    const POINT pts[] = {{1, 1}, {4, 1}, {4, 4}};
    raster::Polyline(b, ALL, pts, INK);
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
    const POINT pts[] = {{1, 1}, {5, 1}, {5, 4}, {1, 4}};
    raster::FillPolygon(b, ALL, pts, 0x0000FF00);
    // The fill alone covers the pixels whose centres are inside: right and bottom excluded.
    EXPECT_EQ(Count(b, 0x0000FF00), 4 * 3);
    EXPECT_EQ(b.Row(3)[4], 0x0000FF00u);
    EXPECT_EQ(b.Row(4)[4], 0u);
    raster::StrokeClosed(b, ALL, pts, INK);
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
    EXPECT_EQ(Count(b, 0x0000FF00), 3 * 2);
}

TEST(Raster, PolygonUsesTheAlternateRule) {
    // A frame drawn as one polygon that runs round twice: the inner square is covered an
    // even number of times and stays empty.
    PixelBuffer b = Blank(10, 10);
    const POINT pts[] = {{0, 0}, {9, 0}, {9, 9}, {0, 9}, {0, 0}, {3, 3}, {3, 6}, {6, 6}, {6, 3}, {3, 3}};
    raster::FillPolygon(b, ALL, pts, INK);
    EXPECT_EQ(b.Row(1)[1], INK);
    EXPECT_EQ(b.Row(4)[4], 0u);
    EXPECT_EQ(b.Row(7)[7], INK);
}

TEST(Raster, ShapesNeverLeaveTheClip) {
    PixelBuffer b = Blank(12, 12);
    const RECT clip{3, 3, 8, 8};
    const POINT tri[] = {{-50, -50}, {60, 0}, {0, 60}};
    raster::FillPolygon(b, clip, tri, INK);
    raster::StrokeClosed(b, clip, tri, INK);
    raster::Line(b, clip, POINT{-100, 5}, POINT{100, 5}, INK);
    raster::Line(b, clip, POINT{-7, -9}, POINT{40, 31}, INK);
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 12; ++x)
            if (x < 3 || x >= 8 || y < 3 || y >= 8) {
                EXPECT_NE(b.Row(y)[x], INK) << x << "," << y;
            }
    EXPECT_EQ(Count(b, INK), 25);
}

TEST(Raster, LinesWithFarAwayEndsAreClipped) {
    PixelBuffer b = Blank(4, 4);
    raster::Line(b, ALL, POINT{2, -2000000000}, POINT{2, 2000000000}, INK);
    EXPECT_EQ(Count(b, INK), 4);
    PixelBuffer d = Blank(4, 4);
    raster::Line(d, ALL, POINT{-2000000000, -2000000000}, POINT{2000000000, 2000000000}, INK);
    EXPECT_EQ(Picture(d), (std::vector<std::string>{"#...", ".#..", "..#.", "...#"}));
}

TEST(Raster, MaskBlitPaintsSetBitsOnly) {
    PixelBuffer b = Blank(6, 3);
    const std::uint8_t bits[] = {0b10100000, 0b01000000};
    raster::BlitMask(b, ALL, 1, 1, raster::BitMask{bits, 3, 2, 1}, INK);
    EXPECT_EQ(Picture(b), (std::vector<std::string>{"......", ".#.#..", "..#..."}));
    PixelBuffer c = Blank(6, 3);
    raster::BlitMask(c, RECT{0, 0, 3, 3}, 1, 1, raster::BitMask{bits, 3, 2, 1}, INK);
    EXPECT_EQ(Count(c, INK), 2);  // (3, 1) lies outside the clip
}

TEST(Raster, BlitCopiesOnlyWhatTheSourceHas) {
    PixelBuffer src = Blank(3, 3);
    raster::FillRect(src, ALL, RECT{0, 0, 3, 3}, INK);
    PixelBuffer dst = Blank(6, 6);
    raster::FillRect(dst, ALL, RECT{0, 0, 6, 6}, 0x111111);
    raster::Blit(dst, ALL, 2, 2, 5, 5, src, 1, 1);  // only 2 x 2 source pixels exist there
    EXPECT_EQ(Count(dst, INK), 4);
    EXPECT_EQ(dst.Row(2)[2], INK);
    EXPECT_EQ(dst.Row(4)[4], 0x111111u);
}

TEST(Raster, OverlappingBlitWithinOneBufferKeepsTheSource) {
    PixelBuffer b = Blank(5, 1);
    for (int x = 0; x < 5; ++x) b.Row(0)[x] = static_cast<raster::Pixel>(x + 1);
    raster::Blit(b, ALL, 1, 0, 4, 1, b, 0, 0);
    EXPECT_EQ(std::vector<std::uint32_t>(b.pixels.begin(), b.pixels.end()),
              (std::vector<std::uint32_t>{1, 1, 2, 3, 4}));
    PixelBuffer v = Blank(1, 4);
    for (int y = 0; y < 4; ++y) v.Row(y)[0] = static_cast<raster::Pixel>(y + 1);
    raster::Blit(v, ALL, 0, 1, 1, 3, v, 0, 0);
    EXPECT_EQ(std::vector<std::uint32_t>(v.pixels.begin(), v.pixels.end()),
              (std::vector<std::uint32_t>{1, 1, 2, 3}));
}

}  // namespace

namespace {

// The fill of a polygon whose corners lie far apart (their differences do not fit an int)
// still covers exactly what lies between its edges inside the clip.
TEST(Raster, APolygonReachingFarOutsideIsFilledOnlyInsideTheClip) {
    PixelBuffer b = Blank(12, 10);
    const RECT clip{2, 2, 8, 6};
    // A band from far left to far right between y = 0 and y = 40, and the regression case of
    // a sliver whose edge runs from x = 582877226 to x = -1741081840.
    const POINT band[] = {{-2000000000, 0}, {2000000000, 0}, {2000000000, 40}, {-2000000000, 40}};
    raster::FillPolygon(b, clip, band, INK);
    EXPECT_EQ(Count(b, INK), 6 * 4);
    EXPECT_EQ(b.Row(2)[2], INK);
    EXPECT_EQ(b.Row(5)[7], INK);
    PixelBuffer c = Blank(32, 32);
    const POINT sliver[] = {{582877226, -5}, {-1741081840, 40}, {16, 40}};
    raster::FillPolygon(c, RECT{8, 8, 24, 24}, sliver, INK);
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            if (x < 8 || x >= 24 || y < 8 || y >= 24) {
                ASSERT_NE(c.Row(y)[x], INK) << x << "," << y;
            }
        }
    }
}

}  // namespace
