/*
 * Ties a view window to its document and its frame. Creation registers the view with the document
 * named in the create context, focus makes it the frame's active view, and destruction undoes both
 * before the object deletes itself. Commands the view does not handle go on to the document.
 */
#include "platform/afx/view.h"

#include "platform/afx/doc.h"
#include "platform/afx/doctempl.h"
#include "platform/afx/frame.h"
#include "platform/afx/module.h"

IMPLEMENT_DYNAMIC(CView, CWnd)

BEGIN_MESSAGE_MAP(CView, CWnd)
    ON_WM_CREATE()
    ON_WM_PAINT()
    ON_WM_DESTROY()
    ON_WM_SETFOCUS()
END_MESSAGE_MAP()

CView::CView() = default;

CView::~CView() {
    // Keeps the document from holding a pointer to a deleted view.
    if (m_pDocument) m_pDocument->RemoveView(this);
}

BOOL CView::PreCreateWindow(CREATESTRUCT& cs) {
    if (cs.lpszClass == nullptr) {
        cs.lpszClass = AfxRegisterWndClass(CS_DBLCLKS, LoadCursorA(nullptr, IDC_ARROW),
                                           GetSysColorBrush(COLOR_WINDOW));
    }
    // A border becomes the sunken client edge of a view.
    if (cs.style & WS_BORDER) {
        cs.dwExStyle |= WS_EX_CLIENTEDGE;
        cs.style &= ~static_cast<LONG>(WS_BORDER);
    }
    cs.style |= static_cast<LONG>(WS_CLIPSIBLINGS);
    return CWnd::PreCreateWindow(cs);
}

int CView::OnCreate(LPCREATESTRUCT cs) {
    if (CWnd::OnCreate(cs) == -1) return -1;
    // The creation parameter must be null or a CCreateContext, as the cast is unchecked.
    auto* context = static_cast<CCreateContext*>(cs->lpCreateParams);
    if (context && context->m_pCurrentDoc) context->m_pCurrentDoc->AddView(this);
    return 0;
}

void CView::OnDestroy() {
    // The frame must let go of this view now, because PostNcDestroy deletes it.
    if (CFrameWnd* frame = GetParentFrame(); frame && frame->GetActiveView() == this)
        frame->SetActiveView(nullptr, FALSE);
    CWnd::OnDestroy();
}

// Views must therefore be created with new, and not used once their window is gone.
void CView::PostNcDestroy() { delete this; }

void CView::OnPaint() {
    CPaintDC dc(this);
    OnDraw(&dc);
}

void CView::OnSetFocus(CWnd* oldWnd) {
    CWnd::OnSetFocus(oldWnd);
    if (CFrameWnd* frame = GetParentFrame(); frame && frame->GetActiveView() != this)
        frame->SetActiveView(this);
}

void CView::OnInitialUpdate() { OnUpdate(nullptr, 0, nullptr); }

void CView::OnUpdate(CView* /*sender*/, LPARAM /*hint*/, CObject* /*hintObject*/) {
    if (m_hWnd) Invalidate(TRUE);
}

void CView::OnActivateView(BOOL activate, CView* activateView, CView* /*deactiveView*/) {
    // Focus already inside the view, as in a child control, is left where it is.
    if (activate && activateView == this && m_hWnd && ::GetFocus() != m_hWnd &&
        !::IsChild(m_hWnd, ::GetFocus()))
        ::SetFocus(m_hWnd);
}

BOOL CView::OnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* handlerInfo) {
    if (CWnd::OnCmdMsg(id, code, extra, handlerInfo)) return TRUE;
    return m_pDocument ? m_pDocument->OnCmdMsg(id, code, extra, handlerInfo) : FALSE;
}
