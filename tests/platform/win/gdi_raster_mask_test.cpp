// Mask blits wider than one byte: runs of set bits crossing byte edges, clipped mid-byte.
#include "platform/win/gdi/raster.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using win::internal::PixelBuffer;
namespace raster = win::raster;

constexpr raster::Pixel INK = 0x00FF0000;
constexpr raster::Pixel PAPER = 0x00123456;

// A 12-wide, two-row mask (stride 2, with junk in the unused low bits of the second byte):
// row 0 "##.####.####", a run across the byte edge; row 1 "#.#.#.#.#.#.".
constexpr std::uint8_t BITS[] = {0b11011110, 0b11110101, 0b10101010, 0b10101111};
const std::vector<std::string> MASK{"##.####.####", "#.#.#.#.#.#."};

std::vector<std::string> Picture(const PixelBuffer& b) {
    std::vector<std::string> rows;
    for (int y = 0; y < b.height; ++y) {
        std::string row;
        for (int x = 0; x < b.width; ++x) {
            const raster::Pixel p = b.Row(y)[x];
            row += p == INK ? '#' : p == PAPER ? '.' : '?';
        }
        rows.push_back(row);
    }
    return rows;
}

struct MaskCase {
    int x;
    RECT clip;
};

TEST(RasterMask, WideMaskMatchesItsBitsInsideAnyClip) {
    const MaskCase cases[] = {
        {0, RECT{-100, -100, 100, 100}},  // whole mask
        {2, RECT{3, 0, 11, 2}},           // clipped inside both bytes
        {-5, RECT{-100, -100, 100, 100}}, // left part outside the buffer
        {-1, RECT{0, 1, 9, 2}},           // one row, cut at the byte edge
        {6, RECT{0, 0, 16, 2}},           // right part outside the buffer
        {1, RECT{4, 0, 5, 2}},            // one column
    };
    for (const MaskCase& c : cases) {
        PixelBuffer b;
        b.Resize(16, 3);
        std::fill(b.pixels.begin(), b.pixels.end(), PAPER);
        raster::BlitMask(b, c.clip, c.x, 0, raster::BitMask{BITS, 12, 2, 2}, INK);
        std::vector<std::string> expected(3, std::string(16, '.'));
        for (int my = 0; my < 2; ++my) {
            for (int mx = 0; mx < 12; ++mx) {
                const int px = c.x + mx;
                const bool inClip = px >= c.clip.left && px < c.clip.right && my >= c.clip.top &&
                                    my < c.clip.bottom && px >= 0 && px < 16;
                if (inClip && MASK[my][mx] == '#') expected[my][px] = '#';
            }
        }
        EXPECT_EQ(Picture(b), expected) << "x " << c.x << ", clip " << c.clip.left << ".."
                                        << c.clip.right;
    }
}

}  // namespace
