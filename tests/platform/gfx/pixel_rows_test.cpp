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

// A row written where it changes: from its first differing pixel on, wherever that lies in or
// out of the steps the row is compared in, with nothing written before it or past the row.
TEST(PixelRows, ARowIsWrittenFromItsFirstDifferenceOn) {
    for (const std::size_t width : {1u, 15u, 16u, 17u, 31u, 33u, 100u}) {
        for (std::size_t at = 0; at <= width; ++at) {
            std::vector<std::uint32_t> want(width, 0x00223344);
            for (std::size_t x = at; x < width; x += 3) want[x] = 0x00FF00FF;
            // The destination holds what was there: the pixels wanted before `at`, others after.
            std::vector<std::uint32_t> copied(width + 1, GUARD);
            for (std::size_t x = 0; x < width; ++x) copied[x] = x < at ? want[x] : 0x00010101;
            std::vector<std::uint32_t> filled = copied;
            const std::size_t first = gfx::CopyChangedRow(copied.data(), want.data(), width);
            ASSERT_EQ(first, at) << "width " << width;
            ASSERT_TRUE(std::equal(want.begin(), want.end(), copied.begin())) << "width " << width << ", at " << at;
            ASSERT_EQ(copied[width], GUARD);
            std::fill(filled.begin(), filled.begin() + static_cast<std::ptrdiff_t>(at), 0x00223344u);
            ASSERT_EQ(gfx::FillChangedRow(filled.data(), width, 0x00223344), at) << "width " << width;
            for (std::size_t x = 0; x < width; ++x) ASSERT_EQ(filled[x], 0x00223344u) << "width " << width << ", at " << at;
            ASSERT_EQ(filled[width], GUARD);
        }
    }
}

}  // namespace
