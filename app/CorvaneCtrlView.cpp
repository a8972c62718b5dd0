#include "app/CorvaneCtrlView.h"

IMPLEMENT_DYNCREATE(CCorvaneCtrlView, CCorvaneBaseView)

BEGIN_MESSAGE_MAP(CCorvaneCtrlView, CCorvaneBaseView)
    ON_CONTROL(EN_CHANGE, CCorvaneBaseView::VIEW_CONTROL_ID, OnControlChange)
END_MESSAGE_MAP()

CCorvaneCtrlView::CCorvaneCtrlView() {
    // Stored until the control window exists; the first layout pass applies them.
    hexControl.SetAddressDigits(4, false);
    hexControl.ShowAddressColumn(true, false);
    hexControl.ShowAsciiColumn(true, false);
    hexControl.SetRowWidth(16, true, true);
}

CCorvaneCtrlView::~CCorvaneCtrlView() = default;

CCorvaneCtrlDoc* CCorvaneCtrlView::GetDocument() const {
    return AfxDynamicDownCast<CCorvaneCtrlDoc>(m_pDocument);
}

BOOL CCorvaneCtrlView::PreCreateWindow(CREATESTRUCT& cs) { return CView::PreCreateWindow(cs); }

void CCorvaneCtrlView::OnInitialUpdate() {
    CView::OnInitialUpdate();
    BindDocument();
}

void CCorvaneCtrlView::OnUpdate(CView* sender, LPARAM hint, CObject* hintObject) {
    if (hint == CCorvaneCtrlDoc::HINT_BUFFER_REPLACED) {
        BindDocument();
        return;
    }
    if (hint == CCorvaneCtrlDoc::HINT_SAVED) {
        hexControl.MarkSaved();
        return;
    }
    CCorvaneBaseView::OnUpdate(sender, hint, hintObject);
}

void CCorvaneCtrlView::BindDocument() {
    CCorvaneCtrlDoc* doc = GetDocument();
    if (doc == nullptr) {
        hexControl.SetDataPointer(nullptr, 0, true);
        return;
    }
    hexControl.SetDataPointer(doc->buffer.get(), doc->bufferLength, true);
}

void CCorvaneCtrlView::OnControlChange() {
    if (CCorvaneCtrlDoc* doc = GetDocument()) {
        doc->SetModifiedFlag(hexControl.IsAtSavedState() ? FALSE : TRUE);
    }
}
