// Memory asked of the system directly: zero-filled blocks, refused requests, and a block freed
// and asked for again (it may be the same memory: it comes back zero-filled all the same).
#include <gtest/gtest.h>

#include <cstring>

#include "platform/win/memory.h"

namespace {

std::size_t NonZero(const std::uint8_t* p, std::size_t size) {
    std::size_t n = 0;
    for (std::size_t i = 0; i < size; ++i) n += p[i] != 0;
    return n;
}

TEST(VirtualMemoryTest, BlocksAreZeroFilledWhetherNewOrMadeAgain) {
    // A block, the same size again, a slightly smaller one, and one too small to reuse the last.
    for (const SIZE_T size : {SIZE_T{3} << 20, SIZE_T{3} << 20, (SIZE_T{3} << 20) - 5000, SIZE_T{1} << 20}) {
        SCOPED_TRACE(size);
        auto* p = static_cast<std::uint8_t*>(::VirtualAlloc(nullptr, size, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE));
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(NonZero(p, size), 0u);
        std::memset(p, 0xA7, size);
        EXPECT_EQ(::VirtualFree(p, 0, MEM_RELEASE), TRUE);
        EXPECT_EQ(::VirtualFree(p, 0, MEM_RELEASE), FALSE);  // freed already
    }
}

TEST(VirtualMemoryTest, LiveBlocksAreApartAndOnlyTheirOwnAddressFreesThem) {
    auto* a = static_cast<std::uint8_t*>(::VirtualAlloc(nullptr, SIZE_T{2} << 20, MEM_COMMIT, PAGE_READWRITE));
    ASSERT_NE(a, nullptr);
    ASSERT_EQ(::VirtualFree(a, 0, MEM_RELEASE), TRUE);
    // Kept for reuse now: two live blocks of that size are still two.
    auto* b = static_cast<std::uint8_t*>(::VirtualAlloc(nullptr, SIZE_T{2} << 20, MEM_COMMIT, PAGE_READWRITE));
    auto* c = static_cast<std::uint8_t*>(::VirtualAlloc(nullptr, SIZE_T{2} << 20, MEM_COMMIT, PAGE_READWRITE));
    ASSERT_NE(b, nullptr);
    ASSERT_NE(c, nullptr);
    EXPECT_NE(b, c);
    std::memset(b, 1, SIZE_T{2} << 20);
    EXPECT_EQ(NonZero(c, SIZE_T{2} << 20), 0u);
    EXPECT_EQ(::VirtualFree(b + 1, 0, MEM_RELEASE), FALSE);
    EXPECT_EQ(::VirtualFree(b, 4096, MEM_RELEASE), FALSE);
    EXPECT_EQ(::VirtualFree(b, 0, MEM_RELEASE), TRUE);
    EXPECT_EQ(::VirtualFree(c, 0, MEM_RELEASE), TRUE);
}

TEST(VirtualMemoryTest, RequestsItCannotMeetAreRefused) {
    int here = 0;
    EXPECT_EQ(::VirtualAlloc(&here, 4096, MEM_COMMIT, PAGE_READWRITE), nullptr);
    EXPECT_EQ(::VirtualAlloc(nullptr, 0, MEM_COMMIT, PAGE_READWRITE), nullptr);
    EXPECT_EQ(::VirtualAlloc(nullptr, 4096, MEM_RESERVE, PAGE_READWRITE), nullptr);
    EXPECT_EQ(::VirtualAlloc(nullptr, 4096, MEM_COMMIT, 0x02), nullptr);
    EXPECT_EQ(::VirtualAlloc(nullptr, SIZE_T{1} << 46, MEM_COMMIT, PAGE_READWRITE), nullptr);  // more than there is
}

}  // namespace
