// What the framework's data objects need of the clipboard beyond the documented calls: a
// format whose bytes are made from another format's block only when a program reads them,
// and a format read from its start as it arrives, straight into the reader's memory.
#pragma once

#include <functional>
#include <memory>
#include <span>

#include "platform/win/types.h"

namespace win::internal {

// Writes the bytes [offset, offset + size) of a format into `out`, `source` being the bytes of
// the block the format is made from. It may be called long after the clipboard has moved on,
// so it uses nothing but its arguments and what it holds.
using PartRenderer = std::function<void(std::span<const BYTE> source, ULONGLONG offset, BYTE* out, SIZE_T size)>;

// Offers `format` on the open clipboard, `size` bytes in all (a text's terminating zero
// included) that `render` makes from the block the clipboard holds for `sourceFormat`. Other
// programs read it a part at a time as they ask; this program reading it whole gets a block
// made then. The source block's bytes stay with the format for as long as anyone may still
// read it. FALSE when the clipboard is not open or holds no block for `sourceFormat`.
BOOL SetClipboardRenderer(UINT format, UINT sourceFormat, ULONGLONG size, PartRenderer render);

// A format the clipboard offers, read from its start.
class ClipboardStream {
public:
    virtual ~ClipboardStream() = default;
    // Fills out[0, size) with the next bytes; fewer only at the end, or when the transfer
    // broke off (then Failed()).
    virtual SIZE_T Read(BYTE* out, SIZE_T size) = 0;
    virtual bool Failed() const = 0;
};

// The format the open clipboard offers, as GetClipboardData would give it, read as it
// arrives; null when it is not offered. The stream does not need the clipboard kept open.
std::unique_ptr<ClipboardStream> OpenClipboardStream(UINT format);

}  // namespace win::internal
