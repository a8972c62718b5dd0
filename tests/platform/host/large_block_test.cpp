// Large blocks: zeroed, writable to their last byte whatever their size, and refused at once
// when the system cannot give them.
#include <gtest/gtest.h>

#include <cstring>
#include <new>

#include "platform/host/memory/large_block.h"
#include "tests/support/data_limit.h"

namespace {

using host::LargeBlock;

TEST(LargeBlockTest, IsZeroedAndWritableToItsLastByte) {
    // Below a huge page, one that ends inside a page, and several huge pages and a bit.
    for (const std::size_t size : {std::size_t{1} << 20, (std::size_t{3} << 20) + 123, (std::size_t{9} << 20) + 1}) {
        LargeBlock block(size);
        ASSERT_NE(block.Data(), nullptr) << size;
        ASSERT_EQ(block.Size(), size);
        for (std::size_t i = 0; i < size; i += 4093) ASSERT_EQ(block.Data()[i], 0) << i;
        EXPECT_EQ(block.Data()[size - 1], 0);
        std::memset(block.Data(), 0xA5, size);
        EXPECT_EQ(block.Data()[size - 1], 0xA5);
        LargeBlock moved = std::move(block);
        EXPECT_EQ(block.Data(), nullptr);
        EXPECT_EQ(moved.Data()[0], 0xA5);
        EXPECT_EQ(moved.Size(), size);
    }
    EXPECT_EQ(LargeBlock(0).Data(), nullptr);
}

// A block discarded and made again is zero bytes again, writable, at the same place.
TEST(LargeBlockTest, ADiscardedBlockIsMadeAgainAsZeroBytes) {
    const std::size_t size = (std::size_t{5} << 20) + 11;
    LargeBlock block(size);
    std::memset(block.Data(), 0x5C, size);
    std::uint8_t* const at = block.Data();
    block.Discard();
    block.Reuse(size - 4096);
    EXPECT_EQ(block.Data(), at);
    EXPECT_EQ(block.Size(), size - 4096);
    std::size_t nonzero = 0;
    for (std::size_t i = 0; i < block.Size(); ++i) nonzero += block.Data()[i] != 0;
    EXPECT_EQ(nonzero, 0u);
    std::memset(block.Data(), 0x33, block.Size());
    EXPECT_EQ(block.Data()[block.Size() - 1], 0x33);
    block.Reuse(block.Capacity() + 1);  // no more than it holds
    EXPECT_EQ(block.Size(), block.Capacity());
    EXPECT_EQ(block.Data()[block.Size() - 1], 0);
}

TEST(LargeBlockTest, MoreThanTheSystemHasIsRefusedAtOnce) {
    EXPECT_THROW(LargeBlock(std::size_t{1} << 46), std::bad_alloc);
}

TEST(LargeBlockTest, AMappingTheSystemRefusesIsRefused) {
    const testsupport::DataLimit limit(std::size_t{64} << 20);
    ASSERT_TRUE(limit.Ok());
    EXPECT_THROW(LargeBlock(std::size_t{256} << 20), std::bad_alloc);
    LargeBlock fits(std::size_t{8} << 20);
    EXPECT_NE(fits.Data(), nullptr);
}

}  // namespace
