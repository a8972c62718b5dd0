// Fuzz target: any "BinaryData" block another program could put on the clipboard (shorter
// than its count field, a count larger than the block or than the data, a count of zero),
// pasted at any position with or without a selection. The paste may write only inside
// [position, position + count) clipped to the data and to the bytes the block holds, and
// only the block's bytes; nothing outside the buffer is touched.
#pragma once

#include <algorithm>

#include "fuzz/guarded_control.h"

namespace fuzz {

inline int PasteBlock(const std::uint8_t* bytes, std::size_t size) {
    Input in(bytes, size);
    const std::uint32_t length = in.Below(300);
    GuardedControl g(Shared(), length, in.Bit());
    InspectedControl& c = g.Control();
    const std::uint32_t position = length > 0 ? in.Below(length) : 0;
    if (in.Bit()) {
        c.SelectRange(position, position + in.Below(20), false, false);
    } else {
        c.SelectRange(CCorvaneBase::NO_ADDRESS, CCorvaneBase::NO_ADDRESS, false, false);
        c.MoveCaretBy(static_cast<std::int32_t>(position) - static_cast<std::int32_t>(c.caretAddress), true);
    }
    const bool readOnly = in.Below(8) == 0;
    c.SetReadOnlyMode(readOnly, false);
    win::PumpPending();
    const std::uint32_t target = c.selectionBegin != CCorvaneBase::NO_ADDRESS ? c.selectionBegin : c.caretAddress;
    const std::vector<std::uint8_t> block = in.Bytes(4096);
    g.host.SetClipboard({host::ClipboardItem{"BinaryData", block}});
    c.CmdPaste();
    win::PumpPending();
    g.Check();

    if (length == 0) return 0;
    if (readOnly) {
        FUZZ_CHECK(g.Unchanged(0, length));
        return 0;
    }
    std::uint64_t writable = 0;
    if (block.size() >= 4) {
        const std::uint32_t count = static_cast<std::uint32_t>(block[0]) | (static_cast<std::uint32_t>(block[1]) << 8) |
                                    (static_cast<std::uint32_t>(block[2]) << 16) |
                                    (static_cast<std::uint32_t>(block[3]) << 24);
        writable = std::min<std::uint64_t>({count, block.size() - 4, length - target});
    }
    FUZZ_CHECK(g.Unchanged(0, target));
    FUZZ_CHECK(g.Unchanged(static_cast<std::uint32_t>(target + writable), length));
    // Inside the window: either the block's bytes or, for a block the control chose to
    // ignore, the old ones; never anything else.
    for (std::uint64_t i = 0; i < writable; ++i) {
        const std::uint8_t now = g.Bytes()[target + i];
        FUZZ_CHECK(now == block[4 + i] || g.Unchanged(static_cast<std::uint32_t>(target + i),
                                                      static_cast<std::uint32_t>(target + i + 1)));
    }
    return 0;
}

}  // namespace fuzz
