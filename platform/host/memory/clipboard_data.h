// Clipboard data that is not simply a run of shared bytes: bytes made only when a program
// reads them, and bytes read from another program as they arrive. Either way each piece goes
// straight into the memory of whoever takes it, so a format of gigabytes never needs a copy
// of its own: a copied selection's text costs nothing until it is read, and no more than the
// reader's buffer while it is.
#pragma once

#include <cstddef>
#include <cstdint>

namespace host {

// Bytes of a clipboard format made on request, any part at a time. Their size is known at
// once. A renderer depends on nothing but what it holds: the host may keep it, and call it,
// for as long as another program reads the format, even after the clipboard has moved on.
class ClipboardRenderer {
public:
    virtual ~ClipboardRenderer() = default;
    virtual std::uint64_t Size() const = 0;
    // Writes the bytes [offset, offset + size) (within Size()) to `out`.
    virtual void Render(std::uint64_t offset, std::uint8_t* out, std::size_t size) const = 0;
};

// A format read from its start, in order.
class ClipboardReader {
public:
    virtual ~ClipboardReader() = default;
    // Fills out[0, size) with the next bytes, waiting for them as needed; how many came:
    // fewer only at the end, or when the transfer broke off (then Failed()).
    virtual std::size_t Read(std::uint8_t* out, std::size_t size) = 0;
    virtual bool Failed() const { return false; }
};

}  // namespace host
