// CCorvaneBase: Copy (raw "BinaryData" and a plain-text hex dump), Paste (only "BinaryData",
// overwriting in place up to the end of the data), Select all, the control's own shortcuts
// (Ctrl+A/C/V, and Ctrl+Z/Y/Shift+Z for undo and redo), the enabled states of these commands
// in a menu, and the Copy/Paste context menu with its customisation hook.
#include <algorithm>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <utility>

#include "control/CorvaneBase.h"
#include "control/hex_text.h"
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
    // A text that no clipboard block can hold is not built at all.
    if (corvane::HexDumpLength(first, last, bytesPerRow) + 1 > MAX_GLOBAL_BLOCK_SIZE) {
        TellCopyTooLarge(count);
        return;
    }

    std::string text;
    try {
        text = corvane::BuildHexDump(data, first, last, bytesPerRow);
    } catch (const std::bad_alloc&) {
        AfxThrowMemoryException();
    }

    GlobalBlock raw(static_cast<SIZE_T>(count) + COUNT_FIELD_SIZE);
    GlobalBlock plain(text.size() + 1);
    if (raw.Get() == nullptr || plain.Get() == nullptr) {
        TellCopyTooLarge(count);  // the clipboard keeps what it had
        return;
    }
    {
        BlockLock lock(raw.Get());
        if (lock.Bytes() == nullptr) return;
        WriteCount(lock.Bytes(), count);
        std::memcpy(lock.Bytes() + COUNT_FIELD_SIZE, data + first, count);
    }
    {
        BlockLock lock(plain.Get());
        if (lock.Bytes() == nullptr) return;
        std::memcpy(lock.Bytes(), text.data(), text.size());  // the zero fill terminates it
    }

    // "BinaryData" first, then the text; the clipboard takes the source and both blocks.
    auto source = std::make_unique<COleDataSource>();
    source->CacheGlobalData(binaryClipboardFormat, raw.Release());
    source->CacheGlobalData(CF_TEXT, plain.Release());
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
    GlobalBlock block(clipboard.GetGlobalData(format));
    clipboard.Release();
    if (block.Get() == nullptr) {
        return;
    }

    const std::uint32_t target = HasSelection() ? selectionBegin : caretAddress;
    if (target >= dataLength) {
        return;
    }

    BlockLock lock(block.Get());
    const SIZE_T blockSize = ::GlobalSize(block.Get());
    // The block may come from another program: one without a whole count field is ignored,
    // and one holding fewer bytes than its count pastes the bytes it holds.
    if (lock.Bytes() == nullptr || blockSize < COUNT_FIELD_SIZE) {
        return;
    }
    std::uint32_t n = ReadCount(lock.Bytes());
    const SIZE_T present = blockSize - COUNT_FIELD_SIZE;
    if (n > present) {
        n = static_cast<std::uint32_t>(present);
    }
    // The paste is cut off at the end of the data. Compared as a distance, so a target near
    // the top of the 32-bit range cannot wrap the sum past the end.
    if (n > dataLength - target) {
        n = dataLength - target;
    }
    if (n == 0) {
        // Nothing to write: selection, caret and display stay as they are, no notification.
        return;
    }

    KeepForUndo(corvane::EditKind::Paste, target, n);
    std::memcpy(data + target, lock.Bytes() + COUNT_FIELD_SIZE, n);
    SelectRange(target, target + n - 1, true, false);
    PlaceCaret(target + n - 1, false);
    history.SetPlaceAfter(CurrentPlace());
    InvalidateAll();
    SendNotification(EN_CHANGE);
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
