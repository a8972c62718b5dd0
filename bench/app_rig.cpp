#include "bench/app_rig.h"

#include <cstdlib>

#include "app/MainFrame.h"
#include "bench/bench_support.h"
#include "resources/resources.h"

namespace bench {

AppRig::AppRig()
    : answers([this](const std::string& text, UINT) {
          lastMessage = text;
          return IDNO;
      }) {
    const std::filesystem::path config = ScratchDir() / "config";
    std::filesystem::create_directories(config);
    ::setenv("XDG_CONFIG_HOME", config.c_str(), 1);
    desktop = std::make_unique<win::Desktop>(host);
    resources::Register();
}

AppRig::~AppRig() {
    if (app && app->m_pMainWnd != nullptr && ::IsWindow(app->m_pMainWnd->m_hWnd)) {
        app->m_pMainWnd->DestroyWindow();
    }
    app.reset();
    desktop.reset();
}

bool AppRig::Start(const std::vector<std::string>& args) {
    arguments = {"corvanectrl"};
    arguments.insert(arguments.end(), args.begin(), args.end());
    argv.clear();
    for (std::string& a : arguments) argv.push_back(a.data());
    app = std::make_unique<CCorvaneCtrlApp>();
    app->SetCommandLine(static_cast<int>(argv.size()), argv.data());
    const bool started = app->InitInstance() != FALSE;
    win::PumpPending();
    return started;
}

void AppRig::Maximise() {
    const host::Rect screen = host.ScreenRect();
    ::MoveWindow(app->m_pMainWnd->m_hWnd, 0, 0, screen.right - screen.left, screen.bottom - screen.top, TRUE);
    win::PumpPending();
}

CCorvaneCtrlView* AppRig::View() const {
    auto* frame = AfxDynamicDownCast<CMainFrame>(app->m_pMainWnd);
    return frame != nullptr ? AfxDynamicDownCast<CCorvaneCtrlView>(frame->GetActiveView()) : nullptr;
}

CCorvaneCtrlDoc* AppRig::Doc() const { return View()->GetDocument(); }

HWND AppRig::Control() const { return View()->hexControl.m_hWnd; }

void AppRig::Command(UINT id) {
    ::SendMessageA(app->m_pMainWnd->m_hWnd, WM_COMMAND, id, 0);
    win::PumpPending();
}

}  // namespace bench
