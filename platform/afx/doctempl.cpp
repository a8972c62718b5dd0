/*
 * Builds the document, frame and view from run-time classes and runs New and Open over them.
 * OpenDocumentFile is the main path: it has the current document saved or creates one, makes a
 * frame when none is found, fills the document and then updates the views. AddDocument and
 * RemoveDocument maintain the document's pointer to its template and, in the single-document
 * template, m_pOnlyDoc, whose being null or not decides between creating and reusing. Names such
 * as the default title come from one newline-separated string resource, loaded when first asked
 * for.
 */
#include "platform/afx/doctempl.h"

#include <algorithm>
#include <memory>

#include "platform/afx/app.h"
#include "platform/afx/doc.h"
#include "platform/afx/frame.h"
#include "platform/afx/prompt.h"
#include "platform/afx/view.h"

IMPLEMENT_DYNAMIC(CDocTemplate, CCmdTarget)
IMPLEMENT_DYNAMIC(CSingleDocTemplate, CDocTemplate)

CDocTemplate::CDocTemplate(UINT resourceId, const CRuntimeClass* docClass,
                           const CRuntimeClass* frameClass, const CRuntimeClass* viewClass)
    : m_nIDResource(resourceId),
      m_pDocClass(docClass),
      m_pFrameClass(frameClass),
      m_pViewClass(viewClass) {}

CDocTemplate::~CDocTemplate() = default;

void CDocTemplate::LoadTemplate() {
    // The flag is set before the load, so a resource that cannot be loaded is tried once and not
    // again at every lookup.
    if (templateLoaded) return;
    templateLoaded = true;
    m_strDocStrings.LoadString(m_nIDResource);
}

BOOL CDocTemplate::GetDocString(CString& text, DocStringIndex index) const {
    const_cast<CDocTemplate*>(this)->LoadTemplate();
    text = "";
    int start = 0;
    // Passes one newline for each field before the wanted one. With "\nNotes\n" and docName (1),
    // the newline at 0 makes start 1, the next is found at 6, and Mid(1, 5) gives "Notes". Too few
    // newlines mean the field is missing.
    for (int field = 0; field < static_cast<int>(index); ++field) {
        const int next = m_strDocStrings.Find('\n', start);
        if (next < 0) return FALSE;
        start = next + 1;
    }
    const int end = m_strDocStrings.Find('\n', start);
    // The last field has no newline after it and takes the rest of the string.
    text = end < 0 ? m_strDocStrings.Mid(start) : m_strDocStrings.Mid(start, end - start);
    return text.GetLength() > 0 ? TRUE : FALSE;
}

void CDocTemplate::AddDocument(CDocument* doc) { doc->m_pDocTemplate = this; }

void CDocTemplate::RemoveDocument(CDocument* doc) {
    if (doc->m_pDocTemplate == this) doc->m_pDocTemplate = nullptr;
}

CDocument* CDocTemplate::CreateNewDocument() {
    if (!m_pDocClass) return nullptr;
    // The unique_ptr owns the object until the cast has succeeded, so an object of an unsuitable
    // class is deleted on return.
    std::unique_ptr<CObject> object(m_pDocClass->CreateObject());
    auto* doc = AfxDynamicDownCast<CDocument>(object.get());
    if (!doc) return nullptr;
    object.release();
    // This is a virtual call: in the single-document template it also stores the new document in
    // m_pOnlyDoc, which a caller that deletes the document must clear again.
    AddDocument(doc);
    return doc;
}

CFrameWnd* CDocTemplate::CreateNewFrame(CDocument* doc, CFrameWnd* other) {
    if (!m_pFrameClass) return nullptr;
    // The context lives on this stack frame, so a pointer to it is valid only until LoadFrame
    // returns.
    CCreateContext context;
    context.m_pCurrentFrame = other;
    context.m_pCurrentDoc = doc;
    context.m_pNewViewClass = m_pViewClass;
    context.m_pNewDocTemplate = this;

    std::unique_ptr<CObject> object(m_pFrameClass->CreateObject());
    auto* frame = AfxDynamicDownCast<CFrameWnd>(object.get());
    if (!frame) return nullptr;
    object.release();
    // A frame whose window came to exist deletes itself when the window goes; one that
    // never got a window is ours to delete.
    if (!frame->LoadFrame(m_nIDResource, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE, nullptr, &context)) {
        if (afx::IsLiveFrame(frame)) delete frame;
        return nullptr;
    }
    return frame;
}

void CDocTemplate::InitialUpdateFrame(CFrameWnd* frame, CDocument* doc, BOOL makeVisible) {
    frame->InitialUpdateFrame(doc, makeVisible);
}

BOOL CDocTemplate::SaveAllModified() {
    for (CDocument* doc : GetDocuments()) {
        // Stops at the first refusal; documents earlier in the list may already have been saved by
        // then.
        if (!doc->SaveModified()) return FALSE;
    }
    return TRUE;
}

void CDocTemplate::CloseAllDocuments(BOOL /*endSession*/) {
    // GetDocuments returns a vector by value, so a document that removes itself from the template
    // while closing does not disturb the loop.
    for (CDocument* doc : GetDocuments()) doc->OnCloseDocument();
}

CSingleDocTemplate::CSingleDocTemplate(UINT resourceId, const CRuntimeClass* docClass,
                                       const CRuntimeClass* frameClass,
                                       const CRuntimeClass* viewClass)
    : CDocTemplate(resourceId, docClass, frameClass, viewClass) {}

CSingleDocTemplate::~CSingleDocTemplate() {
    // A document still open when the template goes (its frame was never closed) goes too.
    if (m_pOnlyDoc) {
        // The pointer is cleared before the close, so GetDocuments no longer offers a document
        // that is going away. Closing here, in the derived destructor, means calls back through
        // the document's m_pDocTemplate still find a complete CSingleDocTemplate.
        CDocument* doc = m_pOnlyDoc;
        m_pOnlyDoc = nullptr;
        doc->OnCloseDocument();
    }
}

void CSingleDocTemplate::AddDocument(CDocument* doc) {
    CDocTemplate::AddDocument(doc);
    // An earlier document would be replaced without being closed; OpenDocumentFile avoids this by
    // creating one only when m_pOnlyDoc is null.
    m_pOnlyDoc = doc;
}

void CSingleDocTemplate::RemoveDocument(CDocument* doc) {
    CDocTemplate::RemoveDocument(doc);
    // The comparison keeps the current document in place when a different one is removed.
    if (m_pOnlyDoc == doc) m_pOnlyDoc = nullptr;
}

std::vector<CDocument*> CSingleDocTemplate::GetDocuments() const {
    if (!m_pOnlyDoc) return {};
    return {m_pOnlyDoc};
}

void CSingleDocTemplate::SetDefaultTitle(CDocument* doc) {
    CString title;
    if (!GetDocString(title, docName)) title = "Untitled";
    doc->SetTitle(title);
}

CDocument* CSingleDocTemplate::OpenDocumentFile(LPCSTR pathName, BOOL makeVisible) {
    CDocument* doc = m_pOnlyDoc;
    CFrameWnd* frame = nullptr;
    bool created = false;

    if (doc) {
        // The one document is reused: it must be given up first.
        if (!doc->SaveModified()) return nullptr;
        // A document without a view leaves frame null and gets a new frame below, as a created one
        // does.
        if (CView* view = doc->GetFirstView()) frame = view->GetParentFrame();
    } else {
        doc = CreateNewDocument();
        if (!doc) {
            afx::ShowMessageBox("The document could not be created.", MB_OK | MB_ICONERROR);
            return nullptr;
        }
        created = true;
    }

    if (!frame) {
        // A view made and lost during a failed frame creation must not take the document
        // with it; the document is dealt with here.
        const BOOL autoDelete = doc->m_bAutoDelete;
        doc->m_bAutoDelete = FALSE;
        frame = CreateNewFrame(doc, nullptr);
        doc->m_bAutoDelete = autoDelete;
        if (!frame) {
            if (created) {
                // CreateNewDocument stored the pointer through AddDocument; left set, it would
                // make the next open reuse a deleted document.
                m_pOnlyDoc = nullptr;
                delete doc;
            }
            afx::ShowMessageBox("The main window could not be created.", MB_OK | MB_ICONERROR);
            return nullptr;
        }
        // Only the first frame becomes the main window; one already set is kept.
        if (CWinApp* app = AfxGetApp(); app && !app->m_pMainWnd) app->m_pMainWnd = frame;
    }

    if (pathName == nullptr) {
        // The default title is set before OnNewDocument runs, so the old one is kept to give back
        // if a reused document refuses.
        const CString oldTitle = doc->GetTitle();
        SetDefaultTitle(doc);
        if (!doc->OnNewDocument()) {
            if (created) {
                frame->DestroyWindow();  // takes the document with it
            } else {
                doc->SetTitle(oldTitle);
            }
            return nullptr;
        }
    } else {
        if (!doc->OnOpenDocument(pathName)) {
            // The document that was shown stays as it was.
            if (created) frame->DestroyWindow();
            return nullptr;
        }
        // Set only after the load succeeded, so a failed open does not reach this call and its
        // path is not added to the recent-file list here.
        doc->SetPathName(pathName);
    }

    // Comes last, so that the views first update from a filled document; it runs for a reused
    // frame as well as for a new one.
    InitialUpdateFrame(frame, doc, makeVisible);
    return doc;
}
