/*
 * Runs an application from start to exit code. AfxWinMain hands the arguments to the one current
 * CWinApp, calls InitInstance and then Run, which alternates idle work with message pumping until
 * WM_QUIT and finishes through ExitInstance. Between those points the object serves commands: it
 * opens documents through its templates, prompts for file names and keeps the recent-file list.
 * That list and the program's settings live in a profile opened on first use under the registry
 * key and application name, so both should be set before anything reads it.
 */
#include "platform/afx/app.h"

#include <cstdio>
#include <filesystem>

#include "platform/afx/cmdline.h"
#include "platform/afx/doc.h"
#include "platform/afx/doctempl.h"
#include "platform/afx/frame.h"
#include "platform/afx/module.h"
#include "platform/afx/prompt.h"

IMPLEMENT_DYNAMIC(CWinApp, CCmdTarget)

BEGIN_MESSAGE_MAP(CWinApp, CCmdTarget)
    ON_COMMAND(ID_APP_EXIT, OnAppExit)
    ON_COMMAND_RANGE(ID_FILE_MRU_FILE1, ID_FILE_MRU_LAST, OnOpenRecentFile)
    ON_UPDATE_COMMAND_UI_RANGE(ID_FILE_MRU_FILE1, ID_FILE_MRU_LAST, OnUpdateRecentFileMenu)
END_MESSAGE_MAP()

namespace {

// A static inside a function, so it is ready even when a global application object in another
// source file is constructed first.
CWinApp*& CurrentApp() {
    static CWinApp* app = nullptr;
    return app;
}

int ShowFrameworkMessage(LPCSTR text, UINT type) { return afx::ShowMessageBox(text ? text : "", type); }

constexpr const char* RECENT_FILE_SECTION = "Recent File List";
constexpr const char* RECENT_FILE_ENTRY = "File%d";

}  // namespace

CWinApp* AfxGetApp() { return CurrentApp(); }

CWnd* AfxGetMainWnd() {
    CWinApp* app = AfxGetApp();
    return app ? app->m_pMainWnd : nullptr;
}

BOOL AfxPreTranslateMessage(MSG* msg) {
    if (CWinApp* app = AfxGetApp()) return app->PreTranslateMessage(msg);
    return CWnd::WalkPreTranslateTree(nullptr, msg);
}

void AfxEnableControlContainer() {}

// The application replaced here is remembered, and the destructor makes it current again.
// m_pszAppName points into appName, so it must be set again whenever appName changes.
CWinApp::CWinApp(LPCSTR name) : previousApp(CurrentApp()) {
    if (name) {
        appName = name;
        m_pszAppName = appName.c_str();
    }
    CurrentApp() = this;
    // Messages of the framework core (reported exceptions) look like every other message.
    AfxSetMessageBoxHandler(&ShowFrameworkMessage);
}

CWinApp::~CWinApp() {
    // Documents close (and their frames go) before the templates that made them.
    templates.clear();
    // Only the current application gives up the slot, and the message handler is removed only when
    // there is no earlier application left to use it.
    if (CurrentApp() == this) {
        CurrentApp() = previousApp;
        if (!previousApp) AfxSetMessageBoxHandler(nullptr);
    }
}

// The first source that yields a name wins: the constructor, the title string resource, then the
// program path, where "/opt/tools/viewer.exe" gives "viewer". The last needs SetCommandLine to
// have run.
void CWinApp::EnsureAppName() {
    if (!appName.empty()) return;
    CString title;
    if (title.LoadString(AFX_IDS_APP_TITLE) && !title.IsEmpty()) {
        appName = title.str();
    } else if (!arguments.empty()) {
        appName = std::filesystem::path(arguments.front()).stem().string();
    }
    m_pszAppName = appName.empty() ? nullptr : appName.c_str();
}

void CWinApp::SetCommandLine(int argc, char** argv) {
    arguments.assign(argv, argv + (argc > 0 ? argc : 0));
}

BOOL CWinApp::InitInstance() { return TRUE; }

// Clearing the templates comes last because the save loop walks them and their documents. A second
// call finds no templates and so prompts for nothing.
int CWinApp::ExitInstance() {
    // The program can end without its main window being closed (a quit from the session);
    // documents still modified are offered for saving first. The answer cannot stop the end.
    if (m_pMainWnd && m_pMainWnd->GetSafeHwnd()) {
        for (const auto& t : templates) {
            for (CDocument* doc : t->GetDocuments()) {
                if (doc->IsModified()) doc->SaveModified();
            }
        }
    }
    if (recentFiles && profile.IsOpen()) recentFiles->WriteList(profile);
    templates.clear();
    return exitCode;
}

// GetMessageA returns 0 for WM_QUIT; its wParam is kept as the code ExitInstance returns.
BOOL CWinApp::PumpMessage() {
    MSG msg{};
    if (!::GetMessageA(&msg, nullptr, 0, 0)) {
        exitCode = static_cast<int>(msg.wParam);
        return FALSE;
    }
    if (!PreTranslateMessage(&msg)) {
        ::TranslateMessage(&msg);
        ::DispatchMessageA(&msg);
    }
    return TRUE;
}

// Idle calls go on while the queue is empty and OnIdle returns TRUE; then PumpMessage blocks for
// the next message. The count restarts at 0 after each message, so the interface is refreshed
// again once the queue is empty.
int CWinApp::Run() {
    for (;;) {
        MSG msg{};
        LONG idleCount = 0;
        while (!::PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE)) {
            if (!OnIdle(idleCount++)) break;
        }
        if (!PumpMessage()) return ExitInstance();
    }
}

// Empties the queue without waiting, for code that keeps control during long work. FALSE means a
// quit is pending and the caller should unwind.
BOOL CWinApp::PumpPendingMessages() {
    MSG msg{};
    while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT) {
            // PM_REMOVE has taken the quit off the queue, so it is posted again; otherwise Run
            // would not see it and would keep waiting.
            exitCode = static_cast<int>(msg.wParam);
            ::PostQuitMessage(exitCode);
            return FALSE;
        }
        if (!PreTranslateMessage(&msg)) {
            ::TranslateMessage(&msg);
            ::DispatchMessageA(&msg);
        }
    }
    // Runs idle work to its end, so an OnIdle override must return FALSE at some count or this
    // loop does not finish.
    for (LONG count = 0; OnIdle(count); ++count) {
    }
    return TRUE;
}

BOOL CWinApp::PreTranslateMessage(MSG* msg) {
    HWND main = m_pMainWnd ? m_pMainWnd->GetSafeHwnd() : nullptr;
    // The target window and its parents, up to the main window (whose frame translates the
    // accelerators last).
    if (CWnd::WalkPreTranslateTree(main, msg)) return TRUE;
    // A message of another top-level window (a modeless tool window) still gets the main
    // window's accelerators, unless the main window is disabled behind a modal dialog.
    if (main && msg->hwnd && ::GetAncestorTopLevel(msg->hwnd) != main && ::IsWindowEnabled(main))
        return m_pMainWnd->PreTranslateMessage(msg);
    return FALSE;
}

// Split over two calls: count 0 updates the interface and asks for another, count 1 cleans up and
// stops. Run looks at the queue in between, so a waiting message goes ahead of the cleanup.
BOOL CWinApp::OnIdle(LONG count) {
    if (count == 0) {
        UpdateMainWindowUi();
        return TRUE;
    }
    // Temporary wrapper objects end here, so a pointer to one must not be kept across idle time.
    AfxDeleteTempMaps();
    return FALSE;
}

void CWinApp::UpdateMainWindowUi() {
    // A main window that is not a frame, such as a dialog, gets no update; nor does a hidden
    // frame.
    if (auto* frame = AfxDynamicDownCast<CFrameWnd>(m_pMainWnd)) {
        if (frame->GetSafeHwnd() && frame->IsWindowVisible()) frame->OnIdleUpdateCmdUI();
    }
}

// Reopens the profile under the new key but does not reread the recent files, so call it before
// LoadStdProfileSettings.
void CWinApp::SetRegistryKey(LPCSTR key) {
    registryKey = key ? key : "";
    m_pszRegistryKey = registryKey.c_str();
    OpenProfile();
}

void CWinApp::OpenProfile() {
    EnsureAppName();
    profile.Open(registryKey, appName);
}

// A count of 0 leaves recentFiles null, which the other methods take to mean that no list is kept.
void CWinApp::LoadStdProfileSettings(UINT maxMruCount) {
    if (!profile.IsOpen()) OpenProfile();
    recentFiles.reset();
    if (maxMruCount == 0) return;
    recentFiles = std::make_unique<CRecentFileList>(ID_FILE_MRU_FILE1, RECENT_FILE_SECTION,
                                                    RECENT_FILE_ENTRY, static_cast<int>(maxMruCount));
    recentFiles->ReadList(profile);
}

CString CWinApp::GetProfileString(LPCSTR section, LPCSTR entry, LPCSTR fallback) {
    if (!profile.IsOpen()) OpenProfile();
    return CString(profile.GetString(section ? section : "", entry ? entry : "", fallback ? fallback : ""));
}

// A negative fallback comes back as a large unsigned number: -1 as 4294967295, which is -1 again
// once cast to int.
UINT CWinApp::GetProfileInt(LPCSTR section, LPCSTR entry, int fallback) {
    if (!profile.IsOpen()) OpenProfile();
    return static_cast<UINT>(profile.GetInt(section ? section : "", entry ? entry : "", fallback));
}

// Null arguments delete: a null entry removes the whole section, a null value just that entry.
// Only a null section is refused.
BOOL CWinApp::WriteProfileString(LPCSTR section, LPCSTR entry, LPCSTR value) {
    if (!section) return FALSE;
    if (!profile.IsOpen()) OpenProfile();
    if (!entry) return profile.RemoveSection(section) ? TRUE : FALSE;
    if (!value) return profile.RemoveEntry(section, entry) ? TRUE : FALSE;
    return profile.WriteString(section, entry, value) ? TRUE : FALSE;
}

// Unlike the string version, a null entry is refused here and deletes nothing.
BOOL CWinApp::WriteProfileInt(LPCSTR section, LPCSTR entry, int value) {
    if (!section || !entry) return FALSE;
    if (!profile.IsOpen()) OpenProfile();
    return profile.WriteInt(section, entry, value) ? TRUE : FALSE;
}

// Takes ownership: the template must come from new and must not be deleted by the caller. The
// first one added is the default for new documents, opening and file prompts.
void CWinApp::AddDocTemplate(CDocTemplate* docTemplate) {
    if (!docTemplate) return;
    docTemplate->LoadTemplate();
    templates.emplace_back(docTemplate);
}

CDocTemplate* CWinApp::GetFirstDocTemplate() const {
    return templates.empty() ? nullptr : templates.front().get();
}

CDocument* CWinApp::OpenDocumentFile(LPCSTR fileName) {
    CDocTemplate* docTemplate = GetFirstDocTemplate();
    return docTemplate ? docTemplate->OpenDocumentFile(fileName) : nullptr;
}

// Written at once as well as in ExitInstance, so the list outlasts a run that ends abnormally.
void CWinApp::AddToRecentFileList(LPCSTR pathName) {
    if (!recentFiles || !pathName) return;
    recentFiles->Add(pathName);
    if (profile.IsOpen()) recentFiles->WriteList(profile);
}

// Stops at the first refusal; what earlier templates have saved by then stays saved.
BOOL CWinApp::SaveAllModified() {
    for (const auto& t : templates) {
        if (!t->SaveAllModified()) return FALSE;
    }
    return TRUE;
}

void CWinApp::CloseAllDocuments(BOOL endSession) {
    for (const auto& t : templates) t->CloseAllDocuments(endSession);
}

// The pointers borrow from arguments, which must not change until the parser returns.
void CWinApp::ParseCommandLine(CCommandLineInfo& info) {
    std::vector<const char*> argv;
    for (const std::string& a : arguments) argv.push_back(a.c_str());
    ParseCommandLineArguments(info, static_cast<int>(argv.size()), argv.data());
}

// File New reports whether a main window exists, not whether a document was made; File Open
// reports whether a document came back.
BOOL CWinApp::ProcessShellCommand(CCommandLineInfo& info) {
    switch (info.shellCommand) {
    case CCommandLineInfo::ShellCommand::FileNew:
        // An application may serve File New itself; else the framework's command runs.
        if (!OnCmdMsg(ID_FILE_NEW, CN_COMMAND, nullptr, nullptr)) OnFileNew();
        return m_pMainWnd != nullptr ? TRUE : FALSE;
    case CCommandLineInfo::ShellCommand::FileOpen:
        return OpenDocumentFile(info.fileName.c_str()) != nullptr ? TRUE : FALSE;
    case CCommandLineInfo::ShellCommand::FileNothing:
        return TRUE;
    }
    return FALSE;
}

void CWinApp::OnFileNew() {
    if (CDocTemplate* docTemplate = GetFirstDocTemplate()) docTemplate->OpenDocumentFile(nullptr);
}

void CWinApp::OnFileOpen() {
    CString fileName;
    if (!DoPromptFileName(fileName, 0, OFN_HIDEREADONLY | OFN_FILEMUSTEXIST, TRUE, nullptr)) return;
    OpenDocumentFile(fileName);
}

void CWinApp::OnAppExit() {
    // Goes through the window's own close handling instead of posting a quit, so the window can
    // still ask about changes or refuse.
    if (m_pMainWnd && m_pMainWnd->GetSafeHwnd()) m_pMainWnd->SendMessage(WM_CLOSE);
}

void CWinApp::OnOpenRecentFile(UINT id) {
    if (!recentFiles) return;
    const int index = static_cast<int>(id - ID_FILE_MRU_FILE1);
    if (index < 0 || index >= recentFiles->GetCount()) return;
    // A copy, so the path stays valid if the list changes while the file is being opened.
    const std::string path = (*recentFiles)[index];
    // A file that can no longer be opened leaves the list; a cancelled save prompt does not
    // count as a failure.
    std::string reason;
    if (!afx::CheckDocumentFile(path, reason)) {
        afx::ShowMessageBox("Could not open \"" + path + "\".\n" + reason +
                                "\nIt was removed from the recent-file list.",
                            MB_OK | MB_ICONEXCLAMATION);
        recentFiles->Remove(index);
        if (profile.IsOpen()) recentFiles->WriteList(profile);
        return;
    }
    OpenDocumentFile(path.c_str());
}

// With three files, items 0 to 2 are enabled and the rest greyed; without a list all are greyed.
void CWinApp::OnUpdateRecentFileMenu(CCmdUI* cmdUI) {
    const int index = static_cast<int>(cmdUI->m_nID - ID_FILE_MRU_FILE1);
    cmdUI->Enable(recentFiles && index < recentFiles->GetCount() ? TRUE : FALSE);
}

// The name "Text (*.txt)" with extension ".txt" gives that name, "*.txt", "All Files (*.*)" and
// "*.*", each zero-ended. Without a template only the last pair is there.
std::string CWinApp::DocumentFilter(CDocTemplate* docTemplate) {
    // Pairs of name and pattern, each ended by a zero character, the list by another.
    std::string filter;
    CString name;
    CString extension;
    if (docTemplate && docTemplate->GetDocString(name, CDocTemplate::filterName) &&
        docTemplate->GetDocString(extension, CDocTemplate::filterExt)) {
        filter += name.str();
        // Added as a character: the string literal "\0" would append nothing.
        filter += '\0';
        filter += "*" + extension.str();
        filter += '\0';
    }
    filter += "All Files (*.*)";
    filter += '\0';
    filter += "*.*";
    filter += '\0';
    filter += '\0';
    return filter;
}

// fileName goes in as the suggested name and comes out as the chosen one; when the dialog returns
// FALSE it is left as it was.
BOOL CWinApp::DoPromptFileName(CString& fileName, UINT titleId, DWORD flags, BOOL openFileDialog,
                               CDocTemplate* docTemplate) {
    if (!docTemplate) docTemplate = GetFirstDocTemplate();
    std::vector<char> buffer(4096, '\0');
    // Copies at most 4095 characters and adds no terminator; the zero-filled last byte supplies
    // it.
    fileName.str().copy(buffer.data(), buffer.size() - 1);
    const std::string filter = DocumentFilter(docTemplate);
    CString title;
    if (titleId == 0 || !title.LoadString(titleId)) title = openFileDialog ? "Open" : "Save As";
    CString extension;
    if (docTemplate) docTemplate->GetDocString(extension, CDocTemplate::filterExt);
    // The dialog wants the extension without its dot: ".txt" becomes "txt". One that is a lone dot
    // or lacks the dot gives no default.
    const std::string defaultExtension =
        extension.GetLength() > 1 && extension[0] == '.' ? extension.Mid(1).str() : std::string();

    // The structure only borrows its strings, so filter, title, defaultExtension and buffer must
    // outlive the dialog call.
    OPENFILENAMEA ofn{};
    ofn.lStructSize = sizeof ofn;
    ofn.hwndOwner = m_pMainWnd ? m_pMainWnd->GetSafeHwnd() : nullptr;
    ofn.lpstrFilter = filter.c_str();
    ofn.nFilterIndex = 1;
    ofn.lpstrFile = buffer.data();
    ofn.nMaxFile = static_cast<DWORD>(buffer.size());
    ofn.lpstrTitle = title;
    ofn.Flags = flags | OFN_PATHMUSTEXIST | OFN_NOCHANGEDIR;
    ofn.lpstrDefExt = defaultExtension.empty() ? nullptr : defaultExtension.c_str();
    const BOOL chosen = openFileDialog ? ::GetOpenFileNameA(&ofn) : ::GetSaveFileNameA(&ofn);
    if (!chosen) return FALSE;
    fileName = buffer.data();
    return TRUE;
}

// Needs an application object constructed beforehand, usually a global. A failed start or a caught
// exception returns 1, whatever ExitInstance answers.
int AfxWinMain(int argc, char** argv) {
    CWinApp* app = AfxGetApp();
    if (!app) {
        std::fprintf(stderr, "The program has no application object.\n");
        return 1;
    }
    app->SetCommandLine(argc, argv);
    app->EnsureAppName();
    try {
        if (!app->InitInstance()) {
            if (app->m_pMainWnd && app->m_pMainWnd->GetSafeHwnd()) app->m_pMainWnd->DestroyWindow();
            app->ExitInstance();
            return 1;
        }
        // Run has already called ExitInstance when it returns, so it is not called again here.
        return app->Run();
    } catch (const CException& e) {
        afx::ShowMessageBox(e.what(), MB_OK | MB_ICONERROR);
    } catch (const std::exception& e) {
        afx::ShowMessageBox(e.what(), MB_OK | MB_ICONERROR);
    }
    // The documents and windows go while the window system is still there.
    try {
        // A further exception is swallowed: the first has been shown, and the program still has to
        // return 1.
        app->ExitInstance();
    } catch (...) {
    }
    return 1;
}
