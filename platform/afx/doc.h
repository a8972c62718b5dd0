// CDocument: the data of one file, its name and title, its modified flag and its views, and
// the File Save / Save As commands. Loading reads the whole file first and saving writes
// through a temporary file, so that a failure never damages the document shown or the file
// on disk; failures are reported to the user with the file's name and the reason.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/afx/appcore.h"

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

    afx_msg void OnFileSave();
    afx_msg void OnFileSaveAs();

    BOOL OnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* handlerInfo) override;

protected:
    DECLARE_MESSAGE_MAP()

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
    // Saves through a temporary file renamed over the target; false with the reason.
    bool StoreToFile(LPCSTR pathName, std::string& reason);
    void RebindViews();

    bool closing = false;
};

namespace afx {
// Files of this size or more cannot be held: document lengths are 32-bit.
inline constexpr std::uint64_t MAX_DOCUMENT_BYTES = 0x100000000ull;
// Whether a file can be opened as a document (it exists, can be read, is not a folder and is
// below 4 GiB), without reading it; false with the reason.
bool CheckDocumentFile(const std::string& path, std::string& reason);
}  // namespace afx
