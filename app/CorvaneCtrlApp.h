// CCorvaneCtrlApp: starts the program (framework set-up, the control's window classes, the
// single-document template, the command line) and answers the About command.
#pragma once

#include "platform/afx/app.h"

class CCorvaneCtrlApp : public CWinApp {
public:
    CCorvaneCtrlApp();

    BOOL InitInstance() override;

protected:
    afx_msg void OnAppAbout();
    DECLARE_MESSAGE_MAP()
};
