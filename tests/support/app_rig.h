// The whole application in-process on a headless host, as the tests and the benchmarks start
// it: a fresh desktop, the program's resources, and a CCorvaneCtrlApp run with a command line,
// its profile kept in a folder of the caller's.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/CorvaneCtrlApp.h"
#include "app/CorvaneCtrlDoc.h"
#include "app/CorvaneCtrlView.h"
#include "app/MainFrame.h"
#include "platform/host/headless/headless_host.h"
#include "platform/win/desktop.h"

namespace testsupport {

class AppRig {
public:
    // The profile goes to `configHome` (as $XDG_CONFIG_HOME), which must exist.
    explicit AppRig(const std::filesystem::path& configHome, host::Rect screen = host::Rect{0, 0, 1024, 768});
    ~AppRig();
    AppRig(const AppRig&) = delete;
    AppRig& operator=(const AppRig&) = delete;

    // Runs InitInstance as `corvanectrl args...` and delivers everything pending, up to the
    // first finished frame; the result of InitInstance.
    bool Start(const std::vector<std::string>& args = {});

    CMainFrame* Frame() const;
    CCorvaneCtrlView* View() const;
    CCorvaneCtrlDoc* Doc() const { return View()->GetDocument(); }
    HWND Control() const { return View()->hexControl.m_hWnd; }
    // Sends the main frame the command `id`, as its menu item would, and delivers what follows.
    void Command(UINT id);
    // Moves the main frame over the whole screen, as a maximised window.
    void Maximise();

    host::HeadlessHost host;
    std::unique_ptr<win::Desktop> desktop;
    std::unique_ptr<CCorvaneCtrlApp> app;

private:
    std::vector<std::string> arguments_;
    std::vector<char*> argv_;
};

}  // namespace testsupport
