#include "platform/host/memory/large_block.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <new>
#include <utility>

namespace host {

namespace {

constexpr std::size_t HUGE_PAGE = std::size_t{2} << 20;
// Making one huge page the process's takes well under a millisecond when the system has one
// free; a piece that takes longer than this had the system compact its memory to find one.
constexpr auto STALL = std::chrono::milliseconds(4);
// How long the system is not asked for huge pages after it stalled.
constexpr auto STALL_PAUSE = std::chrono::seconds(1);

using Clock = std::chrono::steady_clock;

// Until when huge pages are not asked for (one process, one user-interface thread).
Clock::time_point hugePagesPausedUntil;

// The memory the system could still give: what it reports as available, and free swap.
// Unknown counts as enough.
bool SystemCanGive(std::size_t size) {
    std::FILE* info = std::fopen("/proc/meminfo", "re");
    if (info == nullptr) return true;
    unsigned long long available = 0;
    unsigned long long swap = 0;
    bool known = false;
    char line[256];
    while (std::fgets(line, sizeof line, info) != nullptr) {
        unsigned long long kib = 0;
        if (std::sscanf(line, "MemAvailable: %llu kB", &kib) == 1) {
            available = kib * 1024;
            known = true;
        } else if (std::sscanf(line, "SwapFree: %llu kB", &kib) == 1) {
            swap = kib * 1024;
        }
    }
    std::fclose(info);
    return !known || size <= available + swap;
}

std::size_t RoundUp(std::size_t size, std::size_t unit) { return (size + unit - 1) / unit * unit; }

}  // namespace

LargeBlock::LargeBlock(std::size_t size) {
    if (size == 0) return;
    static const auto PAGE = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
    if (size > (std::size_t{1} << 48) || !SystemCanGive(size)) throw std::bad_alloc();
    const bool large = size >= HUGE_PAGE;
    bool huge = large && Clock::now() >= hugePagesPausedUntil;
    // A large block starts on a huge-page boundary, so that every whole huge page of it can be
    // one: it is mapped one huge page longer, and the parts before and after are given back.
    mapped_ = RoundUp(size, large ? HUGE_PAGE : PAGE);
    const std::size_t asked = mapped_ + (large ? HUGE_PAGE : 0);
    void* at = ::mmap(nullptr, asked, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (at == MAP_FAILED) throw std::bad_alloc();
    auto* raw = static_cast<std::uint8_t*>(at);
    mapping_ = raw;
    if (large) {
        mapping_ = reinterpret_cast<std::uint8_t*>(RoundUp(reinterpret_cast<std::uintptr_t>(raw), HUGE_PAGE));
        if (mapping_ > raw) ::munmap(raw, static_cast<std::size_t>(mapping_ - raw));
        const std::size_t after = asked - static_cast<std::size_t>(mapping_ - raw) - mapped_;
        if (after > 0) ::munmap(mapping_ + mapped_, after);
    }
    size_ = size;
    if (huge) ::madvise(mapping_, mapped_, MADV_HUGEPAGE);
    // The pages are made now, a huge page's worth at a time, each piece timed.
    for (std::size_t done = 0; done < mapped_;) {
        const std::size_t piece = std::min(HUGE_PAGE, mapped_ - done);
        const Clock::time_point start = Clock::now();
        if (::madvise(mapping_ + done, piece, MADV_POPULATE_WRITE) != 0) {
            if (errno == EINVAL) break;  // a system that cannot do this makes pages as they are written
            Release();
            throw std::bad_alloc();
        }
        done += piece;
        if (huge && Clock::now() - start > STALL) {
            huge = false;
            hugePagesPausedUntil = Clock::now() + STALL_PAUSE;
            if (done < mapped_) ::madvise(mapping_ + done, mapped_ - done, MADV_NOHUGEPAGE);
        }
    }
}

void LargeBlock::Discard() {
    if (mapping_ != nullptr) ::madvise(mapping_, mapped_, MADV_FREE);
}

void LargeBlock::Reuse(std::size_t size) {
    size = std::min(size, mapped_);
    // Pages the system took back read as zero already, but writing is what keeps the others.
    if (mapping_ != nullptr) std::memset(mapping_, 0, size);
    size_ = size;
}

LargeBlock::LargeBlock(LargeBlock&& other) noexcept
    : mapping_(std::exchange(other.mapping_, nullptr)),
      mapped_(std::exchange(other.mapped_, 0)),
      size_(std::exchange(other.size_, 0)) {}

LargeBlock& LargeBlock::operator=(LargeBlock&& other) noexcept {
    if (this != &other) {
        Release();
        mapping_ = std::exchange(other.mapping_, nullptr);
        mapped_ = std::exchange(other.mapped_, 0);
        size_ = std::exchange(other.size_, 0);
    }
    return *this;
}

LargeBlock::~LargeBlock() { Release(); }

void LargeBlock::Release() {
    if (mapping_ != nullptr) ::munmap(mapping_, mapped_);
    mapping_ = nullptr;
    mapped_ = 0;
    size_ = 0;
}

}  // namespace host
