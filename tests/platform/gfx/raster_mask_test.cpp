// Mask blits wider than one byte: runs of set bits crossing byte edges, clipped mid-byte;
// lines of masks side by side, with and without an opaque background.
#include "platform/gfx/glyphs.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

using gfx::PixelBuffer;
using gfx::Rect;
using gfx::Point;

constexpr gfx::Pixel INK = 0x00FF0000;
constexpr gfx::Pixel PAPER = 0x00123456;

// A 12-wide, two-row mask (stride 2, with junk in the unused low bits of the second byte):
// row 0 "##.####.####", a run across the byte edge; row 1 "#.#.#.#.#.#.".
constexpr std::uint8_t BITS[] = {0b11011110, 0b11110101, 0b10101010, 0b10101111};
const std::vector<std::string> MASK{"##.####.####", "#.#.#.#.#.#."};

std::vector<std::string> Picture(const PixelBuffer& b) {
    std::vector<std::string> rows;
    for (int y = 0; y < b.height; ++y) {
        std::string row;
        for (int x = 0; x < b.width; ++x) {
            const gfx::Pixel p = b.Row(y)[x];
            row += p == INK ? '#' : p == PAPER ? '.' : '?';
        }
        rows.push_back(row);
    }
    return rows;
}

// Whether pixel (x, y) is inside `clip` and inside a buffer `width` pixels wide.
bool Painted(const Rect& clip, int x, int y, int width) {
    return x >= clip.left && x < clip.right && y >= clip.top && y < clip.bottom && x >= 0 && x < width;
}

struct MaskCase {
    int x;
    Rect clip;
};

TEST(RasterMask, WideMaskMatchesItsBitsInsideAnyClip) {
    const MaskCase cases[] = {
        {0, Rect{-100, -100, 100, 100}},  // whole mask
        {2, Rect{3, 0, 11, 2}},           // clipped inside both bytes
        {-5, Rect{-100, -100, 100, 100}}, // left part outside the buffer
        {-1, Rect{0, 1, 9, 2}},           // one row, cut at the byte edge
        {6, Rect{0, 0, 16, 2}},           // right part outside the buffer
        {1, Rect{4, 0, 5, 2}},            // one column
    };
    for (const MaskCase& c : cases) {
        PixelBuffer b;
        b.Resize(16, 3);
        std::fill(b.pixels.begin(), b.pixels.end(), PAPER);
        const gfx::Mask mask{BITS, 12, 2, 2};
        gfx::DrawMasks(b, c.clip, Point{c.x, 0}, 2, {&mask, 1}, INK, std::nullopt);
        std::vector<std::string> expected(3, std::string(16, '.'));
        for (int my = 0; my < 2; ++my) {
            for (int mx = 0; mx < 12; ++mx) {
                const int px = c.x + mx;
                if (Painted(c.clip, px, my, 16) && MASK[my][mx] == '#') expected[my][px] = '#';
            }
        }
        EXPECT_EQ(Picture(b), expected) << "x " << c.x << ", clip " << c.clip.left << ".."
                                        << c.clip.right;
    }
}

// A line of two masks: the wide one, then a 3-wide one of a single row ("#.#") in cells two
// rows high, so its second row is clear. With paper, every cell pixel inside the clip is
// painted; without, only the set bits are, and the rest keeps what was there ('?').
TEST(RasterMask, LineOfMasksPaintsItsCellsInsideAnyClip) {
    constexpr std::uint8_t SHORT_BITS[] = {0b10100000};
    const gfx::Mask masks[] = {gfx::Mask{BITS, 12, 2, 2}, gfx::Mask{SHORT_BITS, 3, 1, 1}};
    const std::vector<std::string> line{"##.####.####" "#.#", "#.#.#.#.#.#." "..."};
    const MaskCase cases[] = {
        {0, Rect{-100, -100, 100, 100}},  // both masks whole
        {-13, Rect{-100, -100, 100, 100}},// the first mask and a column of the second outside
        {3, Rect{14, 0, 16, 2}},          // only the second mask, its first columns cut
        {2, Rect{5, 1, 20, 2}},           // the second row, from inside the first mask
        {6, Rect{0, 0, 20, 3}},           // the second mask partly past the buffer's edge
    };
    for (const bool opaque : {false, true}) {
        for (const MaskCase& c : cases) {
            PixelBuffer b;
            b.Resize(20, 3);
            gfx::DrawMasks(b, c.clip, Point{c.x, 0}, 2, masks, INK, opaque ? std::optional<gfx::Pixel>(PAPER) : std::nullopt);
            std::vector<std::string> expected(3, std::string(20, '?'));
            for (int my = 0; my < 2; ++my) {
                for (int mx = 0; mx < 15; ++mx) {
                    const int px = c.x + mx;
                    if (Painted(c.clip, px, my, 20) && (opaque || line[my][mx] == '#')) expected[my][px] = line[my][mx];
                }
            }
            EXPECT_EQ(Picture(b), expected) << (opaque ? "opaque" : "transparent") << ", x " << c.x
                                            << ", clip " << c.clip.left << ".." << c.clip.right;
        }
    }
}

// Lines as text makes them: mostly 8-column glyphs of one byte a row, some shorter than the
// cell or without bits, mixed with narrower and wider ones, short and long, clipped or not.
// Every pixel is checked against the masks' bits.
TEST(RasterMask, LongLinesMatchTheirBitsWhateverTheirLength) {
    constexpr int CELL_HEIGHT = 13;
    struct LineCase {
        int cells;
        int x;
        Rect clip;
    };
    const LineCase cases[] = {
        {6, 0, Rect{-100, -100, 5000, 100}},    // a short line
        {40, 3, Rect{-100, -100, 5000, 100}},   // a line of hex digits
        {40, -20, Rect{11, 2, 301, 9}},         // clipped mid-cell and mid-mask on all sides
        {300, 0, Rect{-100, -100, 5000, 100}},  // a line as wide as a large window
        {300, 5, Rect{1000, 0, 2201, 1}},       // one row of it
    };
    std::mt19937 random(7);
    for (const LineCase& c : cases) {
        std::vector<std::vector<std::uint8_t>> bits(static_cast<std::size_t>(c.cells));
        std::vector<gfx::Mask> masks;
        for (int i = 0; i < c.cells; ++i) {
            const int width = i % 17 == 5 ? 5 : i % 23 == 7 ? 12 : 8;
            const int height = i % 11 == 3 ? 9 : CELL_HEIGHT;
            const int stride = (width + 7) / 8;
            std::vector<std::uint8_t>& b = bits[static_cast<std::size_t>(i)];
            for (int k = 0; k < height * stride; ++k) b.push_back(static_cast<std::uint8_t>(random()));
            masks.push_back(gfx::Mask{i % 13 == 4 ? nullptr : b.data(), width, height, stride});
        }
        int width = c.x;
        for (const gfx::Mask& m : masks) width += m.width;
        for (const bool opaque : {false, true}) {
            PixelBuffer b;
            b.Resize(width + 4, CELL_HEIGHT + 1);
            gfx::DrawMasks(b, c.clip, Point{c.x, 0}, CELL_HEIGHT, masks, INK,
                           opaque ? std::optional<gfx::Pixel>(PAPER) : std::nullopt);
            std::vector<std::string> expected(static_cast<std::size_t>(b.height), std::string(static_cast<std::size_t>(b.width), '?'));
            int left = c.x;
            for (const gfx::Mask& m : masks) {
                for (int my = 0; my < CELL_HEIGHT; ++my) {
                    for (int mx = 0; mx < m.width; ++mx) {
                        const int px = left + mx;
                        const bool set = m.bits != nullptr && my < m.height &&
                                         ((m.bits[my * m.stride + mx / 8] << (mx % 8)) & 0x80) != 0;
                        if (Painted(c.clip, px, my, b.width) && (opaque || set)) expected[static_cast<std::size_t>(my)][static_cast<std::size_t>(px)] = set ? '#' : '.';
                    }
                }
                left += m.width;
            }
            EXPECT_EQ(Picture(b), expected) << (opaque ? "opaque" : "transparent") << ", " << c.cells
                                            << " cells from x " << c.x << ", clip " << c.clip.left << ".." << c.clip.right;
        }
    }
}

}  // namespace
