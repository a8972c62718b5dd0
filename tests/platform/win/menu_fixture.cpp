/*
 * Records the menu messages that frame windows receive, so that tests can check them afterwards.
 * FrameProc appends them in order of arrival to the one log behind FrameLog, and Commands and
 * Messages pick entries out of it. All frames and all tests in the process share that log, so the
 * fixture empties it on construction and again on destruction.
 */
#include "tests/platform/win/menu_fixture.h"

namespace menutest {

std::vector<MenuMessage>& FrameLog() {
    static std::vector<MenuMessage> log;
    return log;
}

LRESULT FrameProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_COMMAND:
    case WM_INITMENU:
    case WM_INITMENUPOPUP:
    case WM_MENUSELECT:
    case WM_ENTERMENULOOP:
    case WM_EXITMENULOOP:
        FrameLog().push_back(MenuMessage{msg, wParam, lParam});
        // A command ends here; the other recorded messages still get their default handling.
        if (msg == WM_COMMAND) return 0;
        break;
    default:
        break;
    }
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

MenuTest::MenuTest() {
    FrameLog().clear();
    WNDCLASSA wc{};
    wc.lpfnWndProc = FrameProc;
    wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<std::uintptr_t>(COLOR_WINDOW + 1));
    wc.lpszClassName = "MenuTestFrame";
    RegisterClassA(&wc);
}

MenuTest::~MenuTest() { FrameLog().clear(); }

HWND MenuTest::MakeFrame(HMENU menu, int width, int height) {
    const HWND frame = CreateWindowExA(0, "MenuTestFrame", "Frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 40, 40,
                                       width, height, nullptr, menu, nullptr, nullptr);
    // Delivers what creating the window left pending before the test goes on.
    win::PumpPending();
    return frame;
}

std::vector<WORD> MenuTest::Commands() const {
    std::vector<WORD> ids;
    // The low word of wParam holds the command id; the high word tells where the command came
    // from.
    for (const MenuMessage& m : FrameLog())
        if (m.message == WM_COMMAND) ids.push_back(LOWORD(m.wParam));
    return ids;
}

std::vector<UINT> MenuTest::Messages(UINT only) const {
    std::vector<UINT> out;
    for (const MenuMessage& m : FrameLog())
        if (m.message == only) out.push_back(m.message);
    return out;
}

}  // namespace menutest
