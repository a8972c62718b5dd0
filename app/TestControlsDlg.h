// CTestControlsDlg: the control embedded the two ways a dialog template can place it, each
// single-line and multi-line: edit controls subclassed through data exchange, and custom
// controls of the class "CCorvaneBase_SC" that make their control objects themselves.
#pragma once

#include "control/CorvaneBase.h"
#include "platform/afx/dialog.h"

class CTestControlsDlg : public CDialog {
public:
    explicit CTestControlsDlg(CWnd* parent = nullptr);
    ~CTestControlsDlg() override;

    // The custom controls' objects belong to their windows and delete themselves with them.
    CCorvaneBase* customSingle = nullptr;
    CCorvaneBase* customMulti = nullptr;
    CCorvaneBase editSingle;
    CCorvaneBase editMulti;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;

    afx_msg void OnHighlightSingle();
    afx_msg void OnHighlightMulti();
    DECLARE_MESSAGE_MAP()
};
