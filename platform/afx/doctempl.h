// Document templates: the resource id shared by the frame's menu, accelerators, icon and
// document string, and the run-time classes of the document, frame and view that the
// framework creates. The single-document template keeps one document, one frame and one view
// and reuses them for every New and Open.
#pragma once

#include <vector>

#include "platform/afx/appcore.h"

class CDocument;
class CFrameWnd;
class CView;

class CDocTemplate : public CCmdTarget {
    DECLARE_DYNAMIC(CDocTemplate)

public:
    // The seven fields of the document string, in their order in the string.
    enum DocStringIndex {
        windowTitle,
        docName,
        fileNewName,
        filterName,
        filterExt,
        regFileTypeId,
        regFileTypeName,
    };

    ~CDocTemplate() override;

    // One field of the document string; FALSE when the field is empty or missing.
    virtual BOOL GetDocString(CString& text, DocStringIndex index) const;
    // Loads the document string (string resource m_nIDResource); done on first use.
    virtual void LoadTemplate();

    // Dynamic creation from the run-time classes. A document is made with its template
    // set; a frame with a creation context that makes its view for `doc`.
    virtual CDocument* CreateNewDocument();
    virtual CFrameWnd* CreateNewFrame(CDocument* doc, CFrameWnd* other);
    // Makes the frame's view active and runs OnInitialUpdate of the views of `doc` in it,
    // then shows and activates the frame when makeVisible is set.
    virtual void InitialUpdateFrame(CFrameWnd* frame, CDocument* doc, BOOL makeVisible = TRUE);

    // Null path: a new document. Otherwise the file is opened. Null on failure or when the
    // user cancelled the save prompt.
    virtual CDocument* OpenDocumentFile(LPCSTR pathName, BOOL makeVisible = TRUE) = 0;
    virtual void SetDefaultTitle(CDocument* doc) = 0;
    virtual std::vector<CDocument*> GetDocuments() const = 0;
    virtual void AddDocument(CDocument* doc);
    virtual void RemoveDocument(CDocument* doc);

    virtual BOOL SaveAllModified();
    virtual void CloseAllDocuments(BOOL endSession);

    UINT m_nIDResource;
    const CRuntimeClass* m_pDocClass;
    const CRuntimeClass* m_pFrameClass;
    const CRuntimeClass* m_pViewClass;
    CString m_strDocStrings;

protected:
    CDocTemplate(UINT resourceId, const CRuntimeClass* docClass, const CRuntimeClass* frameClass,
                 const CRuntimeClass* viewClass);

private:
    bool templateLoaded = false;
};

class CSingleDocTemplate : public CDocTemplate {
    DECLARE_DYNAMIC(CSingleDocTemplate)

public:
    CSingleDocTemplate(UINT resourceId, const CRuntimeClass* docClass,
                       const CRuntimeClass* frameClass, const CRuntimeClass* viewClass);
    ~CSingleDocTemplate() override;

    CDocument* OpenDocumentFile(LPCSTR pathName, BOOL makeVisible = TRUE) override;
    void SetDefaultTitle(CDocument* doc) override;
    std::vector<CDocument*> GetDocuments() const override;
    void AddDocument(CDocument* doc) override;
    void RemoveDocument(CDocument* doc) override;

protected:
    CDocument* m_pOnlyDoc = nullptr;
};

// What a frame needs to create its view: passed through LoadFrame and the creation
// parameter of WM_CREATE.
struct CCreateContext {
    const CRuntimeClass* m_pNewViewClass = nullptr;
    CDocument* m_pCurrentDoc = nullptr;
    CDocTemplate* m_pNewDocTemplate = nullptr;
    CView* m_pLastView = nullptr;
    CFrameWnd* m_pCurrentFrame = nullptr;
};
