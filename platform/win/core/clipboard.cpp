// The clipboard. Its contents live in the host, by format name, so that on a display other
// programs see what this one offers and this one sees theirs.
#include <algorithm>
#include <cstring>
#include <new>
#include <span>
#include <string>
#include <strings.h>

#include "platform/win/clipboard.h"
#include "platform/win/core/clipboard_io.h"
#include "platform/win/core/globalmem.h"
#include "platform/win/internal/state.h"

using namespace win::internal;

namespace {

// Maps clipboard format numbers to the host's format names and moves data between global memory
// blocks and the host. A program opens the clipboard, empties it and sets blocks or renderers;
// each such change goes into the item list and is then offered to the host by OfferToHost. Reads
// ask the host first, because another program may have replaced the contents, and only then reuse
// a block from the item list or the read cache. Blocks in both lists belong to the clipboard and
// are freed by EmptyClipboard or when their format is set again.
constexpr UINT FIRST_REGISTERED = 0xC000;
constexpr UINT LAST_REGISTERED = 0xFFFF;
const std::string PREDEFINED_PREFIX = "application/x-corvane-clipboard-format-";
using Entry = ClipboardState::Entry;

// An empty result marks a format the clipboard cannot handle: zero, or a number at or above 0xC000
// that was never registered. Callers take it as a refusal. Other numbers below 0xC000 are written
// into the name, so format 8 ends in "-8".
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

// The reverse of FormatName. A name not seen before is registered on the spot, so that a format
// offered by another program gets a number too; 0 means the table is full or the name is empty.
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
    // For text, the bytes 'a', 'b', 0, 'x' give a span of 2. Text without a zero is passed whole,
    // as is any other format.
    std::span<const std::uint8_t> bytes = block.bytes.Bytes();
    if (format == CF_TEXT && !bytes.empty()) {
        // memchr: a copied hex dump runs to hundreds of megabytes.
        const void* zero = std::memchr(bytes.data(), 0, bytes.size());
        if (zero != nullptr) bytes = bytes.first(static_cast<std::size_t>(static_cast<const std::uint8_t*>(zero) - bytes.data()));
    }
    return bytes;
}

HGLOBAL HandleOf(const Entry& entry) { return entry.handle; }
HGLOBAL HandleOf(const ClipboardState::CachedRead& read) { return read.handle; }

// A new block holding an item's bytes, text with its terminating zero, read straight into it.
HGLOBAL BlockOfItem(UINT format, const host::ClipboardItem& item) {
    const std::size_t terminator = format == CF_TEXT ? 1 : 0;
    const std::uint64_t size = item.Size();
    // The room for the terminator is taken off the limit instead of added to the size, so a huge
    // size from the host cannot wrap round and pass the check.
    if (size > MAX_GLOBAL_BLOCK_SIZE - terminator) {
        return nullptr;
    }
    try {
        // The buffer starts zeroed and the read fills only `size` bytes, so for text the last byte
        // is already the terminator: "abc" makes a block of 4 bytes.
        host::ByteBuffer bytes = host::ByteBuffer::Zeroed(static_cast<std::size_t>(size) + terminator);
        item.Read(0, bytes.data(), static_cast<std::size_t>(size));
        return AllocGlobal(GMEM_MOVEABLE, std::move(bytes));
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

// A format made from another format's block: what the host is given to read it with.
class DerivedFormat final : public host::ClipboardRenderer {
public:
    // `size` counts all the bytes the renderer can make, `shown` those offered to the host. The
    // two differ by one for text that is not empty. The shared source bytes are held here, so
    // rendering does not depend on the source block staying in the clipboard.
    DerivedFormat(host::SharedBytes source, std::uint64_t size, std::uint64_t shown, PartRenderer render)
        : source_(std::move(source)), size_(size), shown_(shown), render_(std::move(render)) {}

    // What the host offers: a text without its terminating zero.
    std::uint64_t Size() const override { return shown_; }
    void Render(std::uint64_t offset, std::uint8_t* out, std::size_t size) const override {
        if (size > 0) render_(std::span<const BYTE>(source_.data(), source_.size()), offset, out, size);
    }
    // The block this program gets when it reads the format whole: all of its bytes.
    HGLOBAL MakeBlock() const {
        if (size_ > MAX_GLOBAL_BLOCK_SIZE) return nullptr;
        try {
            host::ByteBuffer bytes = host::ByteBuffer::Zeroed(static_cast<std::size_t>(size_));
            Render(0, bytes.data(), bytes.size());
            return AllocGlobal(GMEM_MOVEABLE, std::move(bytes));
        } catch (const std::bad_alloc&) {
            return nullptr;
        }
    }

private:
    host::SharedBytes source_;
    std::uint64_t size_;
    std::uint64_t shown_;
    PartRenderer render_;
};

// Frees the blocks in the global table as well as the list, so handles given out from these
// entries stop being valid. Entries with no block yet are passed over.
template <typename Item>
void ReleaseBlocks(std::vector<Item>& blocks) {
    for (const Item& item : blocks) {
        if (HGLOBAL handle = HandleOf(item)) State().globals.erase(Key(handle));
    }
    blocks.clear();
}

// Hands over the full list each time, not just the entry that changed.
void OfferToHost() {
    DesktopState& s = State();
    std::vector<host::ClipboardItem> items;
    for (const Entry& entry : s.clipboard.items) {
        const std::string name = FormatName(entry.format);
        if (name.empty()) continue;
        // A renderer is offered even after its block has been made, so the host keeps the same
        // object; GetClipboardData relies on that to recognise the entry as its own.
        if (entry.rendered) {
            items.push_back(host::ClipboardItem{name, {}, entry.rendered});
        } else if (const GlobalBlock* block = FindGlobal(entry.handle)) {
            // The host shares the block's bytes: the clipboard owns the block from now on.
            items.push_back(host::ClipboardItem{name, block->bytes.Share(HostPart(entry.format, *block).size()), nullptr});
        }
    }
    s.host->SetClipboard(std::move(items));
}

}  // namespace

// The position in the table is the format number, the first name getting 0xC000, so names must not
// be removed or reordered. Asking again for a name, in any letter case, returns the same number.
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
    // The table holds 0x4000 names, for the numbers 0xC000 to 0xFFFF; the next one is refused.
    if (names.size() > LAST_REGISTERED - FIRST_REGISTERED) {
        return 0;
    }
    names.emplace_back(name);
    return static_cast<UINT>(FIRST_REGISTERED + names.size() - 1);
}

// Answers for registered formats only. A long name is cut to fit: 4 bytes of buffer take 3
// characters and the zero.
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

// A second open is refused until CloseClipboard, even for the same owner.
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

// Also frees the blocks cached from earlier reads, so no handle got from GetClipboardData may be
// used after this.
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

// On success the block passes to the clipboard and the caller must no longer free it. On null
// nothing has changed and the block is still the caller's.
HANDLE SetClipboardData(UINT format, HANDLE handle) {
    ClipboardState& c = State().clipboard;
    GlobalBlock* block = FindGlobal(handle);
    if (!c.open || block == nullptr || format == 0 || FormatName(format).empty()) {
        return nullptr;
    }
    block->ownedByClipboard = true;
    block->locks = 0;
    const auto same = std::find_if(c.items.begin(), c.items.end(), [format](const Entry& e) { return e.format == format; });
    if (same != c.items.end()) {
        // Setting the very same handle again must not free it, since the entry goes on using it.
        if (same->handle != nullptr && same->handle != handle) {
            State().globals.erase(Key(same->handle));
        }
        same->handle = handle;
        // A plain block takes the place of any renderer the format had; left in, the renderer
        // would still be the one offered.
        same->rendered = nullptr;
    } else {
        c.items.push_back(Entry{format, handle, nullptr});
    }
    OfferToHost();
    return handle;
}

BOOL win::internal::SetClipboardRenderer(UINT format, UINT sourceFormat, ULONGLONG size, PartRenderer render) {
    ClipboardState& c = State().clipboard;
    // The source needs a block of its own. A rendered format counts only after GetClipboardData
    // has made its block.
    const auto source = std::find_if(c.items.begin(), c.items.end(),
                                     [sourceFormat](const Entry& e) { return e.format == sourceFormat && e.handle != nullptr; });
    if (!c.open || format == 0 || format == sourceFormat || FormatName(format).empty() || source == c.items.end() ||
        size > MAX_GLOBAL_BLOCK_SIZE) {
        return FALSE;
    }
    const GlobalBlock* block = FindGlobal(source->handle);
    if (block == nullptr) return FALSE;
    // Text of 4 bytes with its zero is shown to the host as 3, matching what HostPart does for
    // ordinary blocks.
    const std::uint64_t shown = format == CF_TEXT && size > 0 ? size - 1 : size;
    auto rendered = std::make_shared<const DerivedFormat>(block->bytes.Share(block->bytes.size()), size, shown,
                                                          std::move(render));
    const auto same = std::find_if(c.items.begin(), c.items.end(), [format](const Entry& e) { return e.format == format; });
    if (same != c.items.end()) {
        // The old block belongs to the contents being replaced; the new one is made only when this
        // program first reads the format.
        if (same->handle != nullptr) State().globals.erase(Key(same->handle));
        same->handle = nullptr;
        same->rendered = std::move(rendered);
    } else {
        c.items.push_back(Entry{format, nullptr, std::move(rendered)});
    }
    OfferToHost();
    return TRUE;
}

// The block returned stays the clipboard's, so the caller must not free it. Null means the
// clipboard is not open, the host does not offer the format, or no block could be made.
HANDLE GetClipboardData(UINT format) {
    DesktopState& s = State();
    ClipboardState& c = s.clipboard;
    const std::string name = FormatName(format);
    if (!c.open || name.empty()) {
        return nullptr;
    }
    std::optional<host::ClipboardItem> item = s.host->ReadClipboardItem(name);
    if (!item) {
        return nullptr;
    }
    // Our own, while the host still offers what we gave it.
    for (Entry& entry : c.items) {
        if (entry.format != format) continue;
        if (entry.rendered) {
            // The same renderer object coming back shows that the host still holds our offer;
            // otherwise the contents are someone else's and the search goes on.
            if (item->rendered != entry.rendered) continue;
            // Read whole in this program: made once, then kept as the format's block.
            if (entry.handle == nullptr) {
                entry.handle = static_cast<const DerivedFormat&>(*entry.rendered).MakeBlock();
                if (GlobalBlock* made = FindGlobal(entry.handle)) made->ownedByClipboard = true;
            }
            return entry.handle;
        }
        if (const GlobalBlock* block = FindGlobal(entry.handle)) {
            // The comparison uses the part the host was given, so a text block with bytes after
            // its zero still matches and is returned whole.
            const std::span<const std::uint8_t> part = HostPart(format, *block);
            if (!item->rendered && (item->bytes.Holds(part) || std::ranges::equal(part, item->bytes))) return entry.handle;
        }
    }
    // Reading unchanged contents again gives the same handle instead of another copy. Cached
    // blocks pile up as the contents change, until EmptyClipboard frees them.
    for (const ClipboardState::CachedRead& read : c.readCache) {
        if (!item->rendered && read.format == format && read.source == item->bytes && FindGlobal(read.handle) != nullptr) {
            return read.handle;
        }
    }
    HGLOBAL handle = BlockOfItem(format, *item);
    if (handle == nullptr) {
        return nullptr;
    }
    FindGlobal(handle)->ownedByClipboard = true;
    c.readCache.push_back({format, handle, item->rendered ? host::SharedBytes() : std::move(item->bytes)});
    return handle;
}

// Gives the caller a separate block not marked as the clipboard's, so it outlasts EmptyClipboard
// and is the caller's to free.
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
    const std::optional<host::ClipboardItem> item = s.host->ReadClipboardItem(name);
    return item ? BlockOfItem(format, *item) : nullptr;
}

namespace {

class StreamOfReader final : public win::internal::ClipboardStream {
public:
    explicit StreamOfReader(std::unique_ptr<host::ClipboardReader> reader) : reader_(std::move(reader)) {}
    SIZE_T Read(BYTE* out, SIZE_T size) override { return reader_->Read(out, size); }
    bool Failed() const override { return reader_->Failed(); }

private:
    std::unique_ptr<host::ClipboardReader> reader_;
};

}  // namespace

std::unique_ptr<win::internal::ClipboardStream> win::internal::OpenClipboardStream(UINT format) {
    DesktopState& s = State();
    const std::string name = FormatName(format);
    if (!s.clipboard.open || name.empty()) {
        return nullptr;
    }
    std::unique_ptr<host::ClipboardReader> reader;
    if (format == CF_TEXT) {
        // The text as its block holds it, terminating zero included.
        if (const GlobalBlock* b = FindGlobal(GetClipboardData(format))) {
            // The stream shares the block's bytes, so it can be read on after the block has been
            // freed.
            reader = host::ReaderOf(host::ClipboardItem{name, b->bytes.Share(b->bytes.size()), nullptr});
        }
    } else {
        reader = s.host->OpenClipboardReader(name);
    }
    return reader ? std::make_unique<StreamOfReader>(std::move(reader)) : nullptr;
}

// Works without opening the clipboard, as it only looks at the names the host lists.
BOOL IsClipboardFormatAvailable(UINT format) {
    const std::string name = FormatName(format);
    if (name.empty()) {
        return FALSE;
    }
    const std::vector<std::string> formats = State().host->ClipboardFormats();
    return std::find(formats.begin(), formats.end(), name) != formats.end() ? TRUE : FALSE;
}

// Start with 0 and pass back each result to get the next. If the host lists text and then a name
// registered as 0xC000, the calls give CF_TEXT, 0xC000 and 0. A format that is not in the list
// also ends with 0.
UINT EnumClipboardFormats(UINT format) {
    const std::vector<std::string> names = State().host->ClipboardFormats();
    bool takeNext = format == 0;
    for (const std::string& name : names) {
        const UINT id = FormatOfName(name);
        // A name that can get no number is skipped, since returning 0 would end the caller's loop
        // early.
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
