#include "app/CorvaneCtrlApp.h"

#include "app/AboutDlg.h"
#include "app/CorvaneCtrlDoc.h"
#include "app/CorvaneCtrlView.h"
#include "app/MainFrame.h"
#include "control/CorvaneBase.h"
#include "platform/afx/cmdline.h"
#include "platform/afx/doctempl.h"
#include "platform/afx/ids.h"
#include "platform/afx/oleclip.h"
#include "resources/resource_ids.h"

BEGIN_MESSAGE_MAP(CCorvaneCtrlApp, CWinApp)
    ON_COMMAND(ID_APP_ABOUT, OnAppAbout)
    ON_COMMAND(ID_FILE_NEW, CWinApp::OnFileNew)
    ON_COMMAND(ID_FILE_OPEN, CWinApp::OnFileOpen)
END_MESSAGE_MAP()

CCorvaneCtrlApp::CCorvaneCtrlApp() = default;

BOOL CCorvaneCtrlApp::InitInstance() {
    AfxEnableControlContainer();
    AfxOleInit();  // the control's clipboard transfer needs it; a failure is not fatal
    CCorvaneBase::RegisterWindowClasses();
    Enable3dControls();
    SetRegistryKey("Local AppWizard-Generated Applications");
    LoadStdProfileSettings(4);

    AddDocTemplate(new CSingleDocTemplate(IDR_MAINFRAME, RUNTIME_CLASS(CCorvaneCtrlDoc),
                                          RUNTIME_CLASS(CMainFrame),
                                          RUNTIME_CLASS(CCorvaneCtrlView)));

    CCommandLineInfo cmdInfo;
    ParseCommandLine(cmdInfo);
    if (!ProcessShellCommand(cmdInfo)) {
        return FALSE;
    }

    m_pMainWnd->ShowWindow(SW_SHOW);
    m_pMainWnd->UpdateWindow();
    // A file dropped on the window from a file manager is opened as File Open would.
    m_pMainWnd->DragAcceptFiles();
    return TRUE;
}

void CCorvaneCtrlApp::OnAppAbout() {
    CAboutDlg about;
    about.DoModal();
}
