// Writing bytes at an offset of an open file, every one of them: through the page cache, or,
// for a new file being filled, straight from the caller's memory to the disk.
//
// Going through the page cache, a large write makes the system prepare a fresh cache page for
// every page of the file, copy the bytes into it and keep it, beside the caller's own copy,
// until it is written back and reclaimed: for a 1 GiB document that is a second gibibyte of
// memory and most of the save's time. A direct write (O_DIRECT) hands the caller's memory to
// the disk as it is. It takes runs whose offset, length and memory are aligned as the file
// system asks; whatever else there is (a head or tail out of line, a small write, memory that
// starts anywhere, a file system that takes no direct writes) goes through the cache. Once the
// file is synced the result is the same either way.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

namespace afx {

// Writes all `count` bytes at `offset` through the page cache; a large write is sent on its
// way to the disk piece by piece, so that the final sync finds most of the work done. False
// with errno.
bool WriteAll(int fd, std::uint64_t offset, const std::uint8_t* bytes, std::size_t count);

// The writes into one new file, each going to the disk directly where it can. The descriptor
// stays the caller's; its O_DIRECT flag is set and cleared as the writes need.
class CDirectWriter {
public:
    // Direct writes are used for runs of at least this many bytes.
    static constexpr std::size_t MIN_DIRECT_RUN = std::size_t{1} << 20;

    // For tests: asked before each direct write; an error number makes that write fail with
    // it, as a file system that refuses it would (0: the write goes ahead).
    using Refusal = std::function<int()>;

    explicit CDirectWriter(int fd, Refusal refusal = {});
    CDirectWriter(const CDirectWriter&) = delete;
    CDirectWriter& operator=(const CDirectWriter&) = delete;

    // Writes all `count` bytes at `offset`. False with errno.
    bool Write(std::uint64_t offset, const std::uint8_t* bytes, std::size_t count);

private:
    bool SetDirect(bool on);
    // The direct part of a write: `count` bytes, aligned. Falls back to the cache for what is
    // left when the file system refuses it.
    bool WriteDirect(std::uint64_t offset, const std::uint8_t* bytes, std::size_t count);

    int fd;
    Refusal refusal;
    bool usable = false;              // direct writes may be tried
    bool direct = false;              // O_DIRECT is set on the descriptor
    std::size_t offsetAlignment = 0;  // of offsets and lengths
    std::size_t memoryAlignment = 0;  // of the memory written from
};

}  // namespace afx
