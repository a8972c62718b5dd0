// How a large read is sliced around its huge pages: the first slice measures ordinary pages,
// the first try of huge pages after them is one whole huge page, not a whole slice.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/afx/huge_pages.h"

namespace {

using afx::CHugePageAdvisor;
using afx::HUGE_PAGE_BYTES;

constexpr std::size_t SLICE = std::size_t{8} << 20;

TEST(HugePageAdvisorTest, TheFirstTryOfHugePagesEndsWithTheFirstWholeOne) {
    std::vector<std::uint8_t> memory(3 * SLICE);
    // Starting points on a huge page's boundary and off it.
    const auto boundary = (reinterpret_cast<std::uintptr_t>(memory.data()) + HUGE_PAGE_BYTES - 1) /
                          HUGE_PAGE_BYTES * HUGE_PAGE_BYTES;
    for (const std::uintptr_t offset : {std::uintptr_t{0}, std::uintptr_t{16}, std::uintptr_t{HUGE_PAGE_BYTES - 4096}}) {
        SCOPED_TRACE(offset);
        std::uint8_t* first = reinterpret_cast<std::uint8_t*>(boundary + offset);
        CHugePageAdvisor advisor;
        EXPECT_EQ(advisor.SliceBytes(first, SLICE), SLICE);  // the measure of ordinary pages
        advisor.BeforeSlice(first, SLICE);
        advisor.AfterSlice();
        std::uint8_t* next = first + SLICE;
        const std::size_t probe = advisor.SliceBytes(next, SLICE);
        const auto end = reinterpret_cast<std::uintptr_t>(next) + probe;
        EXPECT_EQ(end % HUGE_PAGE_BYTES, 0u);
        EXPECT_GE(probe, HUGE_PAGE_BYTES);
        EXPECT_LT(probe, 2 * HUGE_PAGE_BYTES);
        // A slice shorter than that is not made longer.
        EXPECT_EQ(advisor.SliceBytes(next, 4096), 4096u);
    }
}

}  // namespace
