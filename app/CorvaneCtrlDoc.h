// CCorvaneCtrlDoc: the whole content of one file as raw bytes. A new document holds a short
// built-in text; opening replaces the bytes with the file's, saving writes them back. The
// document never converts or resizes the bytes; its view edits them in place.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/afx/doc.h"
#include "platform/afx/page_bytes.h"

class CCorvaneCtrlDoc : public CDocument {
    DECLARE_DYNCREATE(CCorvaneCtrlDoc)

public:
    // The 42 characters of a new document (two spaces between "a" and "file"); a zero byte
    // follows them in the buffer.
    static constexpr const char EMPTY_DOCUMENT_TEXT[] = "this is an empty document... open a  file!";

    // Passed to UpdateAllViews the moment `buffer` has been replaced, before the old block
    // is released, so that no view is left pointing at released bytes.
    static constexpr LPARAM HINT_BUFFER_REPLACED = 1;
    // Passed to UpdateAllViews when the modified flag is cleared (a new, opened or saved
    // document): the bytes as they are now are the ones on disk.
    static constexpr LPARAM HINT_SAVED = 2;

    CCorvaneCtrlDoc();
    ~CCorvaneCtrlDoc() override;

    void Serialize(CArchive& ar) override;
    BOOL IsModified() override;
    void SetModifiedFlag(BOOL modified = TRUE) override;
    BOOL OnNewDocument() override;
    // By the undo history of the control that edits the bytes.
    bool GetChangedRanges(std::vector<afx::ByteRange>& ranges) override;

    // The document's bytes; read directly by the view. Null until the first new-document
    // or load step. On a page boundary, so that a save can hand them to the disk directly.
    afx::PageBytes buffer;
    std::uint32_t bufferLength = 0;

protected:
    DECLARE_MESSAGE_MAP()

    // The new block replaces the old one only once it is filled.
    BOOL KeepsContentsUntilLoaded() const override { return TRUE; }

private:
    // Makes `bytes` the document's block, tells the views, then releases the old block.
    void ReplaceBuffer(afx::PageBytes bytes, std::uint32_t length);
};
