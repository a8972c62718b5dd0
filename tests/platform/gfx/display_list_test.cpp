// A bitmap's display list against drawing at once: any sequence of fills and lines of text
// recorded on a gfx::Bitmap, copied out or played into its own pixels, gives the pixels of
// the same calls drawn straight onto a pixel buffer.
#include "platform/gfx/bitmap.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "platform/gfx/raster.h"
#include "tests/platform/gfx/changed_box.h"

namespace {

using gfx::Pixel;
using gfx::PixelBuffer;
using gfx::Point;
using gfx::Rect;
using gfxtest::ChangedBox;

constexpr int W = 70;
constexpr int H = 50;
constexpr Pixel PALETTE[] = {0x00FF0000, 0x000000FF, 0x00008000, 0x00FFFFFF};

const gfx::fonts::Face* Fixed() { return &gfx::fonts::FixedFace8x13(); }
const gfx::fonts::Face* Varied() { return &gfx::fonts::DialogFace(); }

// The first pixel where two buffers of one size differ, or "".
std::string Difference(const PixelBuffer& a, const PixelBuffer& b) {
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x)
            if (a.Row(y)[x] != b.Row(y)[x]) return "(" + std::to_string(x) + ", " + std::to_string(y) + ")";
    return {};
}

std::string Text(const Rect& r) {
    if (gfx::IsEmpty(r)) return "empty";
    return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," + std::to_string(r.bottom);
}

PixelBuffer Filled(int w, int h, Pixel color) {
    PixelBuffer b;
    b.Resize(w, h);
    std::fill(b.pixels.begin(), b.pixels.end(), color);
    return b;
}

// The same calls on a recording bitmap and on plain pixels.
struct Sides {
    gfx::GlyphCells cells;
    gfx::Bitmap recorded{W, H};
    PixelBuffer direct = Filled(W, H, 0);

    void Fill(const Rect& r, Pixel color) {
        recorded.Fill(r, color, cells);
        gfx::FillRect(direct, r, r, color);
    }
    void Text(const gfx::GlyphRun& run, const Rect& clip) {
        recorded.Text(run, clip, cells);
        gfx::DrawGlyphRun(direct, clip, run, cells);
    }
};

class DisplayListTest : public ::testing::Test {
protected:
    std::mt19937 random{20260101};

    int Coordinate(int size) { return static_cast<int>(random() % static_cast<unsigned>(size + 30)) - 15; }
    Rect AnyRect() {
        const int left = Coordinate(W);
        const int top = Coordinate(H);
        return Rect{left, top, left + static_cast<int>(random() % W), top + static_cast<int>(random() % H)};
    }
    Pixel AnyColor() { return PALETTE[random() % 4]; }
    gfx::GlyphRun AnyRun(std::string_view text) {
        const bool fixed = random() % 4 != 0;
        return gfx::GlyphRun{fixed ? Fixed() : Varied(), Point{Coordinate(W), Coordinate(H)}, text, AnyColor(),
                             random() % 2 == 0 ? std::optional<Pixel>(AnyColor()) : std::nullopt};
    }
};

TEST_F(DisplayListTest, AnySequenceCopiedOutOrPlayedOutGivesThePixelsDrawnAtOnce) {
    const std::string texts[] = {"A0 1f_", "00 11 22 33", "W0W0", "ab 1F 8y"};
    for (int round = 0; round < 300; ++round) {
        Sides sides;
        std::string calls;
        // What the copies go to: a plain picture, or what the last copy left there, as a
        // window's picture is repainted over with most of it unchanged.
        PixelBuffer screen = Filled(W, H, 0x00123456);
        for (int step = 0; step < 30; ++step) {
            switch (random() % 6) {
                case 0:
                case 1:
                    calls += "fill ";
                    sides.Fill(AnyRect(), AnyColor());
                    break;
                case 2: {
                    calls += "whole ";
                    sides.Fill(Rect{-5, -5, W + 5, H + 5}, AnyColor());
                    break;
                }
                case 3: {
                    calls += "text ";
                    sides.Text(AnyRun(texts[random() % 4]), AnyRect());
                    break;
                }
                case 4: {
                    // A line, then part of it again without a background, in its cells or not:
                    // as highlighted and selected digits are drawn over a row.
                    calls += "again ";
                    gfx::GlyphRun run = AnyRun("00 11 22 33");
                    run.face = Fixed();
                    run.paper = AnyColor();
                    sides.Text(run, Rect{-100, -100, 200, 200});
                    if (random() % 2 == 0) sides.Fill(Rect{run.origin.x + 8, run.origin.y + 1, run.origin.x + 30, run.origin.y + 13}, AnyColor());
                    const int from = static_cast<int>(random() % 6);
                    const int shift = random() % 3 == 0 ? static_cast<int>(random() % 5) - 2 : 0;
                    gfx::GlyphRun over{Fixed(), Point{run.origin.x + 8 * from + shift, run.origin.y},
                                       std::string_view(random() % 3 == 0 ? "00 1X 22 33" : "00 11 22 33").substr(static_cast<std::size_t>(from)),
                                       AnyColor(), std::nullopt};
                                    sides.Text(over, AnyRect());
                    break;
                }
                default: {
                    // A copy out plays the list into the copy and leaves the bitmap as it was.
                    calls += "copy ";
                    const Rect from = AnyRect();
                    const Point at{Coordinate(W), Coordinate(H)};
                    const Rect clip = AnyRect();
                    const bool over = random() % 2 == 0;
                    const PixelBuffer before = over ? screen : Filled(W, H, 0x00123456);
                    PixelBuffer played = before;
                    PixelBuffer blitted = before;
                    const Rect changed = sides.recorded.CopyTo(from, played, at, clip, sides.cells);
                    gfx::Blit(blitted, clip, at.x, at.y, from.Width(), from.Height(), sides.direct, from.left, from.top);
                    ASSERT_EQ(Difference(played, blitted), "") << "round " << round << ": " << calls;
                    // It reports a block that holds every pixel it changed and lies in the block
                    // it copied to; copied again, it changes none.
                    const Rect copied = gfx::Intersect(
                        gfx::Intersect(gfx::Offset(gfx::Intersect(from, Rect{0, 0, W, H}), at.x - from.left, at.y - from.top), clip),
                        Rect{0, 0, W, H});
                    ASSERT_TRUE(gfx::Contains(changed, ChangedBox(played, before)))
                        << "round " << round << ": " << calls << " reported " << Text(changed);
                    ASSERT_TRUE(gfx::Contains(copied, changed)) << "round " << round << ": " << calls << " reported " << Text(changed);
                    ASSERT_EQ(Text(sides.recorded.CopyTo(from, played, at, clip, sides.cells)), "empty")
                        << "round " << round << ": " << calls;
                    ASSERT_EQ(Difference(played, blitted), "") << "round " << round << ": " << calls;
                    screen = played;
                    break;
                }
            }
        }
        // Playing the list into the bitmap's own pixels; then recording goes on over them.
        ASSERT_EQ(Difference(sides.recorded.Pixels(sides.cells), sides.direct), "") << "round " << round << ": " << calls;
        sides.Text(AnyRun("A0 1f_"), AnyRect());
        sides.Fill(AnyRect(), AnyColor());
        PixelBuffer played = Filled(W, H, 0);
        sides.recorded.CopyTo(Rect{0, 0, W, H}, played, Point{0, 0}, Rect{0, 0, W, H}, sides.cells);
        ASSERT_EQ(Difference(played, sides.direct), "") << "round " << round << ", over its pixels: " << calls;
    }
}

// A new bitmap is black; copied without a single call, it gives black.
TEST_F(DisplayListTest, ANewBitmapIsBlack) {
    gfx::GlyphCells cells;
    gfx::Bitmap bitmap(8, 4);
    PixelBuffer out = Filled(8, 4, 0x00FFFFFF);
    bitmap.CopyTo(Rect{0, 0, 8, 4}, out, Point{0, 0}, Rect{0, 0, 8, 4}, cells);
    EXPECT_EQ(Difference(out, Filled(8, 4, 0)), "");
    EXPECT_EQ(Difference(bitmap.Pixels(cells), Filled(8, 4, 0)), "");
}

// Almost every line of an off-screen paint lies on a fill or on the same glyphs: recorded,
// each becomes lines with a background, so that the fast way draws them.
TEST_F(DisplayListTest, LinesWithoutABackgroundTakeTheFillOrTheGlyphsUnderThem) {
    gfx::DisplayList list(200, 40, Pixel{0x00D2D2D2});
    list.Fill(Rect{10, 5, 190, 35}, 0x00B4D2BE);
    const std::string digits = "00 11 22 33 44";
    list.Text(gfx::GlyphRun{Fixed(), Point{20, 5}, digits, 0x000000FF, std::nullopt}, Rect{0, 0, 200, 40});
    list.Fill(Rect{44, 6, 93, 18}, 0x00FF0000);  // a band below the line's top row
    list.Text(gfx::GlyphRun{Fixed(), Point{44, 5}, std::string_view(digits).substr(3, 5), 0x00FFFFFF, std::nullopt},
              Rect{44, 5, 92, 18});
    // The digits on the column, their row in two bands; the selected ones on the band and, in
    // the top row, on the digits under them.
    EXPECT_EQ(list.LinesWithoutBackground(), 0u);
    gfx::GlyphCells cells;
    PixelBuffer played = Filled(200, 40, 0);
    list.Play(played, Rect{0, 0, 200, 40}, played, Point{0, 0}, Rect{0, 0, 200, 40}, cells);
    PixelBuffer direct = Filled(200, 40, 0x00D2D2D2);
    gfx::FillRect(direct, Rect{10, 5, 190, 35}, Rect{10, 5, 190, 35}, 0x00B4D2BE);
    gfx::DrawGlyphRun(direct, Rect{0, 0, 200, 40}, gfx::GlyphRun{Fixed(), Point{20, 5}, digits, 0x000000FF, std::nullopt}, cells);
    gfx::FillRect(direct, Rect{44, 6, 93, 18}, Rect{44, 6, 93, 18}, 0x00FF0000);
    gfx::DrawGlyphRun(direct, Rect{44, 5, 92, 18},
                      gfx::GlyphRun{Fixed(), Point{44, 5}, std::string_view(digits).substr(3, 5), 0x00FFFFFF, std::nullopt}, cells);
    EXPECT_EQ(Difference(played, direct), "");
}

// A line without a background over a fill recorded long before, many fills ago, is still
// drawn on that fill, never on the bitmap's first colour.
TEST_F(DisplayListTest, ALineFarBehindItsFillIsStillDrawnOnIt) {
    Sides sides;
    sides.Fill(Rect{0, 0, W, H}, 0x00D2D2D2);
    sides.Fill(Rect{0, 0, 40, 16}, 0x00FF0000);
    for (int i = 0; i < 100; ++i) sides.Fill(Rect{45 + i % 20, i % 16, 46 + i % 20, 1 + i % 16}, PALETTE[i % 4]);
    sides.Text(gfx::GlyphRun{Fixed(), Point{2, 1}, "AB", 0x00FFFFFF, std::nullopt}, Rect{0, 0, W, H});
    EXPECT_EQ(Difference(sides.recorded.Pixels(sides.cells), sides.direct), "");
}

// A bitmap drawn on for ever without being copied plays its list out past a bound, and the
// pixels still come out right.
TEST_F(DisplayListTest, AListPastItsBoundIsPlayedOutAndStaysRight) {
    Sides sides;
    for (std::size_t i = 0; i < gfx::DisplayList::MAX_COMMANDS + 100; ++i)
        sides.Fill(Rect{static_cast<int>(i % W), static_cast<int>(i / W % H), static_cast<int>(i % W) + 2, static_cast<int>(i / W % H) + 3},
                   PALETTE[i % 4]);
    EXPECT_EQ(Difference(sides.recorded.Pixels(sides.cells), sides.direct), "");
}

}  // namespace
