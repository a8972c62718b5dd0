/*
 * Serves a clipboard item's bytes piecewise or whole, whether held or rendered on request. A
 * reader owns its item and tracks the position. The host defaults chain: opening a reader asks for
 * the item, which asks for the shared bytes.
 */
#include <algorithm>
#include <cstring>
#include <utility>

#include "platform/host/host.h"

namespace host {

namespace {

class ItemReader final : public ClipboardReader {
public:
    // The size comes from item_, as the parameter is already moved from; item_ must stay declared
    // before size_.
    explicit ItemReader(ClipboardItem item) : item_(std::move(item)), size_(item_.Size()) {}

    std::size_t Read(std::uint8_t* out, std::size_t size) override {
        // With 8 of 10 bytes read, a request for 4 gives 2, the next 0.
        const auto n = static_cast<std::size_t>(std::min<std::uint64_t>(size, size_ - at_));
        item_.Read(at_, out, n);
        at_ += n;
        return n;
    }

private:
    ClipboardItem item_;
    std::uint64_t size_;
    std::uint64_t at_ = 0;
};

}  // namespace

void ClipboardItem::Read(std::uint64_t offset, std::uint8_t* out, std::size_t size) const {
    if (size == 0) return;
    if (rendered) {
        rendered->Render(offset, out, size);
    } else {
        std::memcpy(out, bytes.data() + offset, size);
    }
}

SharedBytes ClipboardItem::ReadAll() const {
    if (!rendered) return bytes;
    ByteBuffer all = ByteBuffer::Zeroed(static_cast<std::size_t>(rendered->Size()));
    Read(0, all.data(), all.size());
    return all.Share(all.size());
}

std::unique_ptr<ClipboardReader> ReaderOf(ClipboardItem item) { return std::make_unique<ItemReader>(std::move(item)); }

std::optional<ClipboardItem> IHost::ReadClipboardItem(const std::string& format) {
    // An empty result still makes an item; only nullopt means none.
    std::optional<SharedBytes> bytes = ReadClipboard(format);
    if (!bytes) return std::nullopt;
    return ClipboardItem{format, std::move(*bytes), nullptr};
}

std::unique_ptr<ClipboardReader> IHost::OpenClipboardReader(const std::string& format) {
    std::optional<ClipboardItem> item = ReadClipboardItem(format);
    return item ? ReaderOf(std::move(*item)) : nullptr;
}

}  // namespace host
