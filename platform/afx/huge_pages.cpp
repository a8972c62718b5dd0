#include "platform/afx/huge_pages.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>

namespace afx {

namespace {

// A huge-page slice this much slower than an ordinary one is a stall, not a gain.
constexpr double STALL_FACTOR = 1.5;
constexpr int MAX_STALLS = 2;
constexpr std::size_t RETRY_AFTER_SLICES = 8;

// The whole pages inside [at, at + bytes), the advice given to them.
void Advise(void* at, std::size_t bytes, int advice) {
    const auto page = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
    const auto begin = (reinterpret_cast<std::uintptr_t>(at) + page - 1) / page * page;
    const auto end = (reinterpret_cast<std::uintptr_t>(at) + bytes) / page * page;
    if (begin < end) ::madvise(reinterpret_cast<void*>(begin), end - begin, advice);
}

}  // namespace

std::size_t CHugePageAdvisor::SliceBytes(const void* at, std::size_t wanted) const {
    if (!measured || stalls >= MAX_STALLS || slicesToWait > 0 || probed) return wanted;
    const auto address = reinterpret_cast<std::uintptr_t>(at);
    const std::size_t toBoundary = (HUGE_PAGE_BYTES - address % HUGE_PAGE_BYTES) % HUGE_PAGE_BYTES;
    return std::min(wanted, toBoundary + HUGE_PAGE_BYTES);
}

void CHugePageAdvisor::BeforeSlice(void* at, std::size_t bytes) {
    advised = measured && stalls < MAX_STALLS && slicesToWait == 0;
    if (measured && slicesToWait > 0) --slicesToWait;
#ifdef MADV_HUGEPAGE
    if (advised) Advise(at, bytes, MADV_HUGEPAGE);
#else
    (void)at;
#endif
    sliceBytes = bytes;
    sliceStart = std::chrono::steady_clock::now();
}

void CHugePageAdvisor::AfterSlice() {
    if (sliceBytes == 0) return;
    const double perByte =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - sliceStart).count() /
        static_cast<double>(sliceBytes);
    if (!measured) {
        ordinarySecondsPerByte = perByte;
        measured = true;
    } else if (advised && perByte > STALL_FACTOR * ordinarySecondsPerByte) {
        // Tried once more a little later (the stalls come in runs of fresh memory), then given
        // up, so that they cost little in all.
        ++stalls;
        slicesToWait = RETRY_AFTER_SLICES;
        probed = false;
    } else if (advised) {
        probed = true;
    }
}

}  // namespace afx
