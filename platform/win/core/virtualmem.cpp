// VirtualAlloc's blocks: process memory, not a desktop's, kept by address until freed.
//
// The last large block freed is kept, its pages left for the system to take back when it needs
// them, and made again for the next block of about its size: an edit that keeps megabytes of
// overwritten bytes for undo, repeated, then moves them into pages it already has instead of
// having the system make fresh ones every time.
#include <map>
#include <new>
#include <optional>

#include "platform/host/memory/large_block.h"
#include "platform/win/memory.h"

namespace {

// The largest block kept for reuse once freed.
constexpr std::size_t MOST_KEPT = std::size_t{256} << 20;

std::map<void*, host::LargeBlock>& Blocks() {
    static std::map<void*, host::LargeBlock> blocks;
    return blocks;
}

std::optional<host::LargeBlock>& Spare() {
    static std::optional<host::LargeBlock> spare;
    return spare;
}

// The spare block when `size` fills at least half of it; it is given up otherwise.
std::optional<host::LargeBlock> TakeSpare(std::size_t size) {
    std::optional<host::LargeBlock> spare = std::move(Spare());
    Spare().reset();
    if (spare && size <= spare->Capacity() && size > spare->Capacity() / 2) {
        spare->Reuse(size);
        return spare;
    }
    return std::nullopt;
}

}  // namespace

LPVOID VirtualAlloc(LPVOID address, SIZE_T size, DWORD allocationType, DWORD protect) {
    if (address != nullptr || size == 0 || (allocationType & ~MEM_RESERVE) != MEM_COMMIT || protect != PAGE_READWRITE) {
        return nullptr;
    }
    try {
        std::optional<host::LargeBlock> reused = TakeSpare(size);
        host::LargeBlock block = reused ? std::move(*reused) : host::LargeBlock(size);
        void* at = block.Data();
        Blocks().emplace(at, std::move(block));
        return at;
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

BOOL VirtualFree(LPVOID address, SIZE_T size, DWORD freeType) {
    if (size != 0 || freeType != MEM_RELEASE) return FALSE;
    const auto it = Blocks().find(address);
    if (it == Blocks().end()) return FALSE;
    if (it->second.Capacity() <= MOST_KEPT) {
        it->second.Discard();
        Spare() = std::move(it->second);
    }
    Blocks().erase(it);
    return TRUE;
}
