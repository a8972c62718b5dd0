// The two ways a glyph run is drawn give the same pixels: pre-coloured cells (a fixed face on
// a background) and the glyph masks, for every fixed face, any characters, any clip.
#include "platform/gfx/glyphs.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <utility>
#include <vector>

#include "tests/platform/gfx/changed_box.h"

namespace {

using gfx::Pixel;
using gfx::PixelBuffer;
using gfx::Point;
using gfx::Rect;
using gfxtest::ChangedBox;

constexpr Pixel UNTOUCHED = 0x00ABCDEF;

PixelBuffer Canvas(int w, int h) {
    PixelBuffer b;
    b.Resize(w, h);
    std::fill(b.pixels.begin(), b.pixels.end(), UNTOUCHED);
    return b;
}

// The run drawn mask by mask, the general way.
PixelBuffer ThroughMasks(int w, int h, const Rect& clip, const gfx::GlyphRun& run) {
    std::vector<gfx::Mask> masks;
    for (const char c : run.codes) masks.push_back(gfx::GlyphMask(*run.face, static_cast<std::uint8_t>(c)));
    PixelBuffer b = Canvas(w, h);
    gfx::DrawMasks(b, clip, run.origin, run.face->height, masks, run.ink, run.paper);
    return b;
}

// A run's origin and clip anywhere in or partly out of a picture of w x h.
std::pair<Point, Rect> RandomPlace(std::mt19937& random, int w, int h) {
    const Point origin{static_cast<int>(random() % (w + 20)) - 20, static_cast<int>(random() % (h + 10)) - 10};
    const int left = static_cast<int>(random() % w) - 5;
    const int top = static_cast<int>(random() % h) - 5;
    return {origin, Rect{left, top, left + static_cast<int>(random() % w), top + static_cast<int>(random() % h)}};
}

// The faces drawn from pre-coloured cells, and how a failure names one.
std::vector<const gfx::fonts::Face*> FixedFaces() {
    std::vector<const gfx::fonts::Face*> fixed;
    for (const gfx::fonts::Face* face : gfx::fonts::AllFaces())
        if (face->pitch == gfx::fonts::Pitch::Fixed) fixed.push_back(face);
    return fixed;
}

std::string NameOf(const gfx::fonts::Face& face) {
    return std::string(face.family) + " " + std::to_string(face.aveCharWidth) + "x" + std::to_string(face.height);
}

bool Same(const PixelBuffer& a, const PixelBuffer& b) { return a.pixels == b.pixels; }

TEST(Glyphs, CellsAndMasksDrawTheSamePixelsForEveryFixedFace) {
    std::mt19937 random(99);
    constexpr int W = 120;
    constexpr int H = 40;
    for (const gfx::fonts::Face* face : FixedFaces()) {
        SCOPED_TRACE(NameOf(*face));
        gfx::GlyphCells cells;
        ASSERT_NE(cells.Find(*face, 1, 2), nullptr);
        for (int round = 0; round < 60; ++round) {
            std::string text;
            for (int i = 0; i < 1 + static_cast<int>(random() % 20); ++i) text.push_back(static_cast<char>(random() % 256));
            const auto [origin, clip] = RandomPlace(random, W, H);
            const gfx::GlyphRun run{face, origin, text, 0x00FF0000, Pixel{0x00112233}};
            PixelBuffer fromCells = Canvas(W, H);
            gfx::DrawGlyphRun(fromCells, clip, run, cells);
            ASSERT_TRUE(Same(fromCells, ThroughMasks(W, H, clip, run))) << "round " << round;
        }
    }
}

// A run drawn over a picture writing only what differs gives the pixels of drawing it at once,
// and reports a block, inside its clip, that holds every pixel it changed: over a line of
// other characters in the same cells (some the same), shifted, in other colours, or over
// itself (nothing changes).
TEST(Glyphs, ARunDrawnWhereItChangesGivesThePixelsOfDrawingIt) {
    std::mt19937 random(7);
    constexpr int W = 130;
    constexpr int H = 40;
    for (const gfx::fonts::Face* face : FixedFaces()) {
        SCOPED_TRACE(NameOf(*face));
        gfx::GlyphCells cells;
        for (int round = 0; round < 80; ++round) {
            std::string under;
            for (int i = 0; i < 1 + static_cast<int>(random() % 20); ++i) under.push_back("0123ABab  "[random() % 10]);
            std::string over = under;
            for (char& c : over)
                if (random() % 3 == 0) c = "0123ABab  "[random() % 10];
            const auto [origin, clip] = RandomPlace(random, W, H);
            const int shift = random() % 4 == 0 ? static_cast<int>(random() % 5) - 2 : 0;
            const Pixel paper = random() % 4 == 0 ? 0x00445566 : 0x00112233;
            PixelBuffer before = Canvas(W, H);
            gfx::DrawGlyphRun(before, Rect{0, 0, W, H}, gfx::GlyphRun{face, origin, under, 0x00FF0000, Pixel{0x00112233}}, cells);
            const gfx::GlyphRun run{face, Point{origin.x + shift, origin.y}, random() % 5 == 0 ? under : over, 0x00FF0000, paper};
            PixelBuffer drawn = before;
            gfx::DrawGlyphRun(drawn, clip, run, cells);
            PixelBuffer written = before;
            const std::optional<Rect> changed = gfx::DrawGlyphRunChanged(written, clip, run, cells);
            ASSERT_TRUE(changed.has_value()) << "round " << round;
            ASSERT_TRUE(Same(written, drawn)) << "round " << round;
            ASSERT_TRUE(gfx::Contains(*changed, ChangedBox(written, before))) << "round " << round;
            ASSERT_TRUE(gfx::Contains(gfx::Intersect(clip, Rect{0, 0, W, H}), *changed)) << "round " << round;
            ASSERT_TRUE(gfx::IsEmpty(*gfx::DrawGlyphRunChanged(written, clip, run, cells))) << "round " << round;
        }
    }
    // A run not drawn from cells is left to the caller, nothing written.
    gfx::GlyphCells cells;
    PixelBuffer untouched = Canvas(40, 20);
    EXPECT_FALSE(gfx::DrawGlyphRunChanged(untouched, Rect{0, 0, 40, 20},
                                          gfx::GlyphRun{&gfx::fonts::DialogFace(), Point{0, 0}, "Ab", 0, Pixel{0x00FFFFFF}},
                                          cells)
                     .has_value());
    EXPECT_FALSE(gfx::DrawGlyphRunChanged(untouched, Rect{0, 0, 40, 20},
                                          gfx::GlyphRun{&gfx::fonts::FixedFace8x13(), Point{0, 0}, "Ab", 0, std::nullopt},
                                          cells)
                     .has_value());
    EXPECT_TRUE(Same(untouched, Canvas(40, 20)));
}

// Cells are kept for a bounded number of colour pairs; a pair that went out of the cache is
// made again, right.
TEST(Glyphs, CellsOfManyColourPairsStayRight) {
    const gfx::fonts::Face& face = gfx::fonts::FixedFace8x13();
    gfx::GlyphCells cells;
    const Rect all{0, 0, 64, 13};
    for (Pixel pair = 0; pair < 3 * gfx::GlyphCells::MAX_PAIRS; ++pair) {
        const Pixel ink = pair * 0x010101;
        const gfx::GlyphRun run{&face, Point{0, 0}, "0Fx&", ink, Pixel{0x00FFFFFF - ink}};
        PixelBuffer fromCells = Canvas(64, 13);
        gfx::DrawGlyphRun(fromCells, all, run, cells);
        // The first pair again, long gone from the cache.
        const gfx::GlyphRun first{&face, Point{32, 0}, "0Fx&", 0, Pixel{0x00FFFFFF}};
        gfx::DrawGlyphRun(fromCells, all, first, cells);
        PixelBuffer expected = ThroughMasks(64, 13, all, run);
        PixelBuffer second = ThroughMasks(64, 13, all, first);
        for (int y = 0; y < 13; ++y) std::copy_n(second.Row(y) + 32, 32, expected.Row(y) + 32);
        ASSERT_TRUE(Same(fromCells, expected)) << "pair " << pair;
    }
}

TEST(Glyphs, AProportionalFaceHasNoCells) {
    gfx::GlyphCells cells;
    EXPECT_EQ(cells.Find(gfx::fonts::DialogFace(), 0, 0x00FFFFFF), nullptr);
}

}  // namespace
