// CView: a child window of a frame that shows a document. It joins its document when it is
// created (from the frame's creation context), paints through OnDraw, is brought up to date
// by OnInitialUpdate after each new or opened document, and routes commands to its document
// after its own handlers.
#pragma once

#include "platform/afx/appcore.h"

class CDocument;
class CFrameWnd;

class CView : public CWnd {
    DECLARE_DYNAMIC(CView)

public:
    CView();
    ~CView() override;

    CDocument* GetDocument() const { return m_pDocument; }

    virtual void OnDraw(CDC* dc) = 0;
    // After a new or opened document: by default the same as a full update.
    virtual void OnInitialUpdate();
    // The document changed: by default the whole view is repainted.
    virtual void OnUpdate(CView* sender, LPARAM hint, CObject* hintObject);
    // The frame made this view active (or another one).
    virtual void OnActivateView(BOOL activate, CView* activateView, CView* deactiveView);

    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    BOOL OnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* handlerInfo) override;

    afx_msg int OnCreate(LPCREATESTRUCT cs);
    afx_msg void OnPaint();
    afx_msg void OnDestroy();
    afx_msg void OnSetFocus(CWnd* oldWnd);

protected:
    DECLARE_MESSAGE_MAP()
    // Views belong to their window: the object is deleted once the window is gone.
    void PostNcDestroy() override;

    CDocument* m_pDocument = nullptr;

private:
    friend class CDocument;
};
