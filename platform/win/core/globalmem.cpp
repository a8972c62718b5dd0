// Movable global memory blocks. A handle is a key into the desktop's block table, never a
// pointer, so a freed or foreign handle is refused rather than followed.
#include <algorithm>
#include <cstring>
#include <new>

#include "platform/win/clipboard.h"
#include "platform/win/internal/state.h"

namespace win::internal {

constexpr SIZE_T MAX_GLOBAL_BLOCK = MAX_GLOBAL_BLOCK_SIZE;

GlobalBlock* FindGlobal(HGLOBAL block) {
    if (block == nullptr || !HasDesktop()) {
        return nullptr;
    }
    auto& table = State().globals;
    const auto it = table.find(Key(block));
    return it != table.end() ? &it->second : nullptr;
}

HGLOBAL AllocGlobal(UINT flags, const BYTE* data, SIZE_T size) {
    if (size > MAX_GLOBAL_BLOCK) {
        return nullptr;
    }
    try {
        // Large blocks are memory files, which the clipboard can hand to the host without a
        // copy.
        return AllocGlobal(flags, data != nullptr ? host::ByteBuffer::CopyOf({data, size})
                                                  : host::ByteBuffer::Zeroed(size));
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

HGLOBAL AllocGlobal(UINT flags, host::ByteBuffer bytes) {
    if (bytes.size() > MAX_GLOBAL_BLOCK) {
        return nullptr;
    }
    GlobalBlock block;
    block.bytes = std::move(bytes);
    block.flags = flags;
    const std::uintptr_t key = NextHandleValue();
    State().globals.emplace(key, std::move(block));
    return reinterpret_cast<HGLOBAL>(key);
}

void FreeAllGlobals() { State().globals.clear(); }

}  // namespace win::internal

using namespace win::internal;

HGLOBAL GlobalAlloc(UINT flags, SIZE_T bytes) {
    // Every block is zero-filled: a block with stale contents would only ever be a fault.
    return AllocGlobal(flags, nullptr, bytes);
}

HGLOBAL GlobalFree(HGLOBAL block) {
    GlobalBlock* b = FindGlobal(block);
    if (b == nullptr || b->ownedByClipboard) {
        return block;  // failure: the handle is returned
    }
    State().globals.erase(Key(block));
    return nullptr;
}

LPVOID GlobalLock(HGLOBAL block) {
    GlobalBlock* b = FindGlobal(block);
    if (b == nullptr || b->bytes.empty()) {
        return nullptr;
    }
    ++b->locks;
    return b->bytes.data();
}

BOOL GlobalUnlock(HGLOBAL block) {
    GlobalBlock* b = FindGlobal(block);
    if (b == nullptr || b->locks == 0) {
        return FALSE;
    }
    --b->locks;
    return b->locks > 0 ? TRUE : FALSE;
}

SIZE_T GlobalSize(HGLOBAL block) {
    const GlobalBlock* b = FindGlobal(block);
    return b != nullptr ? b->bytes.size() : 0;
}
