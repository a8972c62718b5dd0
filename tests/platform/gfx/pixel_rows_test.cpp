// Picture-sized fills and copies: streamed, split into bands among threads, or plain, they
// write every pixel of their rows and nothing between the rows.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <vector>

#include "platform/gfx/pixel_rows.h"

namespace {

struct Block {
    std::size_t width;
    std::size_t stride;
    std::size_t height;
};

// Small, streamed, shared among threads; one long row, many short rows, fewer rows than
// threads; widths that leave rows unaligned.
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
    host::FillPixelRows(pixels.data() + 1, b.stride, b.width, b.height, 0x00123456);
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
    host::CopyPixelRows(pixels.data() + 1, b.stride, source.data(), srcStride, b.width, b.height);
    ASSERT_EQ(pixels[0], GUARD);
    for (std::size_t y = 0; y < b.height; ++y) {
        const std::uint32_t* row = pixels.data() + 1 + y * b.stride;
        for (std::size_t x = 0; x < b.stride; ++x) {
            const std::uint32_t expected = x < b.width ? source[y * srcStride + x] : GUARD;
            if (row[x] != expected) FAIL() << "row " << y << ", column " << x;
        }
    }
}

// Job after job, as a paint composes a picture and the host then copies it: every row of
// every job is worked on exactly once, whichever thread takes it, for any number of rows.
TEST(PixelRowBands, EveryRowOfEveryJobIsWorkedOnOnce) {
    for (const std::size_t rows : {std::size_t{1}, std::size_t{2}, std::size_t{3}, std::size_t{1080}}) {
        std::vector<std::atomic<int>> visits(rows);
        for (int job = 1; job <= 200; ++job) {
            host::ForPixelRows(host::THREADED_BYTES, rows, [&](std::size_t first, std::size_t count) {
                for (std::size_t y = first; y < first + count; ++y) visits[y].fetch_add(1);
            });
            for (std::size_t y = 0; y < rows; ++y)
                if (visits[y].load() != job) FAIL() << rows << " rows, job " << job << ", row " << y;
        }
    }
}

}  // namespace
