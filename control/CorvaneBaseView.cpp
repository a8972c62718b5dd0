/*
 * Makes a hex control the whole surface of an MFC view. Creation builds the control as a child,
 * sizing stretches it over the client area, and focus and commands are passed on to it once its
 * window exists.
 */
#include "control/CorvaneBaseView.h"

IMPLEMENT_DYNCREATE(CCorvaneBaseView, CView)

BEGIN_MESSAGE_MAP(CCorvaneBaseView, CView)
    ON_WM_CREATE()
    ON_WM_ERASEBKGND()
    ON_WM_SIZE()
    ON_WM_SETFOCUS()
END_MESSAGE_MAP()

CCorvaneBaseView::CCorvaneBaseView() = default;

CCorvaneBaseView::~CCorvaneBaseView() = default;

void CCorvaneBaseView::OnDraw(CDC* /*dc*/) {
    // The control paints every pixel of the view.
}

int CCorvaneBaseView::OnCreate(LPCREATESTRUCT createStruct) {
    // The base class goes first; -1 makes Windows destroy the new window.
    if (CView::OnCreate(createStruct) != 0) {
        return -1;
    }
    const RECT rect = {0, 0, createStruct->cx, createStruct->cy};
    // A view whose control cannot be made is not made either.
    return hexControl.CreateChildWindow(nullptr, CONTROL_STYLE, rect, this, VIEW_CONTROL_ID,
                                        nullptr)
               ? 0
               : -1;
}

BOOL CCorvaneBaseView::OnEraseBkgnd(CDC* /*dc*/) {
    return TRUE;
}

void CCorvaneBaseView::OnSetFocus(CWnd* oldWnd) {
    CView::OnSetFocus(oldWnd);
    // Until OnCreate has made the control its handle is null, and the view keeps the focus.
    if (hexControl.GetSafeHwnd() != nullptr && ::IsWindow(hexControl.GetSafeHwnd())) {
        hexControl.SetFocus();
    }
}

BOOL CCorvaneBaseView::OnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* handlerInfo) {
    // CWnd's version tries only the view's own handlers, whereas CView's goes on to the document,
    // which would then get the command before the control.
    if (CWnd::OnCmdMsg(id, code, extra, handlerInfo)) {
        return TRUE;
    }
    if (hexControl.GetSafeHwnd() != nullptr &&
        hexControl.OnCmdMsg(id, code, extra, handlerInfo)) {
        return TRUE;
    }
    return CView::OnCmdMsg(id, code, extra, handlerInfo);
}

void CCorvaneBaseView::OnSize(UINT /*type*/, int cx, int cy) {
    Default();
    if (GetSafeHwnd() != nullptr && ::IsWindow(GetSafeHwnd())) {
        hexControl.MoveWindow(0, 0, cx, cy, TRUE);
    }
}
