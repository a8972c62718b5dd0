// A small document/view application of the tests' own on a fresh headless desktop: a
// document of raw bytes, a frame with a status bar, a view, and an application object,
// with resources (menu, accelerators, strings, a dialog) registered for resource id 128.
// Message boxes are answered by a scripted list and recorded.
#pragma once

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/afx/app.h"
#include "platform/afx/cmdline.h"
#include "platform/afx/dialog.h"
#include "platform/afx/doc.h"
#include "platform/afx/doctempl.h"
#include "platform/afx/file.h"
#include "platform/afx/frame.h"
#include "platform/afx/prompt.h"
#include "platform/afx/statusbar.h"
#include "platform/afx/view.h"
#include "platform/host/headless/headless_host.h"
#include "platform/win/desktop.h"
#include "platform/win/resource.h"
#include "tests/platform/afx/app_test_support.h"

namespace afxtest {

// Commands of the test menu: one served by every target on the route, and ones served
// from a given target on, to show which target gets a command first.
constexpr UINT ID_ALL_TARGETS = 32771;
constexpr UINT ID_VIEW_DOC_APP = 32772;
constexpr UINT ID_DOC_APP = 32773;
constexpr UINT ID_APP_ONLY = 32774;
constexpr UINT ID_NOBODY = 32775;
constexpr UINT ID_BAR_COMMAND = 32777;  // directly on the menu bar, served by nobody
constexpr UINT IDD_NUMBERS = 130;
constexpr int IDC_START = 1000;
constexpr int IDC_END = 1001;

// What the application's objects did, in order.
struct Journal {
    std::vector<std::string> calls;
    int documentsMade = 0;
    int framesMade = 0;
    int viewsMade = 0;
    int initialUpdates = 0;
    std::vector<std::string> preTranslated;  // "<who>:<message>" for key messages
    std::vector<std::string> promptsShown;   // pane 0 after each WM_MENUSELECT
    int draws = 0;
    bool viewSwallowsKeys = false;
};
Journal& TheJournal();

class CTestDoc : public CDocument {
    DECLARE_DYNCREATE(CTestDoc)
public:
    CTestDoc();
    void Serialize(CArchive& ar) override;

    std::string bytes;
    // Loading contents starting with "BAD" fails part-way, after the old bytes are gone.
    // Storing fails part-way when failStore is set.
    static inline bool failStore = false;

protected:
    DECLARE_MESSAGE_MAP()
    afx_msg void OnAll();
    afx_msg void OnDocApp();
    afx_msg void OnViewDocApp();
};

class CTestView : public CView {
    DECLARE_DYNCREATE(CTestView)
public:
    CTestView();
    void OnDraw(CDC*) override { ++TheJournal().draws; }
    void OnInitialUpdate() override;
    BOOL PreTranslateMessage(MSG* msg) override;
    CTestDoc* GetTestDoc() const { return static_cast<CTestDoc*>(GetDocument()); }

    std::string bytesAtInitialUpdate;

protected:
    DECLARE_MESSAGE_MAP()
    afx_msg void OnAll();
    afx_msg void OnViewDocApp();
};

class CTestFrame : public CFrameWnd {
    DECLARE_DYNCREATE(CTestFrame)
public:
    CTestFrame();
    BOOL PreTranslateMessage(MSG* msg) override;

    CStatusBar statusBar;

protected:
    DECLARE_MESSAGE_MAP()
    afx_msg int OnCreate(LPCREATESTRUCT cs);
    afx_msg void OnMenuSelect(UINT itemId, UINT flags, HMENU menu);
    afx_msg void OnAll();
};

class CTestApp : public CWinApp {
public:
    CTestApp() = default;
    BOOL InitInstance() override;

    // Set before InitInstance: the command line it carries out.
    std::vector<std::string> commandLine{"testapp"};

protected:
    DECLARE_MESSAGE_MAP()
    afx_msg void OnAll();
    afx_msg void OnDocApp();
    afx_msg void OnViewDocApp();
    afx_msg void OnAppOnly();
};

// The resources of the test application.
const win::ResourceTable& TestResources();

class AppTest : public ::testing::Test {
protected:
    AppTest();
    ~AppTest() override;

    // Starts the application as the program's entry would, up to the message loop.
    bool Start(std::vector<std::string> args = {});
    CTestFrame* Frame() const;
    CTestDoc* Doc() const;
    CTestView* View() const;
    // Answers for the next message boxes (IDYES, IDNO, ...); none left answers IDCANCEL.
    void Answer(std::initializer_list<int> answers);
    // Dispatches everything pending, with idle processing.
    void Pump();
    std::string MenuText(HMENU menu, int position) const;
    // The popup of the main menu bar at `position`, after WM_INITMENUPOPUP brought it up to date.
    HMENU OpenPopup(int position);

    TempDir config;
    TempDir files;
    ScopedEnv xdg{"XDG_CONFIG_HOME", config.path.c_str()};
    host::HeadlessHost host;
    std::unique_ptr<win::Desktop> desktop;
    std::unique_ptr<CTestApp> app;
    std::vector<std::string> messages;  // texts of the message boxes shown
    std::deque<int> answers;
    std::unique_ptr<afx::ScopedMessageBoxHook> hook;
};

}  // namespace afxtest
