// Shared clipboard bytes and the writable copies made of them: small runs on the heap, large
// ones in large blocks of their own.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/host/memory/shared_bytes.h"

namespace {

using host::ByteBuffer;
using host::SharedBytes;

std::vector<std::uint8_t> Pattern(std::size_t size) {
    std::vector<std::uint8_t> bytes(size);
    for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<std::uint8_t>(i * 7 + i / 4096);
    return bytes;
}

bool Equal(const ByteBuffer& buffer, const std::vector<std::uint8_t>& bytes) {
    return std::vector<std::uint8_t>(buffer.data(), buffer.data() + buffer.size()) == bytes;
}

class SharedBytesTest : public ::testing::TestWithParam<std::size_t> {};

// Below and above the size from which runs live in large blocks, and one that ends inside
// a page.
INSTANTIATE_TEST_SUITE_P(Sizes, SharedBytesTest,
                         ::testing::Values(std::size_t{1}, std::size_t{4096}, host::LARGE_RUN_BYTES,
                                           3 * host::LARGE_RUN_BYTES + 123));

TEST_P(SharedBytesTest, WritingACopyNeverChangesTheSharedBytesNorALaterCopy) {
    const std::vector<std::uint8_t> original = Pattern(GetParam());
    const SharedBytes shared = original;
    ASSERT_EQ(shared, original);
    const std::size_t size = original.size();
    // The first byte, the last one and one in the middle, each written in a copy; the copy
    // made after it is freed must not see the change.
    for (const std::size_t at : {std::size_t{0}, size - 1, size / 2}) {
        {
            ByteBuffer copy = ByteBuffer::CopyOf(shared);
            ASSERT_TRUE(Equal(copy, original)) << at;
            copy.data()[at] ^= 0xFF;
            EXPECT_EQ(shared, original) << at;
            const ByteBuffer other = ByteBuffer::CopyOf(shared);  // while the first lives
            EXPECT_TRUE(Equal(other, original)) << at;
            copy = ByteBuffer();  // the written copy goes back first
        }
        const ByteBuffer next = ByteBuffer::CopyOf(shared);
        EXPECT_TRUE(Equal(next, original)) << at;
    }
    ByteBuffer last = ByteBuffer::CopyOf(shared);
    EXPECT_TRUE(Equal(last, original));
}

TEST_P(SharedBytesTest, SharingABufferCopiesNothingAndOutlivesIt) {
    const std::vector<std::uint8_t> original = Pattern(GetParam());
    SharedBytes shared;
    {
        ByteBuffer buffer = ByteBuffer::Zeroed(original.size());
        ASSERT_EQ(buffer.size(), original.size());
        EXPECT_EQ(buffer.data()[0], 0);
        EXPECT_EQ(buffer.data()[buffer.size() - 1], 0);
        std::copy(original.begin(), original.end(), buffer.data());
        shared = buffer.Share(buffer.size());
        EXPECT_TRUE(shared.Holds(buffer.Bytes()));
        const SharedBytes prefix = buffer.Share(1);
        ASSERT_EQ(prefix.size(), 1u);
        EXPECT_EQ(prefix.data(), buffer.data());
    }
    EXPECT_EQ(shared, original);
    // A copy outlives the bytes it was made from.
    ByteBuffer copy = ByteBuffer::CopyOf(shared);
    shared = SharedBytes();
    EXPECT_TRUE(Equal(copy, original));
}

TEST_P(SharedBytesTest, SharingAWrittenCopyKeepsItsOwnBytes) {
    const std::vector<std::uint8_t> original = Pattern(GetParam());
    const SharedBytes shared = original;
    ByteBuffer copy = ByteBuffer::CopyOf(shared);
    copy.data()[0] ^= 0xFF;
    std::vector<std::uint8_t> changed = original;
    changed[0] ^= 0xFF;
    const SharedBytes again = copy.Share(copy.size());
    copy = ByteBuffer();
    EXPECT_EQ(again, changed);
    EXPECT_EQ(shared, original);
}

TEST(SharedBytesEmpty, EmptyRunsHaveNoBytes) {
    const SharedBytes none = std::vector<std::uint8_t>{};
    EXPECT_TRUE(none.empty());
    EXPECT_EQ(none, SharedBytes());
    EXPECT_TRUE(ByteBuffer::CopyOf(none).empty());
    EXPECT_TRUE(ByteBuffer::Zeroed(0).Share(0).empty());
}

}  // namespace
