// The clipboard. Its contents live in the host, by format name, so that on a display other
// programs see what this one offers and this one sees theirs.
#include <algorithm>
#include <cstring>
#include <limits>
#include <new>
#include <span>
#include <string>
#include <strings.h>

#include "platform/win/clipboard.h"
#include "platform/win/core/globalmem.h"
#include "platform/win/internal/state.h"

using namespace win::internal;

namespace {

constexpr UINT FIRST_REGISTERED = 0xC000;
constexpr UINT LAST_REGISTERED = 0xFFFF;
const std::string PREDEFINED_PREFIX = "application/x-corvane-clipboard-format-";
// Clipboard blocks carry 32-bit sizes, as every global block does.
constexpr std::size_t MAX_CLIPBOARD_BLOCK = std::numeric_limits<std::int32_t>::max();

std::string FormatName(UINT format) {
    if (format == CF_TEXT) {
        return host::TEXT_FORMAT_NAME;
    }
    const auto& names = State().clipboard.formatNames;
    if (format >= FIRST_REGISTERED && format - FIRST_REGISTERED < names.size()) {
        return names[format - FIRST_REGISTERED];
    }
    if (format > 0 && format < FIRST_REGISTERED) {
        return PREDEFINED_PREFIX + std::to_string(format);
    }
    return {};
}

UINT FormatOfName(const std::string& name) {
    if (name == host::TEXT_FORMAT_NAME) {
        return CF_TEXT;
    }
    if (name.rfind(PREDEFINED_PREFIX, 0) == 0) {
        return static_cast<UINT>(std::stoul(name.substr(PREDEFINED_PREFIX.size())));
    }
    return RegisterClipboardFormatA(name.c_str());
}

// The part of a block the host gets: text without its terminating zero and what follows it.
std::span<const std::uint8_t> HostPart(UINT format, const GlobalBlock& block) {
    std::span<const std::uint8_t> bytes = block.bytes.Bytes();
    if (format == CF_TEXT && !bytes.empty()) {
        // memchr: a copied hex dump runs to hundreds of megabytes.
        const void* zero = std::memchr(bytes.data(), 0, bytes.size());
        if (zero != nullptr) bytes = bytes.first(static_cast<std::size_t>(static_cast<const std::uint8_t*>(zero) - bytes.data()));
    }
    return bytes;
}

HGLOBAL HandleOf(const std::pair<UINT, HGLOBAL>& item) { return item.second; }
HGLOBAL HandleOf(const ClipboardState::CachedRead& read) { return read.handle; }

// A new block holding the host's bytes for a format, text with its terminating zero. Other
// formats get a copy-on-write view of the host's bytes: nothing is copied until written.
HGLOBAL BlockOfHostBytes(UINT format, const host::SharedBytes& bytes) {
    const std::size_t terminator = format == CF_TEXT ? 1 : 0;
    if (bytes.size() > MAX_CLIPBOARD_BLOCK - terminator) {
        return nullptr;
    }
    try {
        if (terminator != 0) {
            host::ByteBuffer text = host::ByteBuffer::Zeroed(bytes.size() + 1);
            if (!bytes.empty()) std::memcpy(text.data(), bytes.data(), bytes.size());
            return AllocGlobal(GMEM_MOVEABLE, std::move(text));
        }
        return AllocGlobal(GMEM_MOVEABLE, host::ByteBuffer::CopyOf(bytes));
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

template <typename Entry>
void ReleaseBlocks(std::vector<Entry>& blocks) {
    for (const Entry& entry : blocks) {
        State().globals.erase(Key(HandleOf(entry)));
    }
    blocks.clear();
}

void OfferToHost() {
    DesktopState& s = State();
    std::vector<host::ClipboardItem> items;
    for (const auto& [format, handle] : s.clipboard.items) {
        const GlobalBlock* block = FindGlobal(handle);
        const std::string name = FormatName(format);
        if (block != nullptr && !name.empty()) {
            // The host shares the block's bytes: the clipboard owns the block from now on.
            items.push_back(host::ClipboardItem{name, block->bytes.Share(HostPart(format, *block).size())});
        }
    }
    s.host->SetClipboard(std::move(items));
}

}  // namespace

UINT RegisterClipboardFormatA(LPCSTR name) {
    if (name == nullptr || name[0] == '\0') {
        return 0;
    }
    auto& names = State().clipboard.formatNames;
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (strcasecmp(names[i].c_str(), name) == 0) {
            return static_cast<UINT>(FIRST_REGISTERED + i);
        }
    }
    if (names.size() > LAST_REGISTERED - FIRST_REGISTERED) {
        return 0;
    }
    names.emplace_back(name);
    return static_cast<UINT>(FIRST_REGISTERED + names.size() - 1);
}

int GetClipboardFormatNameA(UINT format, LPSTR buffer, int bufferSize) {
    const auto& names = State().clipboard.formatNames;
    if (buffer == nullptr || bufferSize <= 0 || format < FIRST_REGISTERED || format - FIRST_REGISTERED >= names.size()) {
        return 0;
    }
    const std::string& name = names[format - FIRST_REGISTERED];
    const int n = std::min<int>(static_cast<int>(name.size()), bufferSize - 1);
    std::memcpy(buffer, name.data(), static_cast<std::size_t>(n));
    buffer[n] = '\0';
    return n;
}

BOOL OpenClipboard(HWND owner) {
    ClipboardState& c = State().clipboard;
    if (c.open) {
        return FALSE;
    }
    c.open = true;
    c.openOwner = owner;
    return TRUE;
}

BOOL CloseClipboard() {
    ClipboardState& c = State().clipboard;
    if (!c.open) {
        return FALSE;
    }
    c.open = false;
    c.openOwner = nullptr;
    return TRUE;
}

BOOL EmptyClipboard() {
    ClipboardState& c = State().clipboard;
    if (!c.open) {
        return FALSE;
    }
    ReleaseBlocks(c.items);
    ReleaseBlocks(c.readCache);
    State().host->SetClipboard({});
    return TRUE;
}

HANDLE SetClipboardData(UINT format, HANDLE handle) {
    ClipboardState& c = State().clipboard;
    GlobalBlock* block = FindGlobal(handle);
    if (!c.open || block == nullptr || format == 0 || FormatName(format).empty()) {
        return nullptr;
    }
    block->ownedByClipboard = true;
    block->locks = 0;
    const auto same = std::find_if(c.items.begin(), c.items.end(), [format](const auto& item) { return item.first == format; });
    if (same != c.items.end()) {
        if (same->second != handle) {
            State().globals.erase(Key(same->second));
        }
        same->second = handle;
    } else {
        c.items.emplace_back(format, handle);
    }
    OfferToHost();
    return handle;
}

HANDLE GetClipboardData(UINT format) {
    DesktopState& s = State();
    ClipboardState& c = s.clipboard;
    const std::string name = FormatName(format);
    if (!c.open || name.empty()) {
        return nullptr;
    }
    std::optional<host::SharedBytes> bytes = s.host->ReadClipboard(name);
    if (!bytes) {
        return nullptr;
    }
    // Our own block, while the host still holds what we gave it.
    for (const auto& [f, handle] : c.items) {
        const GlobalBlock* block = FindGlobal(handle);
        if (f == format && block != nullptr) {
            const std::span<const std::uint8_t> part = HostPart(format, *block);
            if (bytes->Holds(part) || std::ranges::equal(part, *bytes)) return handle;
        }
    }
    for (const ClipboardState::CachedRead& read : c.readCache) {
        if (read.format == format && read.source == *bytes && FindGlobal(read.handle) != nullptr) {
            return read.handle;
        }
    }
    HGLOBAL handle = BlockOfHostBytes(format, *bytes);
    if (handle == nullptr) {
        return nullptr;
    }
    FindGlobal(handle)->ownedByClipboard = true;
    c.readCache.push_back({format, handle, std::move(*bytes)});
    return handle;
}

HGLOBAL win::internal::CopyClipboardData(UINT format) {
    DesktopState& s = State();
    const std::string name = FormatName(format);
    if (!s.clipboard.open || name.empty()) {
        return nullptr;
    }
    // Text blocks of our own may hold bytes after their zero that the host never saw, so
    // text is copied from the clipboard's block.
    if (format == CF_TEXT) {
        const GlobalBlock* b = FindGlobal(GetClipboardData(format));
        return b != nullptr ? AllocGlobal(GMEM_MOVEABLE, b->bytes.data(), b->bytes.size()) : nullptr;
    }
    // Any other block, our own, cached or new, holds exactly the host's bytes.
    const std::optional<host::SharedBytes> bytes = s.host->ReadClipboard(name);
    return bytes ? BlockOfHostBytes(format, *bytes) : nullptr;
}

BOOL IsClipboardFormatAvailable(UINT format) {
    const std::string name = FormatName(format);
    if (name.empty()) {
        return FALSE;
    }
    const std::vector<std::string> formats = State().host->ClipboardFormats();
    return std::find(formats.begin(), formats.end(), name) != formats.end() ? TRUE : FALSE;
}

UINT EnumClipboardFormats(UINT format) {
    const std::vector<std::string> names = State().host->ClipboardFormats();
    bool takeNext = format == 0;
    for (const std::string& name : names) {
        const UINT id = FormatOfName(name);
        if (id == 0) {
            continue;
        }
        if (takeNext) {
            return id;
        }
        takeNext = id == format;
    }
    return 0;
}

int CountClipboardFormats() { return static_cast<int>(State().host->ClipboardFormats().size()); }
