// Transparent huge pages for a large block being filled slice by slice (a file read into
// memory): where the kernel has free huge pages, a read into them costs a third of one into
// ordinary pages (one fault per 2 MiB instead of 512). Where it must first find them (fresh
// memory of a virtual machine, compaction), the faults stall several-fold instead; after such a
// slice ordinary pages are used, huge ones are tried once more a little later, and after a
// second stall not again for this block.
#pragma once

#include <chrono>
#include <cstddef>

namespace afx {

class CHugePageAdvisor {
public:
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
    std::size_t sliceBytes = 0;
    std::chrono::steady_clock::time_point sliceStart;
};

}  // namespace afx
