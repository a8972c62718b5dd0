// CAboutDlg: the About box with the program's icon and version line.
#pragma once

#include "platform/afx/dialog.h"

class CAboutDlg : public CDialog {
public:
    CAboutDlg();

protected:
    void DoDataExchange(CDataExchange* dx) override;
};
