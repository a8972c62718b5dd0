/*
 * Binds the document's bytes to the control and carries changes both ways between them. The
 * control works on a raw pointer into the document's buffer, so it is bound at the initial update
 * and again when the document announces a replaced block, while the old block still exists. Edits
 * come back through OnControlChange, which works out the modified flag from the control's undo
 * history.
 */
#include "app/CorvaneCtrlView.h"

#include "app/GoToDlg.h"
#include "resources/resource_ids.h"

IMPLEMENT_DYNCREATE(CCorvaneCtrlView, CCorvaneBaseView)

BEGIN_MESSAGE_MAP(CCorvaneCtrlView, CCorvaneBaseView)
    ON_CONTROL(EN_CHANGE, CCorvaneBaseView::VIEW_CONTROL_ID, OnControlChange)
    ON_COMMAND(ID_EDIT_GOTO, OnEditGoTo)
    ON_COMMAND(ID_EDIT_FIND, OnEditFind)
    ON_COMMAND(ID_EDIT_FIND_NEXT, OnEditFindNext)
    ON_COMMAND(ID_EDIT_FIND_PREVIOUS, OnEditFindPrevious)
    ON_UPDATE_COMMAND_UI(ID_EDIT_GOTO, OnUpdateNeedsBytes)
    ON_UPDATE_COMMAND_UI(ID_EDIT_FIND, OnUpdateNeedsBytes)
    ON_UPDATE_COMMAND_UI(ID_EDIT_FIND_NEXT, OnUpdateNeedsBytes)
    ON_UPDATE_COMMAND_UI(ID_EDIT_FIND_PREVIOUS, OnUpdateNeedsBytes)
    ON_WM_TIMER()
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CCorvaneCtrlView::CCorvaneCtrlView() {
    // Stored until the control window exists; the first layout pass applies them.
    hexControl.SetAddressDigits(4, false);
    hexControl.ShowAddressColumn(true, false);
    hexControl.ShowAsciiColumn(true, false);
    // The second argument switches on the automatic fit that the frame's Auto item selects; 16 is
    // the width asked for.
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
        // A search must not go on over bytes that are about to be released.
        CancelSearch(nullptr);
        BindDocument();
        return;
    }
    // The document's bytes now count as the saved ones, so the undo history takes its present
    // position as the point where the modified flag clears.
    if (hint == CCorvaneCtrlDoc::HINT_SAVED) {
        hexControl.MarkSaved();
        return;
    }
    CCorvaneBaseView::OnUpdate(sender, hint, hintObject);
}

void CCorvaneCtrlView::BindDocument() {
    CCorvaneCtrlDoc* doc = GetDocument();
    // Without a document the control must not keep a pointer to bytes it was given earlier.
    if (doc == nullptr) {
        hexControl.SetDataPointer(nullptr, 0, true);
        return;
    }
    hexControl.SetDataPointer(doc->buffer.get(), doc->bufferLength, true);
}

void CCorvaneCtrlView::OnControlChange() {
    if (CCorvaneCtrlDoc* doc = GetDocument()) {
        // Undoing back to the saved bytes passes FALSE, which returns through OnUpdate as
        // HINT_SAVED and marks a position that is already the saved one.
        doc->SetModifiedFlag(hexControl.IsAtSavedState() ? FALSE : TRUE);
    }
}

void CCorvaneCtrlView::OnUpdateNeedsBytes(CCmdUI* cmdUI) {
    cmdUI->Enable(hexControl.GetDataLength() > 0 ? TRUE : FALSE);
}

void CCorvaneCtrlView::OnEditGoTo() {
    // With no bytes, no address could be accepted.
    if (hexControl.GetDataLength() == 0) {
        return;
    }
    CGoToDlg dialog(hexControl.GetCaretAddress(), hexControl.GetDataLength());
    if (dialog.DoModal() == IDOK) {
        hexControl.GoToAddress(dialog.address, true);
    }
    // However the dialog ended, the keys go to the data again.
    hexControl.SetFocus();
}

void CCorvaneCtrlView::OnDestroy() {
    // A timer tick that still arrives finds no search and does no work.
    search.reset();
    CView::OnDestroy();
}
