/*
 * Sets up the plain window class that the framework tests subclass or use as a foreign window, and
 * records each message that reaches its procedure. The constructor registers the class, the Make
 * helpers create windows of it, and PlainProc writes to one log shared by the whole process.
 */
#include "tests/platform/afx/core_fixture.h"

namespace afxtest {

PlainLog& ThePlainLog() {
    static PlainLog log;
    return log;
}

LRESULT PlainProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    ThePlainLog().seen.push_back(Seen{hwnd, msg, wParam, lParam});
    if (msg == PLAIN_PING) {
        return PLAIN_PONG;
    }
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

AfxCoreTest::AfxCoreTest() {
    // The log is static and outlives the fixture, so messages of the previous test have to be
    // dropped here.
    plain.seen.clear();
    WNDCLASSA wc{};
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = &PlainProc;
    wc.hInstance = AfxGetInstanceHandle();
    wc.lpszClassName = PLAIN_CLASS;
    RegisterClassA(&wc);
}

// Runs before the members are destroyed, so the temporary wrappers go while the desktop still
// exists.
AfxCoreTest::~AfxCoreTest() { AfxDeleteTempMaps(); }

HWND AfxCoreTest::MakePlainTop(int width, int height) {
    return CreateWindowExA(0, PLAIN_CLASS, "plain", WS_OVERLAPPED | WS_VISIBLE, 10, 10, width, height,
                           nullptr, nullptr, AfxGetInstanceHandle(), nullptr);
}

HWND AfxCoreTest::MakePlainChild(HWND parent, int id, RECT rect) {
    // CreateWindowExA wants a size, not right and bottom edges; for a child window the menu
    // parameter carries the id.
    return CreateWindowExA(0, PLAIN_CLASS, "child", WS_CHILD | WS_VISIBLE, rect.left, rect.top,
                           rect.right - rect.left, rect.bottom - rect.top, parent,
                           reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)), AfxGetInstanceHandle(),
                           nullptr);
}

}  // namespace afxtest
