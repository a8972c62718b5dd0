// Files dropped from other programs: the host's drop turned into WM_DROPFILES for the window
// that accepts it, and the HDROP block that names the files.
#include <algorithm>
#include <cstring>
#include <string>

#include "platform/win/clipboard.h"
#include "platform/win/desktop.h"
#include "platform/win/metrics.h"
#include "platform/win/internal/state.h"
#include "platform/win/message.h"
#include "platform/win/shell.h"
#include "platform/win/window.h"

namespace win::internal {

namespace {

// Carries dropped file names in one global memory block: a DROPFILES header, each name with its
// terminating zero, and one more zero to end the list. TranslateDrop builds the block from the
// host's event and passes its handle in WM_DROPFILES to the nearest accepting window. The query
// functions check and read the block afresh through NamesOf on each call, and DragFinish frees it,
// after which the handle is refused.
HGLOBAL BlockOf(HDROP drop) { return reinterpret_cast<HGLOBAL>(drop); }

// The block's bytes: its header and the names after it, or nothing for a handle that is not
// a well-formed drop.
std::string_view NamesOf(HDROP drop, DROPFILES& header) {
    const SIZE_T size = GlobalSize(BlockOf(drop));
    const auto* bytes = static_cast<const char*>(GlobalLock(BlockOf(drop)));
    if (bytes == nullptr) return {};
    // Unlocking just lowers a count and leaves the bytes in place, so the returned view stays good
    // until the block is freed.
    GlobalUnlock(BlockOf(drop));
    if (size < sizeof header) return {};
    std::memcpy(&header, bytes, sizeof header);
    // The names must start after the header and inside the block; an offset equal to the size
    // would leave nothing to read.
    if (header.pFiles < sizeof header || header.pFiles >= size) return {};
    return std::string_view(bytes + header.pFiles, size - header.pFiles);
}

}  // namespace

bool TranslateDrop(QueueEntry& entry) {
    const host::Event& e = entry.event;
    const HWND top = WindowOfSurface(e.surface);
    const Window* t = Find(top);
    if (t == nullptr || e.files.empty() || (t->style & WS_VISIBLE) == 0 || !IsReallyEnabled(top)) {
        return false;
    }
    HWND target = WindowAtInTop(top, POINT{e.x, e.y});
    // The search climbs from the deepest window under the point, so a plain child passes the drop
    // on to an accepting ancestor.
    while (target != nullptr && (Find(target)->exStyle & WS_EX_ACCEPTFILES) == 0) {
        target = Find(target)->parent;
    }
    if (target == nullptr) {
        return false;
    }
    // Event coordinates count from the top-level window's corner. With that corner at (100, 50), a
    // drop at (30, 40) is (130, 90) on the screen; a target client origin of (110, 80) makes it
    // (20, 10).
    POINT point{t->rect.left + e.x, t->rect.top + e.y};
    ScreenToClient(target, &point);
    RECT client{};
    GetClientRect(target, &client);

    // The zeros hold the header's place until it is copied in below. Names "/a" and "/bc" then add
    // 3 + 4 bytes, and the closing zero makes 8.
    std::string block(sizeof(DROPFILES), '\0');
    for (const std::string& name : e.files) {
        block += name;
        block += '\0';
    }
    block += '\0';
    DROPFILES header{};
    header.pFiles = sizeof header;
    header.pt = point;
    header.fNC = PtInRect(&client, point) ? FALSE : TRUE;
    header.fWide = FALSE;
    std::memcpy(block.data(), &header, sizeof header);
    const HGLOBAL drop = AllocGlobal(GMEM_MOVEABLE, reinterpret_cast<const BYTE*>(block.data()), block.size());
    if (drop == nullptr) {
        return false;
    }
    entry.msg = MSG{target, WM_DROPFILES, reinterpret_cast<WPARAM>(drop), 0, static_cast<DWORD>(e.timeMs),
                    State().cursor};
    return true;
}

}  // namespace win::internal

using namespace win::internal;

void DragAcceptFiles(HWND hwnd, BOOL accept) {
    if (Find(hwnd) == nullptr) return;
    const auto exStyle = static_cast<DWORD>(GetWindowLongA(hwnd, GWL_EXSTYLE));
    SetWindowLongA(hwnd, GWL_EXSTYLE,
                   static_cast<LONG>(accept ? exStyle | WS_EX_ACCEPTFILES : exStyle & ~WS_EX_ACCEPTFILES));
}

UINT DragQueryFileA(HDROP drop, UINT index, LPSTR buffer, UINT size) {
    DROPFILES header{};
    std::string_view names = NamesOf(drop, header);
    UINT count = 0;
    while (!names.empty() && names.front() != '\0') {
        const std::size_t end = names.find('\0');
        if (end == std::string_view::npos) break;  // a name without its terminator is no name
        const std::string_view name = names.substr(0, end);
        if (count == index) {
            // The length leaves out the terminating zero, so the caller needs a buffer one larger.
            if (buffer == nullptr) return static_cast<UINT>(name.size());
            if (size == 0) return 0;
            // A long name is cut to fit: "abcdef" with size 4 gives "abc", a zero, and the result
            // 3.
            const std::size_t n = std::min<std::size_t>(name.size(), size - 1);
            std::memcpy(buffer, name.data(), n);
            buffer[n] = '\0';
            return static_cast<UINT>(n);
        }
        ++count;
        names.remove_prefix(end + 1);
    }
    // The largest UINT asks for the number of names; an index past the last name gives 0.
    return index == 0xFFFFFFFFu ? count : 0;
}

BOOL DragQueryPoint(HDROP drop, LPPOINT point) {
    DROPFILES header{};
    if (NamesOf(drop, header).empty() || point == nullptr) return FALSE;
    *point = header.pt;
    return header.fNC ? FALSE : TRUE;
}

void DragFinish(HDROP drop) { GlobalFree(BlockOf(drop)); }
