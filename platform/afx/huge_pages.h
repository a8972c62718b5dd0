// Transparent huge pages for a large block being filled slice by slice (a file read into
// memory): where the kernel has free huge pages, a read into them costs a third of one into
// ordinary pages (one fault per 2 MiB instead of 512). Where it must first find them (fresh
// memory of a virtual machine, compaction), the faults stall several-fold instead; after such a
// slice ordinary pages are used, huge ones are tried once more a little later, and after a
// second stall not again for this block. Each try after ordinary pages is a probe of one huge
// page rather than a whole slice, so that a stall costs the faults of one page.
#pragma once

#include <chrono>
#include <cstddef>

namespace afx {

// The size of a transparent huge page (x86-64 and 4 KiB-page ARM).
inline constexpr std::size_t HUGE_PAGE_BYTES = std::size_t{2} << 20;

class CHugePageAdvisor {
public:
    // How much of the `wanted` bytes at `at` the next slice fills: all of them, or where huge
    // pages are to be tried after ordinary ones, up to the end of the first whole huge page.
    std::size_t SliceBytes(const void* at, std::size_t wanted) const;
    // Before filling [at, at + bytes): the slice is advised for huge pages, or not. The first
    // slice goes without, as the measure of ordinary pages.
    void BeforeSlice(void* at, std::size_t bytes);
    // After the slice is filled.
    void AfterSlice();

private:
    bool measured = false;  // the first slice went without advice, as the measure
    bool advised = false;   // the slice being filled
    double ordinarySecondsPerByte = 0;
    std::size_t slicesToWait = 0;  // before huge pages are tried again after a stall
    int stalls = 0;
    bool probed = false;    // huge pages were found since ordinary ones were last used
    std::size_t sliceBytes = 0;
    std::chrono::steady_clock::time_point sliceStart;
};

}  // namespace afx
