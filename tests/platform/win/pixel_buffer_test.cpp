// The pixel buffer of a window or bitmap: a size changes only together with pixels to match
// it, and a smaller size gives a larger one's memory back.
#include <climits>

#include <gtest/gtest.h>

#include "platform/win/internal/surface.h"

namespace {

using win::internal::PixelBuffer;

TEST(PixelBufferTest, ShrinkingGivesTheMemoryOfALargerSizeBack) {
    PixelBuffer b;
    b.Resize(4000, 3000);
    ASSERT_EQ(b.pixels.size(), 12000000u);
    b.ResizeUninitialised(30, 20);
    EXPECT_EQ(b.width, 30);
    EXPECT_EQ(b.height, 20);
    EXPECT_EQ(b.pixels.size(), 600u);
    EXPECT_LT(b.pixels.capacity(), 12000000u) << "the large block was kept";
    b.Resize(2, 2);
    EXPECT_EQ(b.pixels, (decltype(b.pixels){0, 0, 0, 0}));
}

TEST(PixelBufferTest, ASizeWithoutPixelsChangesNothing) {
    PixelBuffer b;
    b.Resize(3, 2);
    b.pixels[5] = 0x123456;
    // More pixels than any allocation can hold.
    EXPECT_ANY_THROW(b.ResizeUninitialised(INT_MAX, INT_MAX));
    EXPECT_EQ(b.width, 3);
    EXPECT_EQ(b.height, 2);
    ASSERT_EQ(b.pixels.size(), 6u);
    EXPECT_EQ(b.pixels[5], 0x123456u);
}

}  // namespace
