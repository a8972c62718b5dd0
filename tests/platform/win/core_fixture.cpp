/*
 * Registers two window classes for the tests and sends their messages through one procedure.
 * RecordingProc logs a message first, then offers it to the test's handler, and falls back to
 * DefWindowProcA if that declines. The log and handler sit in a single static recorder shared by
 * all tests, so the CoreTest constructor resets both.
 */
#include "tests/platform/win/core_fixture.h"

namespace coretest {

Recorder& TheRecorder() {
    static Recorder recorder;
    return recorder;
}

LRESULT RecordingProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    Recorder& r = TheRecorder();
    r.log.push_back(Received{hwnd, msg, wParam, lParam, GetKeyState(VK_SHIFT)});
    LRESULT result = 0;
    if (r.handler && r.handler(hwnd, msg, wParam, lParam, result)) {
        return result;
    }
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

CoreTest::CoreTest() {
    rec.log.clear();
    rec.handler = nullptr;
    WNDCLASSA wc{};
    wc.lpfnWndProc = RecordingProc;
    wc.lpszClassName = "CoreRecording";
    wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<std::uintptr_t>(COLOR_WINDOW + 1));
    RegisterClassA(&wc);
    wc.style = CS_DBLCLKS;
    wc.lpszClassName = "CoreRecordingDbl";
    RegisterClassA(&wc);
}

// This body runs before the desktop member is destroyed, so messages sent during that teardown
// cannot reach a handler holding references to a finished test's locals.
CoreTest::~CoreTest() {
    rec.handler = nullptr;
}

HWND CoreTest::MakeTop(int width, int height, DWORD style) {
    return CreateWindowExA(0, "CoreRecording", "Top", style, 100, 50, width, height, nullptr, nullptr, nullptr, nullptr);
}

HWND CoreTest::MakeChild(HWND parent, int id, RECT r, DWORD style, LPCSTR cls) {
    return CreateWindowExA(0, cls, "", style, r.left, r.top, r.right - r.left, r.bottom - r.top, parent,
                           reinterpret_cast<HMENU>(static_cast<std::uintptr_t>(id)), nullptr, nullptr);
}

}  // namespace coretest
