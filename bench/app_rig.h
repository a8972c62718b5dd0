// The whole application in-process on a headless host: a fresh desktop, the program's
// resources and a CCorvaneCtrlApp started with a command line, its profile kept in the
// scratch folder.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/CorvaneCtrlApp.h"
#include "app/CorvaneCtrlDoc.h"
#include "app/CorvaneCtrlView.h"
#include "platform/afx/prompt.h"
#include "platform/host/headless/headless_host.h"
#include "platform/win/desktop.h"

namespace bench {

class AppRig {
public:
    AppRig();
    ~AppRig();
    AppRig(const AppRig&) = delete;
    AppRig& operator=(const AppRig&) = delete;

    // Runs InitInstance with `corvanectrl args...` and delivers everything pending, up to
    // the first finished frame; the result of InitInstance.
    bool Start(const std::vector<std::string>& args = {});

    CCorvaneCtrlApp& App() const { return *app; }
    // Moves the main frame over the whole screen, as a maximised window.
    void Maximise();
    CCorvaneCtrlView* View() const;
    CCorvaneCtrlDoc* Doc() const;
    HWND Control() const;
    void Command(UINT id);

    // The last message the program showed (answered with OK / No).
    const std::string& LastMessage() const { return lastMessage; }

    host::HeadlessHost host{host::Rect{0, 0, 1920, 1200}};

private:
    std::unique_ptr<win::Desktop> desktop;
    std::unique_ptr<CCorvaneCtrlApp> app;
    std::vector<std::string> arguments;
    std::vector<char*> argv;
    std::string lastMessage;
    afx::ScopedMessageBoxHook answers;
};

}  // namespace bench
