/*
 * Implements a small document/view application whose command handlers, key filters and
 * constructors report to one shared journal, so a test can read which target ran, in what order
 * and how many objects were made. The document template for resource id 128 ties the document,
 * frame and view classes to the menu, accelerators and strings in the resource table. The fixture
 * clears the shared state, brings up the desktop, registers the resources and hooks message boxes
 * before it creates the application. Start then runs InitInstance, which creates the window;
 * helpers that look into the frame's menus need that to have succeeded.
 */
#include "tests/platform/afx/app_fixture.h"

#include "platform/afx/menu.h"
#include "platform/win/win.h"

namespace afxtest {

// One journal serves the whole process and is built on first use, so its contents outlive a test
// unless the fixture resets them.
Journal& TheJournal() {
    static Journal journal;
    return journal;
}

namespace {
// Entries have the form "target:command", such as "view:all", so the order of the vector shows the
// routing.
void Log(const std::string& call) { TheJournal().calls.push_back(call); }
}  // namespace

// ---- Document --------------------------------------------------------------------------

IMPLEMENT_DYNCREATE(CTestDoc, CDocument)

BEGIN_MESSAGE_MAP(CTestDoc, CDocument)
    ON_COMMAND(ID_ALL_TARGETS, OnAll)
    ON_COMMAND(ID_VIEW_DOC_APP, OnViewDocApp)
    ON_COMMAND(ID_DOC_APP, OnDocApp)
END_MESSAGE_MAP()

CTestDoc::CTestDoc() { ++TheJournal().documentsMade; }

// The document is raw bytes with no header or count: both directions go straight to the archive's
// file, and loading takes the file's full length as the size.
void CTestDoc::Serialize(CArchive& ar) {
    CFile* file = ar.GetFile();
    if (ar.IsLoading()) {
        // The old contents are dropped before the read, so a load that throws leaves the document
        // empty, and a test can see whether the caller copes with that.
        bytes.clear();
        std::string loaded(static_cast<std::size_t>(file->GetLength()), '\0');
        file->Read(loaded.data(), static_cast<UINT>(loaded.size()));
        // Searching backwards from position 0 makes this a prefix test: "BAD1" throws, while
        // "xBAD" loads normally.
        if (loaded.rfind("BAD", 0) == 0) AfxThrowArchiveException(CArchiveException::generic);
        bytes = loaded;
    } else {
        if (failStore) {
            // Half the bytes, rounded down, reach the file before the exception: with 9 bytes, 4
            // are written. With 0 or 1 byte nothing is.
            file->Write(bytes.data(), static_cast<UINT>(bytes.size() / 2));
            AfxThrowFileException(CFileException::diskFull, 28);
        }
        file->Write(bytes.data(), static_cast<UINT>(bytes.size()));
    }
}

void CTestDoc::OnAll() { Log("doc:all"); }
void CTestDoc::OnViewDocApp() { Log("doc:view-doc-app"); }
void CTestDoc::OnDocApp() { Log("doc:doc-app"); }

// ---- View ------------------------------------------------------------------------------

IMPLEMENT_DYNCREATE(CTestView, CView)

BEGIN_MESSAGE_MAP(CTestView, CView)
    ON_COMMAND(ID_ALL_TARGETS, OnAll)
    ON_COMMAND(ID_VIEW_DOC_APP, OnViewDocApp)
END_MESSAGE_MAP()

CTestView::CTestView() { ++TheJournal().viewsMade; }

void CTestView::OnInitialUpdate() {
    CView::OnInitialUpdate();
    ++TheJournal().initialUpdates;
    // Keeps a copy of what the document held at this moment, so later changes don't hide whether
    // loading came before the view's first update. The marker text tells a missing document from
    // an empty one.
    bytesAtInitialUpdate = GetTestDoc() ? GetTestDoc()->bytes : std::string("<no document>");
}

// The number recorded is the virtual-key code from wParam, so the N key gives "view:78". The entry
// is made before the swallow check, so swallowed keys are journaled too; returning TRUE then ends
// the message's handling before it is translated or dispatched.
BOOL CTestView::PreTranslateMessage(MSG* msg) {
    if (msg->message == WM_KEYDOWN) {
        TheJournal().preTranslated.push_back("view:" + std::to_string(msg->wParam));
        if (TheJournal().viewSwallowsKeys) return TRUE;
    }
    return CView::PreTranslateMessage(msg);
}

void CTestView::OnAll() { Log("view:all"); }
void CTestView::OnViewDocApp() { Log("view:view-doc-app"); }

// ---- Frame -----------------------------------------------------------------------------

IMPLEMENT_DYNCREATE(CTestFrame, CFrameWnd)

BEGIN_MESSAGE_MAP(CTestFrame, CFrameWnd)
    ON_WM_CREATE()
    ON_WM_MENUSELECT()
    ON_COMMAND(ID_ALL_TARGETS, OnAll)
END_MESSAGE_MAP()

CTestFrame::CTestFrame() { ++TheJournal().framesMade; }

int CTestFrame::OnCreate(LPCREATESTRUCT cs) {
    // The base class goes first, and a -1 from here makes creation of the whole window fail.
    if (CFrameWnd::OnCreate(cs) == -1) return -1;
    // The separator makes pane 0, the text pane that OnMenuSelect reads. The other ids take their
    // text from the string table, and the count passed to SetIndicators must match this array.
    static const UINT indicators[] = {ID_SEPARATOR, ID_INDICATOR_CAPS, ID_INDICATOR_NUM,
                                      ID_INDICATOR_SCRL};
    if (!statusBar.Create(this, WS_CHILD | WS_VISIBLE | CBRS_BOTTOM, AFX_IDW_STATUS_BAR)) return -1;
    if (!statusBar.SetIndicators(indicators, 4)) return -1;
    return 0;
}

BOOL CTestFrame::PreTranslateMessage(MSG* msg) {
    if (msg->message == WM_KEYDOWN) TheJournal().preTranslated.push_back("frame:" + std::to_string(msg->wParam));
    return CFrameWnd::PreTranslateMessage(msg);
}

void CTestFrame::OnAll() { Log("frame:all"); }

void CTestFrame::OnMenuSelect(UINT itemId, UINT flags, HMENU menu) {
    // The pane is read after the base handler has had its turn; read earlier, it would still hold
    // the text from before this selection.
    CFrameWnd::OnMenuSelect(itemId, flags, menu);
    TheJournal().promptsShown.push_back(statusBar.GetPaneText(0).str());
}

// ---- Application -----------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CTestApp, CWinApp)
    ON_COMMAND(ID_FILE_NEW, CWinApp::OnFileNew)
    ON_COMMAND(ID_FILE_OPEN, CWinApp::OnFileOpen)
    ON_COMMAND(ID_ALL_TARGETS, OnAll)
    ON_COMMAND(ID_VIEW_DOC_APP, OnViewDocApp)
    ON_COMMAND(ID_DOC_APP, OnDocApp)
    ON_COMMAND(ID_APP_ONLY, OnAppOnly)
END_MESSAGE_MAP()

BOOL CTestApp::InitInstance() {
    // The key must be set before the settings are loaded, because it decides where the profile
    // lives. The 4 is the length of the recent-file list that the tests rely on.
    SetRegistryKey("Test Key");
    LoadStdProfileSettings(4);
    // Resource id 128 selects the string, menu and accelerators together, so the three entries in
    // TestResources have to keep the same id. The application takes ownership of the template.
    AddDocTemplate(new CSingleDocTemplate(128, RUNTIME_CLASS(CTestDoc), RUNTIME_CLASS(CTestFrame),
                                          RUNTIME_CLASS(CTestView)));
    // The pointers refer to the characters inside commandLine, so that vector must not be changed
    // while the arguments are in use. Its first element stands for the program name.
    std::vector<char*> argv;
    for (std::string& a : commandLine) argv.push_back(a.data());
    SetCommandLine(static_cast<int>(argv.size()), argv.data());
    CCommandLineInfo info;
    ParseCommandLine(info);
    // Carrying out the command line is what creates the frame, by a new document or by opening a
    // named file, so m_pMainWnd may be used only after this succeeds.
    if (!ProcessShellCommand(info)) return FALSE;
    m_pMainWnd->ShowWindow(SW_SHOW);
    m_pMainWnd->UpdateWindow();
    return TRUE;
}

void CTestApp::OnAll() { Log("app:all"); }
void CTestApp::OnViewDocApp() { Log("app:view-doc-app"); }
void CTestApp::OnDocApp() { Log("app:doc-app"); }
void CTestApp::OnAppOnly() { Log("app:app-only"); }

// ---- Resources -------------------------------------------------------------------------

const win::ResourceTable& TestResources() {
    // Built once and kept until the process ends, because the fixture registers its address and
    // not a copy.
    static const win::ResourceTable table = [] {
        using Item = win::MenuItemResource;
        win::ResourceTable t;
        // String 128 has seven fields split by newlines: window title "TestApp", an empty document
        // name, "Test" for File New, two empty filter fields, then the registered type id and
        // name. In the command strings the part before the newline is the status bar prompt and
        // the rest the tooltip.
        t.strings = {
            {128, "TestApp\n\nTest\n\n\nTest.Document\nTest Document"},
            {AFX_IDS_APP_TITLE, "TestApp"},
            {AFX_IDS_IDLEMESSAGE, "Ready"},
            {ID_FILE_NEW, "Create a new document\nNew"},
            {ID_FILE_OPEN, "Open an existing document\nOpen"},
            {ID_FILE_SAVE, "Save the active document\nSave"},
            {ID_INDICATOR_CAPS, "CAP"},
            {ID_INDICATOR_NUM, "NUM"},
            {ID_INDICATOR_SCRL, "SCRL"},
        };
        // Tests address these items by position: the recent-file placeholder is at 5 and the menu
        // has 8 items in all, separators included.
        Item file{MF_POPUP, 0, "&File", {
            {0, ID_FILE_NEW, "&New\tCtrl+N", {}},
            {0, ID_FILE_OPEN, "&Open...", {}},
            {0, ID_FILE_SAVE, "&Save", {}},
            {0, ID_FILE_SAVE_AS, "Save &As...", {}},
            {MF_SEPARATOR, 0, "", {}},
            {MF_GRAYED, ID_FILE_MRU_FILE1, "Recent File", {}},
            {MF_SEPARATOR, 0, "", {}},
            {0, ID_APP_EXIT, "E&xit", {}},
        }};
        // The ids shrink the set of handlers step by step. ID_VIEW_DOC_APP is in the maps of the
        // view, document and application, ID_DOC_APP in the last two, ID_APP_ONLY in the
        // application's alone, and ID_NOBODY in none.
        Item edit{MF_POPUP, 0, "&Edit", {
            {0, ID_EDIT_COPY, "&Copy", {}},
            {0, ID_ALL_TARGETS, "All", {}},
            {0, ID_VIEW_DOC_APP, "View", {}},
            {0, ID_DOC_APP, "Doc", {}},
            {0, ID_APP_ONLY, "App", {}},
            {0, ID_NOBODY, "Nobody", {}},
        }};
        Item view{MF_POPUP, 0, "&View", {{0, ID_VIEW_STATUS_BAR, "&Status Bar", {}}}};
        t.menus = {{128, {file, edit, view, {0, ID_BAR_COMMAND, "&Bar", {}}}}};
        // FVIRTKEY makes the letters virtual-key codes, so these are Ctrl+N and Ctrl+K, the second
        // reaching a command that only the application handles.
        t.accelerators = {{128, {{static_cast<BYTE>(FVIRTKEY | FCONTROL), 'N', static_cast<WORD>(ID_FILE_NEW)},
                                 {static_cast<BYTE>(FVIRTKEY | FCONTROL), 'K', static_cast<WORD>(ID_APP_ONLY)}}}};
        // DS_SETFONT is what brings the face name into play; positions and sizes are in dialog
        // units.
        win::DialogResource numbers;
        numbers.id = IDD_NUMBERS;
        numbers.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT;
        numbers.cx = 200;
        numbers.cy = 80;
        numbers.caption = "Numbers";
        numbers.faceName = "MS Sans Serif";
        numbers.items = {
            {"EDIT", "", IDC_START, 10, 10, 80, 14, WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, 0},
            {"EDIT", "", IDC_END, 10, 30, 80, 14, WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, 0},
            {"BUTTON", "OK", IDOK, 140, 10, 50, 14, WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 0},
            {"BUTTON", "Cancel", IDCANCEL, 140, 30, 50, 14, WS_CHILD | WS_VISIBLE | WS_TABSTOP, 0},
        };
        t.dialogs = {numbers};
        return t;
    }();
    return table;
}

// ---- Fixture ---------------------------------------------------------------------------

AppTest::AppTest() {
    // The journal and failStore are shared by the whole process, so without these two resets one
    // test's results would leak into the next.
    TheJournal() = Journal{};
    CTestDoc::failStore = false;
    desktop = std::make_unique<win::Desktop>(host);
    win::RegisterResources(&TestResources());
    // Each box takes one answer from the front of the queue. Its text is recorded first, so a box
    // without a scripted answer still shows up in messages.
    hook = std::make_unique<afx::ScopedMessageBoxHook>([this](const std::string& text, UINT) {
        messages.push_back(text);
        if (answers.empty()) return IDCANCEL;
        const int answer = answers.front();
        answers.pop_front();
        return answer;
    });
    app = std::make_unique<CTestApp>();
}

// The application goes first, while the desktop and the hook still exist. Left to reverse member
// order, the hook, answers and messages would be gone before it.
AppTest::~AppTest() {
    app.reset();
    hook.reset();
    desktop.reset();
}

bool AppTest::Start(std::vector<std::string> args) {
    // The arguments go after the program name already in the list, so Start({"a.bin"}) yields
    // "testapp" and "a.bin".
    app->commandLine.insert(app->commandLine.end(), args.begin(), args.end());
    app->EnsureAppName();
    return app->InitInstance() != FALSE;
}

// Gives null when there is no main window or it is of another class; Doc and View pass that null
// on.
CTestFrame* AppTest::Frame() const { return dynamic_cast<CTestFrame*>(app->m_pMainWnd); }

CTestDoc* AppTest::Doc() const {
    CTestFrame* frame = Frame();
    return frame ? static_cast<CTestDoc*>(frame->GetActiveDocument()) : nullptr;
}

CTestView* AppTest::View() const {
    CTestFrame* frame = Frame();
    return frame ? static_cast<CTestView*>(frame->GetActiveView()) : nullptr;
}

void AppTest::Answer(std::initializer_list<int> list) { answers.assign(list.begin(), list.end()); }

void AppTest::Pump() { app->PumpPendingMessages(); }

// The buffer starts zeroed, so an item without text, such as a separator, reads as an empty
// string. Text beyond 511 characters is cut.
std::string AppTest::MenuText(HMENU menu, int position) const {
    char text[512] = {};
    ::GetMenuStringA(menu, static_cast<UINT>(position), text, sizeof text, MF_BYPOSITION);
    return text;
}

// Sends the message that opening the menu would cause, without starting menu tracking. Needs a
// running frame, since Frame() is used unchecked.
HMENU AppTest::OpenPopup(int position) {
    HMENU bar = ::GetMenu(Frame()->GetSafeHwnd());
    HMENU popup = ::GetSubMenu(bar, position);
    ::SendMessageA(Frame()->GetSafeHwnd(), WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(popup),
                   MAKELPARAM(static_cast<WORD>(position), 0));
    return popup;
}

}  // namespace afxtest
