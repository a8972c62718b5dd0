/*
 * Collects global memory blocks and delayed formats in a source object, hands them to the
 * clipboard in one go, and reads clipboard contents back as blocks, files or format lists. Each
 * block has one owner at a time: the source until SetClipboard, then the clipboard for the ones it
 * accepts. The handed-over source is kept in the shared framework state until another replaces it
 * or AfxOleTerm drops it. Readers hold no clipboard handle between calls; each read opens and
 * closes the clipboard itself.
 */
#include "platform/afx/oleclip.h"

#include "platform/afx/exceptions.h"
#include "platform/afx/handlemap.h"
#include "platform/win/clipboard.h"
#include "platform/win/core/clipboard_io.h"
#include "platform/win/core/globalmem.h"

using afx::internal::State;

IMPLEMENT_DYNAMIC(COleDataSource, CCmdTarget)

BOOL AfxOleInit() { return TRUE; }

void AfxOleTerm() {
    if (auto* state = State()) {
        state->clipboardSource.reset();
    }
}

COleDataSource::~COleDataSource() { Empty(); }

void COleDataSource::CacheGlobalData(UINT cfFormat, HGLOBAL hGlobal) {
    if (hGlobal == nullptr) {
        return;
    }
    for (Item& item : items) {
        if (item.format == cfFormat) {
            // Caching the same handle again must not free the block that is about to be stored.
            if (item.block != hGlobal) {
                ::GlobalFree(item.block);
            }
            // Assigning a whole new Item also drops the renderer of an earlier delayed offer for
            // this format.
            item = Item{cfFormat, hGlobal};
            return;
        }
    }
    items.push_back(Item{cfFormat, hGlobal});
}

void COleDataSource::DelayRenderFrom(UINT cfFormat, UINT fromFormat, ULONGLONG size, PartRenderer render) {
    // fromFormat is recorded without looking for its block; a null block is what marks the item as
    // delayed when SetClipboard walks the list.
    Item delayed{cfFormat, nullptr, fromFormat, size, std::move(render)};
    for (Item& item : items) {
        if (item.format == cfFormat) {
            ::GlobalFree(item.block);
            item = std::move(delayed);
            return;
        }
    }
    items.push_back(std::move(delayed));
}

void COleDataSource::Empty() {
    for (Item& item : items) {
        ::GlobalFree(item.block);
    }
    items.clear();
}

void COleDataSource::SetClipboard() {
    // From here on the clipboard owns this source, whether or not the clipboard takes it.
    std::unique_ptr<COleDataSource> self(this);
    auto* state = State();
    if (state == nullptr || !::OpenClipboard(nullptr)) {
        AfxThrowResourceException();
    }
    ::EmptyClipboard();
    for (Item& item : items) {
        if (item.block == nullptr) {
            win::internal::SetClipboardRenderer(item.format, item.from, item.size, std::move(item.render));
        } else if (::SetClipboardData(item.format, item.block) == nullptr) {
            ::GlobalFree(item.block);  // refused: still ours
        }
    }
    // Emptying the list first matters because the destructor calls Empty, which would otherwise
    // free blocks the clipboard now owns.
    items.clear();  // the blocks the clipboard took are its own now
    ::CloseClipboard();
    // Storing self destroys the source held before. If this source is already the one held, self
    // lets go instead, so that two owners never delete the same object.
    if (state->clipboardSource.get() != this) {
        state->clipboardSource = std::move(self);
    } else {
        self.release();
    }
}

COleDataSource* COleDataSource::GetClipboardOwner() {
    auto* state = State();
    return state != nullptr ? state->clipboardSource.get() : nullptr;
}

BOOL COleDataObject::AttachClipboard() {
    attached = true;
    return TRUE;
}

void COleDataObject::Release() { attached = false; }

BOOL COleDataObject::IsDataAvailable(UINT cfFormat) const {
    return attached && ::IsClipboardFormatAvailable(cfFormat);
}

HGLOBAL COleDataObject::GetGlobalData(UINT cfFormat) const {
    if (!attached || !::OpenClipboard(nullptr)) {
        return nullptr;
    }
    // The caller's copy is made straight from the clipboard's bytes, without a block between.
    HGLOBAL copy = win::internal::CopyClipboardData(cfFormat);
    ::CloseClipboard();
    return copy;
}

namespace {

// The clipboard's bytes for a format, read as they arrive.
class ClipboardFile final : public CFile {
public:
    explicit ClipboardFile(std::unique_ptr<win::internal::ClipboardStream> stream) : stream_(std::move(stream)) {}

    UINT Read(void* lpBuf, UINT nCount) override {
        const SIZE_T got = stream_->Read(static_cast<BYTE*>(lpBuf), nCount);
        position_ += got;
        // A short read means either the end of the data or a broken transfer, and only Failed
        // tells them apart. The position already counts the bytes that did arrive.
        if (got < nCount && stream_->Failed()) AfxThrowFileException(CFileException::hardIO);
        return static_cast<UINT>(got);
    }
    void Write(const void*, UINT) override { AfxThrowNotSupportedException(); }
    void Flush() override {}
    // The bytes come once and in order, so seeking and asking for a length raise an exception
    // instead of returning a made-up answer.
    std::uint64_t Seek(std::int64_t, UINT) override { AfxThrowNotSupportedException(); }
    std::uint64_t GetPosition() const override { return position_; }
    std::uint64_t GetLength() const override { AfxThrowNotSupportedException(); }
    void SetLength(std::uint64_t) override { AfxThrowNotSupportedException(); }
    void Close() override {}
    void Abort() override {}

private:
    std::unique_ptr<win::internal::ClipboardStream> stream_;
    std::uint64_t position_ = 0;
};

}  // namespace

std::unique_ptr<CFile> COleDataObject::GetFileData(UINT cfFormat) const {
    if (!attached || !::OpenClipboard(nullptr)) {
        return nullptr;
    }
    // The stream is obtained while the clipboard is open but read after it is closed, so a slow
    // reader does not keep the clipboard open.
    std::unique_ptr<win::internal::ClipboardStream> stream = win::internal::OpenClipboardStream(cfFormat);
    ::CloseClipboard();
    return stream ? AfxMakeUnique<ClipboardFile>(std::move(stream)) : nullptr;
}

std::vector<UINT> COleDataObject::GetFormats() const {
    std::vector<UINT> formats;
    if (!attached || !::OpenClipboard(nullptr)) {
        return formats;
    }
    // Zero starts the enumeration, each format passed back yields the one after it, and zero ends
    // it.
    for (UINT f = ::EnumClipboardFormats(0); f != 0; f = ::EnumClipboardFormats(f)) {
        formats.push_back(f);
    }
    ::CloseClipboard();
    return formats;
}
