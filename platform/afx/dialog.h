// CDialog: a dialog box from a template. DoModal runs it to its end with the owner disabled
// (the main window when no parent is given), OnInitDialog fills the controls through the
// data exchange, OnOK reads them back and closes only when every field is valid, OnCancel
// closes without reading. Keyboard navigation goes through the dialog manager in
// PreTranslateMessage.
#pragma once

#include "platform/afx/appcore.h"

class CDataExchange;

class CDialog : public CWnd {
    DECLARE_DYNAMIC(CDialog)

public:
    CDialog();
    explicit CDialog(UINT templateId, CWnd* parent = nullptr);
    ~CDialog() override;

    // IDOK, IDCANCEL or the value given to EndDialog; -1 when the dialog could not be made.
    virtual INT_PTR DoModal();
    // A modeless dialog: made from the template, owned by `parent` (the main window when none),
    // shown only if the template says WS_VISIBLE, and kept until DestroyWindow. Its keys go
    // through PreTranslateMessage as a modal dialog's do. FALSE when it could not be made.
    BOOL Create(UINT templateId, CWnd* parent = nullptr);
    void EndDialog(int result);

    virtual BOOL OnInitDialog();
    virtual void OnOK();
    virtual void OnCancel();

    // FALSE: values to controls. TRUE: controls to values, refused (FALSE) when a field is
    // not valid; no value changes then.
    BOOL UpdateData(BOOL saveAndValidate = TRUE);
    virtual void DoDataExchange(CDataExchange* dx);

    BOOL PreTranslateMessage(MSG* msg) override;
    BOOL OnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* handlerInfo) override;

    UINT m_nIDHelp = 0;
    UINT m_nIDTemplate = 0;
    CWnd* m_pParentWnd = nullptr;

protected:
    DECLARE_MESSAGE_MAP()
    afx_msg LRESULT OnInitDialogMessage(WPARAM wParam, LPARAM lParam);
    afx_msg void OnClose();

private:
    static INT_PTR DialogProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

    INT_PTR modalResult = -1;
    bool inModalLoop = false;
    bool initialised = false;
};
