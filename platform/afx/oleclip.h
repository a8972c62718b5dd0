// The clipboard through data objects, over the window system's clipboard and global memory.
//
// COleDataSource collects blocks under formats; SetClipboard empties the clipboard and offers
// every block under its format, in the order they were cached. From then on the clipboard
// owns the data source and its blocks: allocate a source with new, and never use or delete it
// after SetClipboard (the framework deletes it when another source replaces it, at
// AfxOleTerm, or with the desktop). A source that is never put on the clipboard frees its
// blocks when destroyed.
//
// A source can also offer a format it makes only when a program reads it (DelayRenderFrom):
// from one of its cached blocks, a part at a time, straight into the reader's buffer.
//
// COleDataObject reads what the clipboard offers: AttachClipboard, then IsDataAvailable and
// GetGlobalData (a copy the caller frees with GlobalFree), or GetFileData (the bytes read as
// they arrive, straight into the caller's memory).
#pragma once

#include <memory>
#include <vector>

#include "platform/afx/cmdtarget.h"
#include "platform/afx/file.h"
#include "platform/win/core/clipboard_io.h"
#include "platform/win/types.h"

// Readies the clipboard classes; TRUE.
BOOL AfxOleInit();
// Deletes the data source the clipboard holds (its blocks stay with the window system's
// clipboard).
void AfxOleTerm();

class COleDataSource : public CCmdTarget {
    DECLARE_DYNAMIC(COleDataSource)
public:
    COleDataSource() = default;
    ~COleDataSource() override;  // frees blocks not handed to the clipboard

    // Keeps `hGlobal` (a GlobalAlloc block, now owned by the source) for `cfFormat`; a block
    // cached again for the same format replaces the earlier one, which is freed.
    void CacheGlobalData(UINT cfFormat, HGLOBAL hGlobal);
    // Offers `cfFormat`, `size` bytes in all (a text's terminating zero included), made from
    // the block cached for `fromFormat` only when a program reads them: `render` then writes
    // each part asked for straight into the reader's buffer, from the bytes of that block,
    // which stay as they were at the copy. `render` may be called after this source is gone,
    // so it uses nothing but its arguments and what it holds. A format whose block is missing
    // when the source goes on the clipboard is not offered.
    using PartRenderer = win::internal::PartRenderer;
    void DelayRenderFrom(UINT cfFormat, UINT fromFormat, ULONGLONG size, PartRenderer render);
    // Frees every cached block.
    void Empty();
    // Replaces the clipboard's contents with the cached blocks, in the order cached, and
    // hands this source to the clipboard. If the clipboard cannot be opened the blocks are
    // freed and the source is deleted all the same, and CResourceException is raised; the
    // previous contents stay.
    void SetClipboard();
    // The data source last handed to the clipboard by SetClipboard, or null.
    static COleDataSource* GetClipboardOwner();

private:
    struct Item {
        UINT format = 0;
        HGLOBAL block = nullptr;  // null for a delayed format
        UINT from = 0;
        ULONGLONG size = 0;
        PartRenderer render;
    };
    std::vector<Item> items;  // in the order offered
};

class COleDataObject {
public:
    COleDataObject() = default;
    ~COleDataObject() { Release(); }
    COleDataObject(const COleDataObject&) = delete;
    COleDataObject& operator=(const COleDataObject&) = delete;

    // Connects to the clipboard; TRUE (there is always a clipboard).
    BOOL AttachClipboard();
    void Release();
    BOOL IsAttached() const { return attached; }
    // Whether the clipboard offers the format (FALSE when not attached).
    BOOL IsDataAvailable(UINT cfFormat) const;
    // A new GlobalAlloc block holding a copy of the clipboard's block for the format, owned
    // by the caller; null when not attached, not offered or not readable.
    HGLOBAL GetGlobalData(UINT cfFormat) const;
    // The same bytes as a file read from its start, each Read putting the next of them
    // straight into the caller's memory as they arrive from the program that offers them;
    // Read raises CFileException when that transfer breaks off. Null when not attached or
    // not offered.
    std::unique_ptr<CFile> GetFileData(UINT cfFormat) const;
    // The formats offered, in the clipboard's order.
    std::vector<UINT> GetFormats() const;

private:
    bool attached = false;
};
