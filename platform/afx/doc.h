// CDocument: the data of one file, its name and title, its modified flag and its views, and
// the File Save / Save As commands. Loading reads the whole file first and saving goes
// through CFileReplacer, so that a failure never damages the document shown or the file on
// disk; failures are reported to the user with the file's name and the reason. A large file is
// read and written in slices (afx::CSlicedWork): the windows keep painting, the status bar shows
// the progress, and Esc stops the load or save with nothing changed. A save into the file the
// contents came from writes only the changed ranges where the new file can start as the old. The file's
// identity on disk is remembered at open and at each save: a file another program changed
// is never overwritten without asking, and when the program is activated again the user is
// offered to reload it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/afx/appcore.h"
#include "platform/afx/byte_range.h"
#include "platform/afx/file_location.h"

class CDocTemplate;
class CFile;
class CFrameWnd;
class CView;

class CDocument : public CCmdTarget {
    DECLARE_DYNAMIC(CDocument)

public:
    CDocument();
    ~CDocument() override;
    CDocument(const CDocument&) = delete;
    CDocument& operator=(const CDocument&) = delete;

    // Name and title. SetPathName also sets the title to the file's name and, when
    // addToMru is set, puts the path first in the recent-file list.
    const CString& GetTitle() const { return m_strTitle; }
    virtual void SetTitle(LPCSTR title);
    const CString& GetPathName() const { return m_strPathName; }
    virtual void SetPathName(LPCSTR pathName, BOOL addToMru = TRUE);
    CDocTemplate* GetDocTemplate() const { return m_pDocTemplate; }

    virtual BOOL IsModified();
    virtual void SetModifiedFlag(BOOL modified = TRUE);

    // Views.
    void AddView(CView* view);
    void RemoveView(CView* view);
    const std::vector<CView*>& GetViews() const { return m_viewList; }
    CView* GetFirstView() const { return m_viewList.empty() ? nullptr : m_viewList.front(); }
    void UpdateAllViews(CView* sender, LPARAM hint = 0, CObject* hintObject = nullptr);

    // Life cycle, called by the document template and the commands.
    virtual void DeleteContents();
    virtual BOOL OnNewDocument();
    virtual BOOL OnOpenDocument(LPCSTR pathName);
    virtual BOOL OnSaveDocument(LPCSTR pathName);
    virtual void OnCloseDocument();
    // Before the document is replaced or closed: when modified, asks "Save changes to ...?"
    // with Yes, No and Cancel. FALSE when the user cancels or the save fails.
    virtual BOOL SaveModified();
    virtual BOOL CanCloseFrame(CFrameWnd* frame);
    // Saves under pathName, or after asking for a name when it is null; replace makes the
    // new name the document's own.
    virtual BOOL DoSave(LPCSTR pathName, BOOL replace = TRUE);
    virtual BOOL DoFileSave();
    // Tells the user that loading or saving failed, with the file's name and the reason.
    virtual void ReportSaveLoadException(LPCSTR pathName, const CException* error, BOOL saving,
                                         const std::string& reason);
    // When the document's file was changed on disk since it was opened or saved (and the user
    // has not already declined this very change), offers to reload it, saying that unsaved
    // edits would be lost. The frame calls it when the program is activated again.
    virtual void CheckChangesOnDisk();
    // The file on disk as it was when the document last read or wrote it (not existing for a
    // new document).
    const afx::FileIdentity& GetDiskIdentity() const { return diskIdentity; }
    // Whether the last OnOpenDocument failed because the user stopped the load (Esc), and the
    // same of the last save.
    bool LoadWasStopped() const { return loadStopped; }
    bool SaveWasStopped() const { return saveStopped; }
    // How many of the file's old bytes the last save kept aside while it wrote into the file
    // itself (0 when it replaced the file).
    std::uint64_t OldBytesKeptBySave() const { return oldBytesKeptBySave; }
    // The parts of the contents that may differ from the file last loaded or saved, in order
    // and apart; false when that is not known. A save into that very file, unchanged on disk
    // since, then writes only these where the new file can start as a copy of the old one.
    virtual bool GetChangedRanges(std::vector<afx::ByteRange>& ranges);

    afx_msg void OnFileSave();
    afx_msg void OnFileSaveAs();

    BOOL OnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* handlerInfo) override;

protected:
    DECLARE_MESSAGE_MAP()

    // TRUE for a document whose Serialize replaces its contents only once the whole file is
    // read (and whose DeleteContents has nothing to clear before a load): a load that fails or
    // is stopped then leaves it exactly as it was, and nothing is copied beforehand to restore.
    virtual BOOL KeepsContentsUntilLoaded() const { return FALSE; }

    CString m_strTitle;
    CString m_strPathName;
    CDocTemplate* m_pDocTemplate = nullptr;
    BOOL m_bModified = FALSE;
    BOOL m_bAutoDelete = TRUE;
    std::vector<CView*> m_viewList;

private:
    friend class CDocTemplate;
    friend class CSingleDocTemplate;
    // Loads the document from a file open for reading; false when its Serialize failed,
    // after the document was given back its own earlier contents.
    bool LoadFrom(CFile& file, LPCSTR pathName, std::string& reason);
    bool StoreToBytes(std::string& bytes, LPCSTR pathName, std::string& reason);
    // Saves through a CFileReplacer; false with the reason. `expected`, when given, is the
    // file the target must still be.
    bool StoreToFile(LPCSTR pathName, const afx::FileIdentity* expected, std::string& reason);
    // Whether the document's file may be written: true when it is as the document last saw it
    // (or gone), or the user agreed to overwrite another program's change; `expected` is then
    // what it must still be when the save begins (not existing: anything).
    bool MayOverwrite(LPCSTR pathName, afx::FileIdentity& expected);
    bool IsOwnPath(LPCSTR pathName) const;
    void RebindViews();

    bool closing = false;
    afx::FileIdentity diskIdentity;
    afx::FileIdentity savedIdentity;     // of the file the last successful save wrote
    afx::FileIdentity declinedIdentity;  // a change on disk the user chose not to reload
    bool askingAboutDisk = false;
    bool failedSaveChangedFile = false;  // the last failure left the file not as it was
    bool loadStopped = false;
    bool saveStopped = false;
    std::uint64_t oldBytesKeptBySave = 0;
    // The file whose bytes the contents were last loaded from or saved as (not existing when
    // none): what GetChangedRanges counts changes from.
    afx::FileIdentity contentsBase;
};

namespace afx {
// Files of this size or more cannot be held: document lengths are 32-bit.
inline constexpr std::uint64_t MAX_DOCUMENT_BYTES = 0x100000000ull;
// Whether a file can be opened as a document (it exists, can be read, is not a folder and is
// below 4 GiB), without reading it; false with the reason.
bool CheckDocumentFile(const std::string& path, std::string& reason);
}  // namespace afx
