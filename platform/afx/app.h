// The application object: start-up and shutdown, the message loop with its
// PreTranslateMessage walk and idle processing, the profile and the recent-file list, the
// document templates and the File New/Open commands.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/afx/appcore.h"
#include "platform/afx/profile.h"
#include "platform/afx/recentfiles.h"

class CCommandLineInfo;
class CDocTemplate;
class CDocument;

class CWinApp : public CCmdTarget {
    DECLARE_DYNAMIC(CWinApp)

public:
    // Without a name the application takes string AFX_IDS_APP_TITLE (57344) when it starts.
    explicit CWinApp(LPCSTR appName = nullptr);
    ~CWinApp() override;
    CWinApp(const CWinApp&) = delete;
    CWinApp& operator=(const CWinApp&) = delete;

    // Start-up, run and end. InitInstance returning FALSE ends the program at once.
    virtual BOOL InitInstance();
    virtual int Run();
    virtual int ExitInstance();

    // One turn of the loop: fetches and dispatches a message; FALSE on WM_QUIT.
    virtual BOOL PumpMessage();
    // Gives the windows from the message's target up to its top-level window, and then the
    // main window's accelerators, the chance to consume a message before it is dispatched.
    virtual BOOL PreTranslateMessage(MSG* msg);
    // Work done when the queue is empty: menu states and status-bar panes of the main
    // window (count 0), then temporary-object cleanup. TRUE asks for more idle calls.
    virtual BOOL OnIdle(LONG count);
    // Dispatches every message already in the queue, with idle processing afterwards, and
    // returns without waiting (FALSE when WM_QUIT was seen). For tests and modal helpers.
    BOOL PumpPendingMessages();

    // Profile. After SetRegistryKey the profile lives in
    // <config>/<registry key>/<application name>/settings.ini.
    void SetRegistryKey(LPCSTR key);
    void LoadStdProfileSettings(UINT maxMruCount = 4);
    CString GetProfileString(LPCSTR section, LPCSTR entry, LPCSTR fallback = nullptr);
    UINT GetProfileInt(LPCSTR section, LPCSTR entry, int fallback);
    BOOL WriteProfileString(LPCSTR section, LPCSTR entry, LPCSTR value);
    BOOL WriteProfileInt(LPCSTR section, LPCSTR entry, int value);

    // Documents. The application owns the templates it is given.
    void AddDocTemplate(CDocTemplate* docTemplate);
    CDocTemplate* GetFirstDocTemplate() const;
    virtual CDocument* OpenDocumentFile(LPCSTR fileName);
    virtual void AddToRecentFileList(LPCSTR pathName);
    // Saves or discards every modified document after asking; FALSE when the user cancels.
    virtual BOOL SaveAllModified();
    virtual void CloseAllDocuments(BOOL endSession);

    // Accepted for compatibility: dialogs always have the three-dimensional look here.
    BOOL Enable3dControls() { return TRUE; }

    // Command line.
    void ParseCommandLine(CCommandLineInfo& info);
    BOOL ProcessShellCommand(CCommandLineInfo& info);

    // Framework commands.
    afx_msg void OnFileNew();
    afx_msg void OnFileOpen();
    afx_msg void OnAppExit();
    afx_msg void OnOpenRecentFile(UINT id);
    afx_msg void OnUpdateRecentFileMenu(CCmdUI* cmdUI);

    // Asks the user for a file name with the open or save dialog; FALSE when cancelled.
    virtual BOOL DoPromptFileName(CString& fileName, UINT titleId, DWORD flags, BOOL openFileDialog,
                                  CDocTemplate* docTemplate);

    CRecentFileList* GetRecentFileList() { return recentFiles.get(); }
    afx::ProfileStore& GetProfile() { return profile; }

    // Arguments of AfxWinMain, kept for ParseCommandLine.
    void SetCommandLine(int argc, char** argv);
    // The application's name: the one given at construction, else string AFX_IDS_APP_TITLE,
    // else the program's file name. Settled when first needed (the string table may not be
    // registered yet when the application object is constructed).
    void EnsureAppName();

    // Classic public members.
    const char* m_pszAppName = nullptr;
    const char* m_pszRegistryKey = nullptr;
    CWnd* m_pMainWnd = nullptr;
    HINSTANCE m_hInstance = nullptr;
    int m_nCmdShow = SW_SHOW;

protected:
    DECLARE_MESSAGE_MAP()

private:
    // Status bars and menu bars of the main window brought up to date.
    void UpdateMainWindowUi();
    void OpenProfile();
    static std::string DocumentFilter(CDocTemplate* docTemplate);

    std::string appName;
    std::string registryKey;
    afx::ProfileStore profile;
    std::unique_ptr<CRecentFileList> recentFiles;
    std::vector<std::unique_ptr<CDocTemplate>> templates;
    std::vector<std::string> arguments;
    int exitCode = 0;
    CWinApp* previousApp = nullptr;
};

// The one application object and its main window.
CWinApp* AfxGetApp();
CWnd* AfxGetMainWnd();
// The PreTranslateMessage walk of the application (or, without one, from the message's window
// up to its top-level window). Modal loops call it for every message they fetch.
BOOL AfxPreTranslateMessage(MSG* msg);

// The program's entry: runs the application object's InitInstance, Run and ExitInstance and
// returns the exit status (non-zero when InitInstance failed).
int AfxWinMain(int argc, char** argv);

// Accepted for compatibility: there are no ActiveX controls to contain.
void AfxEnableControlContainer();
