#include "platform/afx/file_writes.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace afx {

namespace {

// Large writes through the cache go out in pieces, each sent on its way to the disk at once.
constexpr std::size_t WRITE_PIECE = std::size_t{16} << 20;

std::uint64_t RoundUp(std::uint64_t value, std::uint64_t alignment) {
    return (value + alignment - 1) / alignment * alignment;
}

std::uint64_t RoundDown(std::uint64_t value, std::uint64_t alignment) {
    return value / alignment * alignment;
}

}  // namespace

bool WriteAll(int fd, std::uint64_t offset, const std::uint8_t* bytes, std::size_t count) {
    const bool large = count > WRITE_PIECE;
    while (count > 0) {
        const std::size_t piece = std::min(count, WRITE_PIECE);
        for (std::size_t done = 0; done < piece;) {
            const ssize_t n = ::pwrite(fd, bytes + done, piece - done, static_cast<off_t>(offset + done));
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) {
                if (n == 0) errno = ENOSPC;
                return false;
            }
            done += static_cast<std::size_t>(n);
        }
        // Only a hint: the bytes are written either way.
        if (large)
            ::sync_file_range(fd, static_cast<off_t>(offset), static_cast<off_t>(piece),
                              SYNC_FILE_RANGE_WRITE);
        offset += piece;
        bytes += piece;
        count -= piece;
    }
    return true;
}

CDirectWriter::CDirectWriter(int descriptor, Refusal refused) : fd(descriptor), refusal(std::move(refused)) {
    // Offsets keep to whole pages, so that a page written through the cache never holds bytes
    // written directly.
    const long page = ::sysconf(_SC_PAGESIZE);
    offsetAlignment = page > 0 ? static_cast<std::size_t>(page) : 4096;
    memoryAlignment = offsetAlignment;
    usable = true;  // until the file system refuses the flag or a write
#ifdef STATX_DIOALIGN
    struct statx info {};
    if (::statx(fd, "", AT_EMPTY_PATH, STATX_DIOALIGN, &info) == 0 && (info.stx_mask & STATX_DIOALIGN) != 0) {
        // The file system says what it needs, and 0 when it takes no direct writes.
        usable = info.stx_dio_mem_align != 0 && info.stx_dio_offset_align != 0;
        offsetAlignment = std::max<std::size_t>(offsetAlignment, info.stx_dio_offset_align);
        memoryAlignment = std::max<std::size_t>(1, info.stx_dio_mem_align);
    }
#endif
}

bool CDirectWriter::SetDirect(bool on) {
    if (direct == on) return true;
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags < 0 || ::fcntl(fd, F_SETFL, on ? flags | O_DIRECT : flags & ~O_DIRECT) != 0) return false;
    direct = on;
    return true;
}

bool CDirectWriter::Write(std::uint64_t offset, const std::uint8_t* bytes, std::size_t count) {
    // The run in between aligned offsets goes directly, the head and tail out of line through
    // the cache.
    const std::uint64_t end = offset + count;
    const std::uint64_t first = RoundUp(offset, offsetAlignment);
    const std::uint64_t last = RoundDown(end, offsetAlignment);
    const auto head = static_cast<std::size_t>(first - offset);
    const bool goesDirect = usable && last > first && last - first >= MIN_DIRECT_RUN &&
                            reinterpret_cast<std::uintptr_t>(bytes + head) % memoryAlignment == 0;
    if (!goesDirect) return SetDirect(false) && WriteAll(fd, offset, bytes, count);
    const auto run = static_cast<std::size_t>(last - first);
    return (head == 0 || (SetDirect(false) && WriteAll(fd, offset, bytes, head))) &&
           WriteDirect(first, bytes + head, run) &&
           (last == end || (SetDirect(false) && WriteAll(fd, last, bytes + head + run, count - head - run)));
}

bool CDirectWriter::WriteDirect(std::uint64_t offset, const std::uint8_t* bytes, std::size_t count) {
    std::size_t done = 0;
    while (done < count) {
        // A file system that takes no direct writes refuses the flag, or this write (as does
        // one that a short write left out of line): the rest goes through the cache, and no
        // more direct writes are tried.
        ssize_t n = -1;
        if (const int refused = refusal ? refusal() : 0; refused != 0) {
            errno = refused;
        } else if (!SetDirect(true)) {
            break;
        } else {
            n = ::pwrite(fd, bytes + done, count - done, static_cast<off_t>(offset + done));
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && errno == EINVAL) break;
        if (n < 0) return false;
        if (n == 0) {
            errno = ENOSPC;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    if (done == count) return true;
    usable = false;
    return SetDirect(false) && WriteAll(fd, offset + done, bytes + done, count - done);
}

}  // namespace afx
