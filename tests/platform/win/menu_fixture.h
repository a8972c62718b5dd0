// A fresh headless desktop per test, a frame window class that records the menu messages it
// gets, and helpers to build menus.
#pragma once

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/host/headless/headless_host.h"
#include "platform/win/desktop.h"
#include "platform/win/win.h"

namespace menutest {

struct MenuMessage {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

// Everything the frame class received that concerns menus, in order.
std::vector<MenuMessage>& FrameLog();
LRESULT FrameProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

class MenuTest : public ::testing::Test {
protected:
    MenuTest();
    ~MenuTest() override;

    // A visible overlapped window of the recording class, with `menu` as its menu bar.
    HWND MakeFrame(HMENU menu = nullptr, int width = 400, int height = 300);
    // The WM_COMMAND ids the frame received (posted ones are delivered by PumpPending).
    std::vector<WORD> Commands() const;
    std::vector<UINT> Messages(UINT only) const;

    host::HeadlessHost host;
    win::Desktop desktop{host};
};

}  // namespace menutest
