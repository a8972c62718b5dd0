// A fresh headless host and desktop per test, and a window class that records the messages
// its windows receive.
#pragma once

#include <functional>
#include <map>
#include <vector>

#include <gtest/gtest.h>

#include "platform/host/headless/headless_host.h"
#include "platform/win/desktop.h"
#include "platform/win/win.h"

namespace coretest {

struct Received {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    SHORT shiftState;  // GetKeyState(VK_SHIFT) while the message was handled
};

// Messages received by windows of the recording class, and per-message overrides.
struct Recorder {
    std::vector<Received> log;
    std::function<bool(HWND, UINT, WPARAM, LPARAM, LRESULT&)> handler;  // true: handled

    std::vector<UINT> MessagesOf(HWND hwnd, const std::vector<UINT>& only = {}) const {
        std::vector<UINT> out;
        for (const Received& r : log) {
            if (r.hwnd != hwnd) continue;
            if (!only.empty() && std::find(only.begin(), only.end(), r.message) == only.end()) continue;
            out.push_back(r.message);
        }
        return out;
    }
    int Count(HWND hwnd, UINT message) const {
        int n = 0;
        for (const Received& r : log) n += (r.hwnd == hwnd && r.message == message) ? 1 : 0;
        return n;
    }
    const Received* Last(HWND hwnd, UINT message) const {
        for (auto it = log.rbegin(); it != log.rend(); ++it) {
            if (it->hwnd == hwnd && it->message == message) return &*it;
        }
        return nullptr;
    }
};

Recorder& TheRecorder();
LRESULT RecordingProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

class CoreTest : public ::testing::Test {
protected:
    CoreTest();
    ~CoreTest() override;

    // A visible top-level window of the recording class with the given client size.
    HWND MakeTop(int width = 200, int height = 100, DWORD style = WS_OVERLAPPED | WS_VISIBLE);
    HWND MakeChild(HWND parent, int id, RECT rect, DWORD style = WS_CHILD | WS_VISIBLE, LPCSTR cls = "CoreRecording");

    host::HeadlessHost host;
    win::Desktop desktop{host};
    Recorder& rec = TheRecorder();
};

}  // namespace coretest
