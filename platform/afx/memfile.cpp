#include "platform/afx/memfile.h"

#include <algorithm>
#include <cstring>

namespace afx {

BOOL MemoryFile::Open(LPCSTR name, UINT /*flags*/, CFileException* /*error*/) {
    fileName = name ? name : "";
    bytes.clear();
    position = 0;
    return TRUE;
}

UINT MemoryFile::Read(void* buffer, UINT count) {
    const std::size_t available = position < bytes.size() ? bytes.size() - position : 0;
    const std::size_t n = std::min<std::size_t>(count, available);
    if (n > 0) std::memcpy(buffer, bytes.data() + position, n);
    position += n;
    return static_cast<UINT>(n);
}

void MemoryFile::Write(const void* buffer, UINT count) {
    if (count == 0) return;
    try {
        if (position > bytes.size()) bytes.resize(position, '\0');
        const std::size_t overlap = std::min<std::size_t>(count, bytes.size() - position);
        std::memcpy(bytes.data() + position, buffer, overlap);
        bytes.append(static_cast<const char*>(buffer) + overlap, count - overlap);
    } catch (const std::bad_alloc&) {
        AfxThrowMemoryException();
    }
    position += count;
}

std::uint64_t MemoryFile::Seek(std::int64_t offset, UINT from) {
    std::int64_t base = 0;
    if (from == current) base = static_cast<std::int64_t>(position);
    if (from == end) base = static_cast<std::int64_t>(bytes.size());
    const std::int64_t target = base + offset;
    if (target < 0) AfxThrowFileException(CFileException::badSeek, -1, fileName.c_str());
    position = static_cast<std::size_t>(target);
    return position;
}

void MemoryFile::SetLength(std::uint64_t newLength) {
    try {
        bytes.resize(static_cast<std::size_t>(newLength));
    } catch (const std::bad_alloc&) {
        AfxThrowMemoryException();
    }
    position = std::min(position, bytes.size());
}

}  // namespace afx
