// CCorvaneCtrlView: the application's view of a CCorvaneCtrlDoc. Gives the control its
// initial presentation, binds the document's bytes to it in place, and marks the document
// modified whenever the control reports an edit.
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
    // Rebinds the control at once when the document replaced its bytes.
    void OnUpdate(CView* sender, LPARAM hint, CObject* hintObject) override;

    afx_msg void OnControlChange();
    DECLARE_MESSAGE_MAP()

private:
    void BindDocument();
};
