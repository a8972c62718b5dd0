// VirtualAlloc's blocks: process memory, not a desktop's, kept by address until freed.
#include <map>
#include <new>

#include "platform/host/memory/large_block.h"
#include "platform/win/memory.h"

namespace {

std::map<void*, host::LargeBlock>& Blocks() {
    static std::map<void*, host::LargeBlock> blocks;
    return blocks;
}

}  // namespace

LPVOID VirtualAlloc(LPVOID address, SIZE_T size, DWORD allocationType, DWORD protect) {
    if (address != nullptr || size == 0 || (allocationType & ~MEM_RESERVE) != MEM_COMMIT || protect != PAGE_READWRITE) {
        return nullptr;
    }
    try {
        host::LargeBlock block(size);
        void* at = block.Data();
        Blocks().emplace(at, std::move(block));
        return at;
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

BOOL VirtualFree(LPVOID address, SIZE_T size, DWORD freeType) {
    if (size != 0 || freeType != MEM_RELEASE) return FALSE;
    return Blocks().erase(address) > 0 ? TRUE : FALSE;
}
