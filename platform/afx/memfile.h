// A CFile over bytes in memory. Documents are loaded from a file that was read whole
// beforehand and stored into memory before anything touches the disk, so that their
// Serialize sees an ordinary file object while a failure can leave everything as it was.
#pragma once

#include <string>

#include "platform/afx/file.h"

namespace afx {

class MemoryFile : public CFile {
public:
    MemoryFile() = default;
    explicit MemoryFile(std::string contents, std::string name = {})
        : bytes(std::move(contents)), fileName(std::move(name)) {}

    BOOL Open(LPCSTR name, UINT flags, CFileException* error = nullptr) override;
    UINT Read(void* buffer, UINT count) override;
    void Write(const void* buffer, UINT count) override;
    void Flush() override {}
    std::uint64_t Seek(std::int64_t offset, UINT from) override;
    std::uint64_t GetPosition() const override { return position; }
    std::uint64_t GetLength() const override { return bytes.size(); }
    void SetLength(std::uint64_t newLength) override;
    void Close() override {}
    void Abort() override {}

    const std::string& Bytes() const { return bytes; }
    std::string TakeBytes() { return std::move(bytes); }  // leaves the file empty

private:
    std::string bytes;
    std::string fileName;
    std::size_t position = 0;
};

}  // namespace afx
