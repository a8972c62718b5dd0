// The clipboard. Its contents live in the host, by format name, so that on a display other
// programs see what this one offers and this one sees theirs.
#include <algorithm>
#include <cstring>
#include <limits>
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
    std::size_t size = block.bytes.size();
    if (format == CF_TEXT && size > 0) {
        // memchr: a copied hex dump runs to hundreds of megabytes.
        const void* zero = std::memchr(block.bytes.data(), 0, size);
        if (zero != nullptr) size = static_cast<std::size_t>(static_cast<const std::uint8_t*>(zero) - block.bytes.data());
    }
    return {block.bytes.data(), size};
}

std::vector<std::uint8_t> HostBytes(UINT format, const GlobalBlock& block) {
    const std::span<const std::uint8_t> part = HostPart(format, block);
    return {part.begin(), part.end()};
}

void ReleaseBlocks(std::vector<std::pair<UINT, HGLOBAL>>& blocks) {
    for (const auto& [format, handle] : blocks) {
        State().globals.erase(Key(handle));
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
            items.push_back(host::ClipboardItem{name, HostBytes(format, *block)});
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
    std::optional<std::vector<std::uint8_t>> bytes = s.host->ReadClipboard(name);
    if (!bytes) {
        return nullptr;
    }
    // Our own block, while the host still holds what we gave it.
    for (const auto& [f, handle] : c.items) {
        const GlobalBlock* block = FindGlobal(handle);
        if (f == format && block != nullptr && std::ranges::equal(HostPart(format, *block), *bytes)) {
            return handle;
        }
    }
    if (format == CF_TEXT) {
        bytes->push_back(0);
    }
    for (const auto& [f, handle] : c.readCache) {
        const GlobalBlock* block = FindGlobal(handle);
        if (f == format && block != nullptr && block->bytes == *bytes) {
            return handle;
        }
    }
    // The host's copy becomes the block itself rather than being copied once more.
    if (bytes->size() > MAX_CLIPBOARD_BLOCK) {
        return nullptr;
    }
    HGLOBAL handle = AllocGlobal(GMEM_MOVEABLE, nullptr, 0);
    if (handle == nullptr) {
        return nullptr;
    }
    GlobalBlock* block = FindGlobal(handle);
    block->bytes = std::move(*bytes);
    block->ownedByClipboard = true;
    c.readCache.emplace_back(format, handle);
    return handle;
}

HGLOBAL win::internal::CopyClipboardData(UINT format) {
    // Text blocks of our own may hold bytes after their zero that the host never saw, so
    // text goes the long way, through the clipboard's block.
    if (format == CF_TEXT) {
        HANDLE block = GetClipboardData(format);
        const GlobalBlock* b = FindGlobal(block);
        return b != nullptr ? AllocGlobal(GMEM_MOVEABLE, b->bytes.data(), b->bytes.size()) : nullptr;
    }
    // Any other block, our own, cached or new, holds exactly the host's bytes.
    DesktopState& s = State();
    const std::string name = FormatName(format);
    if (!s.clipboard.open || name.empty()) {
        return nullptr;
    }
    std::optional<std::vector<std::uint8_t>> bytes = s.host->ReadClipboard(name);
    if (!bytes || bytes->size() > MAX_CLIPBOARD_BLOCK) {
        return nullptr;
    }
    HGLOBAL handle = AllocGlobal(GMEM_MOVEABLE, nullptr, 0);
    if (handle != nullptr) {
        FindGlobal(handle)->bytes = std::move(*bytes);
    }
    return handle;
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
