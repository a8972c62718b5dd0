// CCorvaneBase: Copy (raw "BinaryData" and a plain-text hex dump), Paste (only "BinaryData",
// overwriting in place up to the end of the data), Select all, the control's own shortcuts
// (Ctrl+A/C/V, and Ctrl+Z/Y/Shift+Z for undo and redo), the enabled states of these commands
// in a menu, and the Copy/Paste context menu with its customisation hook.
#include <algorithm>
#include <cstring>
#include <memory>
#include <span>
#include <string>
#include <utility>

#include "control/CorvaneBase.h"
#include "control/hex_text.h"
#include "platform/afx/exceptions.h"
#include "platform/afx/file.h"
#include "platform/afx/ids.h"
#include "platform/afx/menu.h"
#include "platform/afx/oleclip.h"
#include "platform/afx/prompt.h"

namespace {

constexpr UINT CLIPBOARD_BLOCK_FLAGS = GMEM_MOVEABLE | GMEM_ZEROINIT | GMEM_DDESHARE;  // 0x2042
constexpr UINT GRAYED_ITEM = MF_DISABLED | MF_GRAYED;
constexpr std::uint32_t COUNT_FIELD_SIZE = 4;

// A movable global block that is freed unless it was handed on.
class GlobalBlock {
public:
    explicit GlobalBlock(SIZE_T bytes) : handle(::GlobalAlloc(CLIPBOARD_BLOCK_FLAGS, bytes)) {}
    explicit GlobalBlock(HGLOBAL adopted) : handle(adopted) {}
    ~GlobalBlock() {
        if (handle != nullptr) ::GlobalFree(handle);
    }
    GlobalBlock(const GlobalBlock&) = delete;
    GlobalBlock& operator=(const GlobalBlock&) = delete;

    HGLOBAL Get() const { return handle; }
    HGLOBAL Release() { return std::exchange(handle, nullptr); }

private:
    HGLOBAL handle;
};

// GlobalLock for the lifetime of the object.
class BlockLock {
public:
    explicit BlockLock(HGLOBAL block)
        : handle(block), bytes(static_cast<std::uint8_t*>(::GlobalLock(block))) {}
    ~BlockLock() {
        if (bytes != nullptr) ::GlobalUnlock(handle);
    }
    BlockLock(const BlockLock&) = delete;
    BlockLock& operator=(const BlockLock&) = delete;

    std::uint8_t* Bytes() const { return bytes; }

private:
    HGLOBAL handle;
    std::uint8_t* bytes;
};

void WriteCount(std::uint8_t* out, std::uint32_t n) {
    out[0] = static_cast<std::uint8_t>(n);
    out[1] = static_cast<std::uint8_t>(n >> 8);
    out[2] = static_cast<std::uint8_t>(n >> 16);
    out[3] = static_cast<std::uint8_t>(n >> 24);
}

std::uint32_t ReadCount(const std::uint8_t* in) {
    return static_cast<std::uint32_t>(in[0]) | (static_cast<std::uint32_t>(in[1]) << 8) |
           (static_cast<std::uint32_t>(in[2]) << 16) | (static_cast<std::uint32_t>(in[3]) << 24);
}

// Copy found no room for the selection: the user is told, the clipboard keeps what it had.
void TellCopyTooLarge(std::uint32_t count) {
    afx::ShowMessageBox("The selection of " + std::to_string(count) +
                            " bytes is too large to copy to the clipboard. The clipboard was left as it was.",
                        MB_OK | MB_ICONEXCLAMATION);
}

void TellPasteTooLarge(std::uint32_t count) {
    afx::ShowMessageBox("There is no room in memory to paste " + std::to_string(count) +
                            " bytes. Nothing was pasted.",
                        MB_OK | MB_ICONEXCLAMATION);
}

void TellPasteBrokenOff() {
    afx::ShowMessageBox("The bytes on the clipboard could not be read to the end: the program that offers them "
                        "stopped sending them. Nothing was pasted.",
                        MB_OK | MB_ICONEXCLAMATION);
}

// The text of a copy, made from its "BinaryData" block (the selection as it was at the
// copy) when a program reads it: any part of the dump, then the terminating zero.
void RenderCopiedText(const corvane::HexDumpLayout& layout, std::span<const BYTE> block, ULONGLONG offset, BYTE* out,
                      SIZE_T size) {
    const std::uint64_t text = layout.Length();
    if (offset < text) {
        const auto n = static_cast<SIZE_T>(std::min<std::uint64_t>(size, text - offset));
        if (block.size() >= COUNT_FIELD_SIZE + layout.count) {
            corvane::RenderHexDump(layout, block.data() + COUNT_FIELD_SIZE, offset, reinterpret_cast<char*>(out), n);
        } else {
            std::memset(out, 0, n);  // not the block it was made for
        }
        out += n;
        size -= n;
    }
    std::memset(out, 0, size);
}

}  // namespace

void CCorvaneBase::CmdCopy() {
    if (selectionBegin == NO_ADDRESS || selectionEnd == NO_ADDRESS || data == nullptr) {
        return;
    }
    // Ends stored in reverse order by SelectRange are copied in address order.
    const std::uint32_t first = std::min(selectionBegin, selectionEnd);
    const std::uint32_t last = std::max(selectionBegin, selectionEnd);
    if (last >= dataLength) {
        return;
    }
    const std::uint32_t count = last - first + 1;

    // The one copy a copy makes: the selected bytes as they are now, behind their count. The
    // text is made from this block only when a program reads it, so no later edit changes
    // what either format holds.
    GlobalBlock raw(static_cast<SIZE_T>(count) + COUNT_FIELD_SIZE);
    if (raw.Get() == nullptr) {
        TellCopyTooLarge(count);  // the clipboard keeps what it had
        return;
    }
    {
        BlockLock lock(raw.Get());
        if (lock.Bytes() == nullptr) return;
        WriteCount(lock.Bytes(), count);
        std::memcpy(lock.Bytes() + COUNT_FIELD_SIZE, data + first, count);
    }

    // "BinaryData" first, then the text; the clipboard takes the source and the block.
    const corvane::HexDumpLayout layout = corvane::DumpLayout(first, last, bytesPerRow);
    std::unique_ptr<COleDataSource> source = AfxMakeUnique<COleDataSource>();
    source->CacheGlobalData(binaryClipboardFormat, raw.Release());
    source->DelayRenderFrom(CF_TEXT, binaryClipboardFormat, layout.Length() + 1,
                            [layout](std::span<const BYTE> block, ULONGLONG offset, BYTE* out, SIZE_T size) {
                                RenderCopiedText(layout, block, offset, out, size);
                            });
    source.release()->SetClipboard();
}

void CCorvaneBase::CmdPaste() {
    if (readOnly || data == nullptr) {
        return;
    }
    COleDataObject clipboard;
    if (!clipboard.AttachClipboard()) {
        return;
    }
    const auto format = binaryClipboardFormat;
    if (!clipboard.IsDataAvailable(format)) {
        return;
    }
    const std::uint32_t target = HasSelection() ? selectionBegin : caretAddress;
    if (target >= dataLength) {
        return;
    }
    std::unique_ptr<CFile> file = clipboard.GetFileData(format);
    clipboard.Release();
    if (!file) {
        return;
    }

    std::uint32_t n = 0;
    try {
        // The block may come from another program: one without a whole count field is
        // ignored, and one holding fewer bytes than its count pastes the bytes it holds.
        std::uint8_t countField[COUNT_FIELD_SIZE];
        if (file->Read(countField, COUNT_FIELD_SIZE) < COUNT_FIELD_SIZE) {
            return;
        }
        // The paste is cut off at the end of the data. Compared as a distance, so a target
        // near the top of the 32-bit range cannot wrap the sum past the end.
        n = std::min(ReadCount(countField), dataLength - target);
        if (n > 0) {
            n = PasteFrom(*file, target, n);
        }
    } catch (const CFileException&) {
        TellPasteBrokenOff();
        return;
    }
    if (n == 0) {
        // Nothing written: selection, caret and display stay as they are, no notification.
        return;
    }
    SelectRange(target, target + n - 1, true, false);
    PlaceCaret(target + n - 1, false);
    history.SetPlaceAfter(CurrentPlace());
    InvalidateAll();
    SendNotification(EN_CHANGE);
}

std::uint32_t CCorvaneBase::PasteFrom(CFile& file, std::uint32_t target, std::uint32_t count) {
    const bool keepable = history.CanKeep(count);
    if (keepable && KeepForUndo(corvane::EditKind::Paste, target, count)) {
        // The bytes go straight from the clipboard over the data; what they replace is kept,
        // so a transfer that breaks off puts it back.
        UINT got = 0;
        try {
            got = file.Read(data + target, count);
        } catch (const CFileException&) {
            history.TakeBackLast(data, dataLength);
            throw;
        }
        history.ShrinkLast(got);
        return got;
    }
    // Nothing keeps what the paste replaces (the user has been told, or is told below): the
    // bytes are read whole first, so that a transfer that breaks off changes nothing.
    GlobalBlock whole(count);
    BlockLock lock(whole.Get());
    if (lock.Bytes() == nullptr) {
        TellPasteTooLarge(count);
        return 0;
    }
    const UINT got = file.Read(lock.Bytes(), count);
    if (got > 0) {
        if (!keepable) KeepForUndo(corvane::EditKind::Paste, target, got);
        std::memcpy(data + target, lock.Bytes(), got);
    }
    return got;
}

void CCorvaneBase::CmdSelectAll() {
    if (dataLength == 0) {
        return;
    }
    SelectRange(0, dataLength - 1, false, true);
}

BOOL CCorvaneBase::PreTranslateMessage(MSG* msg) {
    if (msg->message == WM_KEYDOWN && ::GetKeyState(VK_CONTROL) < 0) {
        switch (msg->wParam) {
        case 'A':
            CmdSelectAll();
            return TRUE;
        case 'C':
            CmdCopy();
            return TRUE;
        case 'V':
            CmdPaste();
            return TRUE;
        case 'Y':
            CmdRedo();
            return TRUE;
        case 'Z':
            if (::GetKeyState(VK_SHIFT) < 0) {
                CmdRedo();
            } else {
                CmdUndo();
            }
            return TRUE;
        default:
            break;
        }
    }
    return CWnd::PreTranslateMessage(msg);
}

bool CCorvaneBase::ClipboardOffersBinaryData() const {
    COleDataObject clipboard;
    if (!clipboard.AttachClipboard()) {
        return false;
    }
    const bool offered = clipboard.IsDataAvailable(binaryClipboardFormat) != FALSE;
    clipboard.Release();
    return offered;
}

// The states of the context menu's items, for the same commands in any other menu.
void CCorvaneBase::OnUpdateCopy(CCmdUI* cmdUI) { cmdUI->Enable(HasSelection()); }

void CCorvaneBase::OnUpdatePaste(CCmdUI* cmdUI) {
    cmdUI->Enable(!readOnly && ClipboardOffersBinaryData());
}

void CCorvaneBase::OnUpdateSelectAll(CCmdUI* cmdUI) { cmdUI->Enable(dataLength > 0); }

void CCorvaneBase::OnContextMenu(CWnd* /*wnd*/, CPoint screenPoint) {
    CPoint menuPoint = screenPoint;
    if (screenPoint.x == -1 && screenPoint.y == -1) {
        // Asked for from the keyboard: the selection and the caret stay.
        menuPoint = CPoint(KEYBOARD_MENU_POINT.x, KEYBOARD_MENU_POINT.y);
        ClientToScreen(&menuPoint);
    } else {
        CPoint client = screenPoint;
        ScreenToClient(&client);
        std::uint32_t address = 0;
        bool highNibble = true;
        PointToAddress(client, address, highNibble);
        const bool insideSelection =
            HasSelection() && selectionBegin <= address && address <= selectionEnd;
        if (!insideSelection) {
            if (HasSelection()) {
                SelectRange(NO_ADDRESS, NO_ADDRESS, false, true);
            }
            PlaceCaret(address, true);
        }
    }

    CMenu menu;
    if (!menu.CreatePopupMenu()) {
        return;
    }
    menu.AppendMenu(MF_STRING | (HasSelection() ? 0 : GRAYED_ITEM), ID_EDIT_COPY, copyLabel);
    const bool canPaste = ClipboardOffersBinaryData();
    menu.AppendMenu(MF_STRING | (canPaste && !readOnly ? 0 : GRAYED_ITEM), ID_EDIT_PASTE,
                    pasteLabel);
    CustomizeContextMenu(&menu);
    menu.TrackPopupMenu(TPM_LEFTALIGN | TPM_LEFTBUTTON, menuPoint.x, menuPoint.y, this);
    menu.DestroyMenu();
}
