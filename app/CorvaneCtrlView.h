// CCorvaneCtrlView: the application's view of a CCorvaneCtrlDoc. Gives the control its
// initial presentation, binds the document's bytes to it in place, and keeps the document's
// modified flag with the control's undo history: an edit sets it, undoing back to the saved
// bytes clears it.
#pragma once

#include "app/CorvaneCtrlDoc.h"
#include "control/CorvaneBaseView.h"

class CCorvaneCtrlView : public CCorvaneBaseView {
    DECLARE_DYNCREATE(CCorvaneCtrlView)

public:
    CCorvaneCtrlView();
    ~CCorvaneCtrlView() override;

    CCorvaneCtrlDoc* GetDocument() const;

    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    void OnInitialUpdate() override;

protected:
    // Rebinds the control at once when the document replaced its bytes; marks the control's
    // history saved when the document's bytes are the ones on disk.
    void OnUpdate(CView* sender, LPARAM hint, CObject* hintObject) override;

    afx_msg void OnControlChange();
    DECLARE_MESSAGE_MAP()

private:
    void BindDocument();
};
