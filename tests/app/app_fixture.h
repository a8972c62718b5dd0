// Runs the whole application in-process on a headless host: a fresh desktop, the program's
// resources, and a CCorvaneCtrlApp started with a command line, so tests can drive the
// main frame's commands and the control, and look at the document and the pixels.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <functional>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/CorvaneCtrlApp.h"
#include "app/CorvaneCtrlDoc.h"
#include "app/CorvaneCtrlView.h"
#include "app/MainFrame.h"
#include "platform/host/headless/headless_host.h"
#include "platform/win/desktop.h"
#include "platform/win/win.h"
#include "resources/resources.h"

namespace apptest {

inline std::vector<std::uint8_t> ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void WriteFile(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

class AppTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() /
              ("corvane-app-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir / "config");
        ::setenv("XDG_CONFIG_HOME", (dir / "config").c_str(), 1);
        desktop = std::make_unique<win::Desktop>(host);
        resources::Register();
    }

    void TearDown() override {
        if (app && app->m_pMainWnd != nullptr && ::IsWindow(app->m_pMainWnd->m_hWnd)) {
            app->m_pMainWnd->DestroyWindow();
        }
        app.reset();
        desktop.reset();
        std::filesystem::remove_all(dir);
    }

    // Starts the program as `corvanectrl args...`; the result of InitInstance.
    bool Start(std::vector<std::string> args = {}) {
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

    CMainFrame* Frame() const { return AfxDynamicDownCast<CMainFrame>(app->m_pMainWnd); }
    CCorvaneCtrlView* View() const {
        return AfxDynamicDownCast<CCorvaneCtrlView>(Frame()->GetActiveView());
    }
    CCorvaneCtrlDoc* Doc() const { return View()->GetDocument(); }
    HWND Control() const { return View()->hexControl.m_hWnd; }

    void Command(UINT id) {
        ::SendMessageA(Frame()->m_hWnd, WM_COMMAND, id, 0);
        win::PumpPending();
    }

    // Gives the control the keyboard focus and types text into it as the user would.
    void TypeIntoControl(const std::string& text) {
        ::SetFocus(Control());
        host.TypeText(text);
        win::PumpPending();
    }

    // Plays `steps` one per idle turn of whatever loop runs (a dialog's, a message box's, a
    // menu's), as a user acting on what is shown; after the last one no more input comes.
    // A step must never run a loop of its own: it posts or feeds input instead.
    void PlayWhenIdle(std::vector<std::function<void()>> steps) {
        auto remaining = std::make_shared<std::deque<std::function<void()>>>(steps.begin(), steps.end());
        desktop->SetIdleHandler([remaining] {
            if (remaining->empty()) return false;
            const std::function<void()> step = std::move(remaining->front());
            remaining->pop_front();
            step();
            return true;
        });
    }
    void StopPlaying() { desktop->SetIdleHandler(nullptr); }

    void PressKey(int virtualKey) { host.PressKey(virtualKey); }

    // Delivers what is queued as the program's message loop does: the PreTranslateMessage
    // walk first (accelerators), then dispatch.
    void PumpAsTheLoop() {
        MSG msg{};
        while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (!app->PreTranslateMessage(&msg)) {
                ::TranslateMessage(&msg);
                ::DispatchMessageA(&msg);
            }
        }
        win::PumpPending();
    }

    bool Checked(UINT id) const {
        return (::GetMenuState(::GetMenu(Frame()->m_hWnd), id, MF_BYCOMMAND) & MF_CHECKED) != 0;
    }

    // A pixel of the control's client area as 0x00BBGGRR.
    COLORREF ControlPixel(int x, int y) const {
        HDC dc = ::GetDC(Control());
        const COLORREF c = ::GetPixel(dc, x, y);
        ::ReleaseDC(Control(), dc);
        return c;
    }

    RECT ControlClient() const {
        RECT r{};
        ::GetClientRect(Control(), &r);
        return r;
    }

    host::HeadlessHost host;
    std::unique_ptr<win::Desktop> desktop;
    std::unique_ptr<CCorvaneCtrlApp> app;
    std::filesystem::path dir;
    std::vector<std::string> arguments;
    std::vector<char*> argv;
};

}  // namespace apptest
