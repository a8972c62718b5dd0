// CCorvaneBaseView: a document view whose whole content is one hex control. The view makes
// the control its only child, keeps it the size of its client area, draws nothing itself
// and never erases its background. Derived views configure the control and bind data.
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

protected:
    void OnDraw(CDC* dc) override;

    afx_msg int OnCreate(LPCREATESTRUCT createStruct);
    afx_msg BOOL OnEraseBkgnd(CDC* dc);
    afx_msg void OnSize(UINT type, int cx, int cy);

    DECLARE_MESSAGE_MAP()
};
