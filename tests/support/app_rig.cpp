/*
 * Starts the application on a headless desktop and drives its main window. Start creates the app
 * that the accessors and commands dereference, so it comes first. Start, Command and Maximise pump
 * pending messages before they return.
 */
#include "tests/support/app_rig.h"

#include <cstdlib>

#include "resources/resources.h"

namespace testsupport {

AppRig::AppRig(const std::filesystem::path& configHome, host::Rect screen) : host(screen) {
    ::setenv("XDG_CONFIG_HOME", configHome.c_str(), 1);
    desktop = std::make_unique<win::Desktop>(host);
    resources::Register();
}

AppRig::~AppRig() {
    // The frame goes while app and desktop still exist; one that is already closed is skipped.
    if (app && app->m_pMainWnd != nullptr && ::IsWindow(app->m_pMainWnd->m_hWnd)) {
        app->m_pMainWnd->DestroyWindow();
    }
    app.reset();
    desktop.reset();
}

bool AppRig::Start(const std::vector<std::string>& args) {
    arguments_ = {"corvanectrl"};
    arguments_.insert(arguments_.end(), args.begin(), args.end());
    argv_.clear();
    // The pointers aim into arguments_, so that list must be complete first: growing it could move
    // the strings.
    for (std::string& a : arguments_) argv_.push_back(a.data());
    app = std::make_unique<CCorvaneCtrlApp>();
    app->SetCommandLine(static_cast<int>(argv_.size()), argv_.data());
    const bool started = app->InitInstance() != FALSE;
    win::PumpPending();
    return started;
}

CMainFrame* AppRig::Frame() const { return AfxDynamicDownCast<CMainFrame>(app->m_pMainWnd); }

CCorvaneCtrlView* AppRig::View() const {
    CMainFrame* frame = Frame();
    // Null without a frame, or when the active view has another class.
    return frame != nullptr ? AfxDynamicDownCast<CCorvaneCtrlView>(frame->GetActiveView()) : nullptr;
}

void AppRig::Command(UINT id) {
    ::SendMessageA(app->m_pMainWnd->m_hWnd, WM_COMMAND, id, 0);
    win::PumpPending();
}

void AppRig::Maximise() {
    const host::Rect screen = host.ScreenRect();
    ::MoveWindow(app->m_pMainWnd->m_hWnd, 0, 0, screen.right - screen.left, screen.bottom - screen.top, TRUE);
    win::PumpPending();
}

}  // namespace testsupport
