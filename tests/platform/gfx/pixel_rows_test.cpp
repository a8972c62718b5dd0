// Picture-sized fills and copies: streamed or plain, they
// write every pixel of their rows and nothing between the rows.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/gfx/pixel_rows.h"

namespace {

struct Block {
    std::size_t width;
    std::size_t stride;
    std::size_t height;
};

// Small and streamed; one long row, many short rows, two rows; widths that leave rows
// unaligned.
const Block BLOCKS[] = {
    {100, 103, 10},
    {1023, 1030, 300},
    {1027, 1100, 1100},
    {1300001, 1300003, 1},
    {3, 4, 400000},
    {700001, 700001, 2},
};

constexpr std::uint32_t GUARD = 0xDEADBEEF;

class PixelRowsTest : public ::testing::TestWithParam<Block> {};

INSTANTIATE_TEST_SUITE_P(Blocks, PixelRowsTest, ::testing::ValuesIn(BLOCKS));

TEST_P(PixelRowsTest, FillWritesEveryPixelOfItsRowsOnly) {
    const Block b = GetParam();
    std::vector<std::uint32_t> pixels(b.stride * b.height + 1, GUARD);
    gfx::FillPixelRows(pixels.data() + 1, b.stride, b.width, b.height, 0x00123456);
    ASSERT_EQ(pixels[0], GUARD);
    for (std::size_t y = 0; y < b.height; ++y) {
        const std::uint32_t* row = pixels.data() + 1 + y * b.stride;
        for (std::size_t x = 0; x < b.stride; ++x) {
            if (row[x] != (x < b.width ? 0x00123456u : GUARD)) FAIL() << "row " << y << ", column " << x;
        }
    }
}

TEST_P(PixelRowsTest, CopyWritesEveryPixelOfItsRowsOnly) {
    const Block b = GetParam();
    const std::size_t srcStride = b.width + 5;
    std::vector<std::uint32_t> source(srcStride * b.height);
    for (std::size_t i = 0; i < source.size(); ++i) source[i] = static_cast<std::uint32_t>(i * 2654435761u);
    std::vector<std::uint32_t> pixels(b.stride * b.height + 1, GUARD);
    gfx::CopyPixelRows(pixels.data() + 1, b.stride, source.data(), srcStride, b.width, b.height);
    ASSERT_EQ(pixels[0], GUARD);
    for (std::size_t y = 0; y < b.height; ++y) {
        const std::uint32_t* row = pixels.data() + 1 + y * b.stride;
        for (std::size_t x = 0; x < b.stride; ++x) {
            const std::uint32_t expected = x < b.width ? source[y * srcStride + x] : GUARD;
            if (row[x] != expected) FAIL() << "row " << y << ", column " << x;
        }
    }
}

}  // namespace
