// The allocator of the queue and the handle tables: freed blocks of the size asked for most come
// back, others go to the heap, and a spare block stays out of reach of the sanitizer's checks.
#include "platform/win/recycling_allocator.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <map>

#if defined(CORVANE_RECYCLING_ASAN)
#include <sanitizer/asan_interface.h>
#endif

namespace {

// Element types of their own, so that no other container shares the spares looked at.
struct Node {
    std::uint64_t payload[5];
};
struct Piece {
    char bytes[24];
};

TEST(RecyclingAllocatorTest, AFreedBlockOfTheCommonSizeIsHandedOutAgain) {
    win::RecyclingAllocator<Node> a;
    Node* first = a.allocate(1);
    a.deallocate(first, 1);
    Node* again = a.allocate(1);
    EXPECT_EQ(again, first);
    // Another size is not served from the spares of this one.
    Node* three = a.allocate(3);
    EXPECT_NE(three, first);
    a.deallocate(three, 3);
    Node* fourth = a.allocate(3);
    a.deallocate(fourth, 3);
    a.deallocate(again, 1);
}

TEST(RecyclingAllocatorTest, ContainersWorkOnRecycledBlocks) {
    using Alloc = win::RecyclingAllocator<std::pair<const int, Piece>>;
    std::map<int, Piece, std::less<int>, Alloc> table;
    for (int round = 0; round < 3; ++round) {
        for (int i = 0; i < 200; ++i) table[i].bytes[0] = static_cast<char>(i);
        for (int i = 0; i < 200; ++i) EXPECT_EQ(table.at(i).bytes[0], static_cast<char>(i));
        table.clear();
    }
    std::deque<Piece, win::RecyclingAllocator<Piece>> queue;
    for (int i = 0; i < 1000; ++i) {
        queue.push_back(Piece{{static_cast<char>(i)}});
        if (i % 3 == 0) queue.pop_front();
    }
    EXPECT_EQ(queue.size(), 666u);
    EXPECT_EQ(queue.back().bytes[0], static_cast<char>(999));
}

#if defined(CORVANE_RECYCLING_ASAN)
TEST(RecyclingAllocatorTest, ASpareBlockIsPoisonedUntilHandedOut) {
    struct Probe {
        char bytes[40];
    };
    win::RecyclingAllocator<Probe> a;
    Probe* p = a.allocate(1);
    EXPECT_EQ(__asan_address_is_poisoned(p->bytes), 0);
    a.deallocate(p, 1);
    EXPECT_NE(__asan_address_is_poisoned(p->bytes), 0);
    EXPECT_NE(__asan_address_is_poisoned(p->bytes + 39), 0);
    Probe* q = a.allocate(1);
    ASSERT_EQ(q, p);
    EXPECT_EQ(__asan_address_is_poisoned(q->bytes + 39), 0);
    a.deallocate(q, 1);
}
#endif

}  // namespace
