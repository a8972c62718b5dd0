// CCorvaneBaseView: a document view whose whole content is one hex control. The view makes
// the control its only child, keeps it the size of its client area, draws nothing itself
// and never erases its background. Derived views configure the control and bind data.
//
// The control stands for the view: the keyboard focus given to the view (by the frame when
// it is activated, after a dialog, on start-up) goes on to the control, and the commands
// routed to the view (the frame's Edit menu and accelerators) reach the control after the
// view's own handlers and before the document's.
#pragma once

#include "control/CorvaneBase.h"
#include "platform/afx/view.h"

class CCorvaneBaseView : public CView {
    DECLARE_DYNCREATE(CCorvaneBaseView)

public:
    // Child-window id of the control; its EN_CHANGE notifications carry it.
    static constexpr UINT VIEW_CONTROL_ID = 256;
    // Style of the control window: a visible multi-line child.
    static constexpr DWORD CONTROL_STYLE = WS_CHILD | WS_VISIBLE | ES_MULTILINE;  // 0x50000004

    CCorvaneBaseView();
    ~CCorvaneBaseView() override;

    // The control, used directly by derived views and by the main frame.
    CCorvaneBase hexControl;

    BOOL OnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* handlerInfo) override;

protected:
    void OnDraw(CDC* dc) override;

    afx_msg int OnCreate(LPCREATESTRUCT createStruct);
    afx_msg BOOL OnEraseBkgnd(CDC* dc);
    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg void OnSetFocus(CWnd* oldWnd);

    DECLARE_MESSAGE_MAP()
};
