// A fresh headless desktop per test with an owner window, the dialog templates of the
// program as test data, and a script of input that runs while a modal loop waits.
#pragma once

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/host/headless/headless_host.h"
#include "platform/win/desktop.h"
#include "platform/win/win.h"

namespace dialogtest {

// Templates 130 (highlight range), 131 (test controls, with its custom controls given the
// class `customClass`) and 100 (About box), as the program's resources describe them.
win::DialogResource Template130();
win::DialogResource Template131(const std::string& customClass);
win::DialogResource Template100();

class DialogTest : public ::testing::Test {
protected:
    DialogTest();

    // Input to feed each time the queue runs dry; when the script is done the desktop reports
    // no more input, which ends any loop still waiting.
    void Then(std::function<void()> step) { script.push_back(std::move(step)); }
    void ThenKeys(std::vector<int> keys);

    host::HeadlessHost host;
    win::Desktop desktop{host};
    HWND owner = nullptr;
    std::deque<std::function<void()>> script;  // a deque: a step may add steps
    std::size_t step = 0;
};

// A dialog procedure that ends the dialog with the id of any button pressed.
INT_PTR EndOnCommand(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam);

// The window text of a control.
std::string TextOf(HWND hwnd);

}  // namespace dialogtest
