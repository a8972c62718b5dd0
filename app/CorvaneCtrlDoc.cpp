#include "app/CorvaneCtrlDoc.h"

#include <cerrno>
#include <cstdint>
#include <cstring>

#include "control/CorvaneBaseView.h"
#include "platform/afx/file.h"

IMPLEMENT_DYNCREATE(CCorvaneCtrlDoc, CDocument)

BEGIN_MESSAGE_MAP(CCorvaneCtrlDoc, CDocument)
END_MESSAGE_MAP()

CCorvaneCtrlDoc::CCorvaneCtrlDoc() = default;

CCorvaneCtrlDoc::~CCorvaneCtrlDoc() = default;

BOOL CCorvaneCtrlDoc::IsModified() { return CDocument::IsModified(); }

void CCorvaneCtrlDoc::SetModifiedFlag(BOOL modified) {
    CDocument::SetModifiedFlag(modified);
    if (!modified) {
        UpdateAllViews(nullptr, HINT_SAVED);
    }
}

BOOL CCorvaneCtrlDoc::OnNewDocument() {
    if (!CDocument::OnNewDocument()) {
        return FALSE;
    }
    constexpr std::uint32_t length = sizeof(EMPTY_DOCUMENT_TEXT);  // the text and its zero byte
    afx::PageBytes bytes = afx::AllocatePageBytes(length);
    std::memcpy(bytes.get(), EMPTY_DOCUMENT_TEXT, length);
    ReplaceBuffer(std::move(bytes), length);
    return TRUE;
}

bool CCorvaneCtrlDoc::GetChangedRanges(std::vector<afx::ByteRange>& ranges) {
    ranges.clear();
    // The one view whose control edits these very bytes knows what it changed.
    for (CView* view : GetViews()) {
        auto* hexView = AfxDynamicDownCast<CCorvaneBaseView>(view);
        if (hexView == nullptr || hexView->hexControl.GetData() != buffer.get() ||
            hexView->hexControl.GetDataLength() != bufferLength)
            continue;
        std::vector<corvane::AddressRange> changed;
        if (!hexView->hexControl.GetChangedSinceSaved(changed)) return false;
        for (const corvane::AddressRange& r : changed) ranges.push_back({r.first, std::uint64_t{r.last} + 1});
        return true;
    }
    return false;
}

void CCorvaneCtrlDoc::Serialize(CArchive& ar) {
    CFile* file = ar.GetFile();
    if (ar.IsLoading()) {
        // The new block is filled completely before it replaces the old one, so a read
        // error leaves the document as it was.
        const std::uint64_t fileLength = file->GetLength();
        if (fileLength > UINT32_MAX) {
            // 4 GiB or more cannot be addressed by the control; never truncate silently.
            AfxThrowFileException(CFileException::generic, EFBIG, file->GetFilePath());
        }
        const auto length = static_cast<std::uint32_t>(fileLength);
        // Read over at once, so not zero-filled first.
        afx::PageBytes bytes = afx::AllocatePageBytes(length);
        std::uint32_t done = 0;
        while (done < length) {
            const UINT got = file->Read(bytes.get() + done, length - done);
            if (got == 0) {
                AfxThrowFileException(CFileException::endOfFile, -1, file->GetFilePath());
            }
            done += got;
        }
        ReplaceBuffer(std::move(bytes), length);
    } else {
        file->Write(buffer.get(), bufferLength);
    }
}

void CCorvaneCtrlDoc::ReplaceBuffer(afx::PageBytes bytes, std::uint32_t length) {
    afx::PageBytes old = std::move(buffer);
    buffer = std::move(bytes);
    bufferLength = length;
    UpdateAllViews(nullptr, HINT_BUFFER_REPLACED);
    // `old` is released here, after every view has let go of it.
}
