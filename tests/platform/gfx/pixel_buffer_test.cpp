// The pixel buffer of a window or bitmap: a size changes only together with pixels to match
// it, and a smaller size gives a larger one's memory back (its store holds exactly its pixels).
#include <climits>
#include <vector>

#include <gtest/gtest.h>

#include "platform/gfx/pixel_buffer.h"

namespace {

using gfx::PixelBuffer;

std::vector<std::uint32_t> Pixels(const PixelBuffer& b) { return {b.pixels.begin(), b.pixels.end()}; }

TEST(PixelBufferTest, ShrinkingGivesTheMemoryOfALargerSizeBack) {
    PixelBuffer b;
    b.Resize(4000, 3000);
    ASSERT_EQ(b.pixels.size(), 12000000u);
    b.ResizeUninitialised(30, 20);
    EXPECT_EQ(b.width, 30);
    EXPECT_EQ(b.height, 20);
    EXPECT_EQ(b.pixels.size(), 600u) << "the large block was kept";
    b.Resize(2, 2);
    EXPECT_EQ(Pixels(b), (std::vector<std::uint32_t>{0, 0, 0, 0}));
}

TEST(PixelBufferTest, ASizeWithoutPixelsChangesNothing) {
    PixelBuffer b;
    b.Resize(3, 2);
    b.pixels.data()[5] = 0x123456;
    // More pixels than any allocation can hold.
    EXPECT_ANY_THROW(b.ResizeUninitialised(INT_MAX, INT_MAX));
    EXPECT_EQ(b.width, 3);
    EXPECT_EQ(b.height, 2);
    ASSERT_EQ(b.pixels.size(), 6u);
    EXPECT_EQ(b.pixels.data()[5], 0x123456u);
}

}  // namespace
