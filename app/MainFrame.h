// CMainFrame: the program's frame window. Holds the status bar and carries out the View-menu
// commands on the control of the active view, and opens the highlight and test dialogs. The
// View menu's marks show the settings of the active view's control (update handlers), so
// they agree with what the control shows whatever set it.
#pragma once

#include <memory>

#include "platform/afx/frame.h"
#include "platform/afx/statusbar.h"

class CCorvaneBase;
class CInspectorDlg;

class CMainFrame : public CFrameWnd {
    DECLARE_DYNCREATE(CMainFrame)

public:
    CMainFrame();
    ~CMainFrame() override;

    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    // Also brings a shown data inspector up to date with the caret.
    void OnIdleUpdateCmdUI() override;

    CStatusBar statusBar;
    // The data inspector, made when first shown; null before.
    CInspectorDlg* Inspector() const { return inspector.get(); }

protected:
    afx_msg int OnCreate(LPCREATESTRUCT cs);
    afx_msg void OnViewHighlight();
    afx_msg void OnViewReadOnly();
    afx_msg void OnViewAddress1();
    afx_msg void OnViewAddress2();
    afx_msg void OnViewAddress3();
    afx_msg void OnViewAddress4();
    afx_msg void OnViewRow128();
    afx_msg void OnViewRow16();
    afx_msg void OnViewRow32();
    afx_msg void OnViewRow4();
    afx_msg void OnViewRow64();
    afx_msg void OnViewRow8();
    afx_msg void OnViewRowAuto();
    afx_msg void OnViewShowAddress();
    afx_msg void OnViewShowAscii();
    afx_msg void OnTestControls();
    afx_msg void OnUpdateShowAddress(CCmdUI* cmdUI);
    afx_msg void OnUpdateShowAscii(CCmdUI* cmdUI);
    afx_msg void OnUpdateReadOnly(CCmdUI* cmdUI);
    afx_msg void OnUpdateAddressLength(CCmdUI* cmdUI);
    afx_msg void OnUpdateBytesPerRow(CCmdUI* cmdUI);
    afx_msg void OnUpdateCaretPane(CCmdUI* cmdUI);
    afx_msg void OnUpdateSelectionPane(CCmdUI* cmdUI);
    afx_msg void OnUpdateReadOnlyPane(CCmdUI* cmdUI);
    afx_msg void OnViewInspector();
    afx_msg void OnUpdateViewInspector(CCmdUI* cmdUI);
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    // The control of the active view, or null when the active view is not the program's.
    CCorvaneBase* ActiveControl();
    // Sets the item's check mark to the new state of a toggle and returns it.
    bool SetToggle(UINT id, bool on);
    // Marks an item of the active control's View menu: grayed without a control.
    void MarkForControl(CCmdUI* cmdUI, bool (*marked)(const CCorvaneBase&, UINT id));
    // Marks `chosen` and unmarks the other items of its group, in the group's order.
    void CheckInGroup(const UINT* group, int count, UINT chosen);
    void SetAddressBytes(UINT id);
    void SetBytesPerRow(UINT id);

    std::unique_ptr<CInspectorDlg> inspector;
};
