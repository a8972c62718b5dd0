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
    // The window comes first, with an empty document, and a file named on the command line is
    // loaded into it: a large one shows its progress there and can be stopped.
    const bool openFile = cmdInfo.shellCommand == CCommandLineInfo::ShellCommand::FileOpen;
    CCommandLineInfo first = cmdInfo;
    if (openFile) first.shellCommand = CCommandLineInfo::ShellCommand::FileNew;
    if (!ProcessShellCommand(first)) {
        return FALSE;
    }

    m_pMainWnd->ShowWindow(SW_SHOW);
    m_pMainWnd->UpdateWindow();
    // A file dropped on the window from a file manager is opened as File Open would.
    m_pMainWnd->DragAcceptFiles();
    if (openFile && !ProcessShellCommand(cmdInfo)) {
        // A file that cannot be opened ends the program; one the user stopped loading leaves
        // the empty document.
        auto* frame = AfxDynamicDownCast<CFrameWnd>(m_pMainWnd);
        const CDocument* doc = frame ? frame->GetActiveDocument() : nullptr;
        return doc != nullptr && doc->LoadWasStopped() ? TRUE : FALSE;
    }
    return TRUE;
}

void CCorvaneCtrlApp::OnAppAbout() {
    CAboutDlg about;
    about.DoModal();
}
