// A fresh headless desktop per test, and a plain window class whose procedure records what
// reaches it, to stand for a window procedure the framework did not write.
#pragma once

#include <vector>

#include <gtest/gtest.h>

#include "platform/afx/afx.h"
#include "platform/host/headless/headless_host.h"
#include "platform/win/desktop.h"

namespace afxtest {

struct Seen {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

// Messages that reached PlainProc, and what it answers to the private message PLAIN_PING.
struct PlainLog {
    std::vector<Seen> seen;
    int Count(HWND hwnd, UINT message) const {
        int n = 0;
        for (const Seen& s : seen) n += (s.hwnd == hwnd && s.message == message) ? 1 : 0;
        return n;
    }
};
PlainLog& ThePlainLog();

constexpr UINT PLAIN_PING = WM_USER + 77;
constexpr LRESULT PLAIN_PONG = 4242;
// Records every message, answers PLAIN_PING with PLAIN_PONG, everything else by DefWindowProcA.
LRESULT PlainProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

class AfxCoreTest : public ::testing::Test {
protected:
    AfxCoreTest();
    ~AfxCoreTest() override;

    static constexpr const char* PLAIN_CLASS = "AfxCorePlain";
    // A visible top-level window of the plain class.
    HWND MakePlainTop(int width = 200, int height = 120);
    HWND MakePlainChild(HWND parent, int id, RECT rect = RECT{0, 0, 50, 20});

    host::HeadlessHost host;
    win::Desktop desktop{host};
    PlainLog& plain = ThePlainLog();
};

}  // namespace afxtest
