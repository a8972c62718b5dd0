// Runs the whole application in-process on a headless host (tests/support/app_rig.h), its
// profile in a folder of the test's own, so tests can drive the main frame's commands and the
// control, and look at the document and the pixels.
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
#include "tests/support/app_rig.h"

namespace apptest {

inline std::vector<std::uint8_t> ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void WriteFile(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// A folder of the test's own, made empty before the test and removed after it.
struct TestFolder {
    std::filesystem::path path;
    TestFolder() {
        path = std::filesystem::temp_directory_path() /
               ("corvane-app-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(path);
        std::filesystem::create_directories(path / "config");
    }
    ~TestFolder() { std::filesystem::remove_all(path); }
};

class AppTest : public ::testing::Test {
protected:
    // Starts the program as `corvanectrl args...`; the result of InitInstance.
    bool Start(std::vector<std::string> args = {}) { return rig.Start(args); }

    CMainFrame* Frame() const { return rig.Frame(); }
    CCorvaneCtrlView* View() const { return rig.View(); }
    CCorvaneCtrlDoc* Doc() const { return rig.Doc(); }
    HWND Control() const { return rig.Control(); }
    void Command(UINT id) { rig.Command(id); }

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

    TestFolder folder;
    const std::filesystem::path& dir = folder.path;
    testsupport::AppRig rig{dir / "config"};
    host::HeadlessHost& host = rig.host;
    std::unique_ptr<win::Desktop>& desktop = rig.desktop;
    std::unique_ptr<CCorvaneCtrlApp>& app = rig.app;
};

}  // namespace apptest
