// Helpers shared by the standard controls.
#include <cctype>

#include "platform/win/controls/control_classes.h"
#include "platform/win/message.h"
#include "platform/win/metrics.h"
#include "platform/win/window.h"

namespace win::controls {

// Holds what the control modules share: registering their classes, reading window text, finding
// mnemonics, and asking or telling the parent by messages that finish before the helper returns.
void RegisterControlClass(LPCSTR className, WNDPROC proc, UINT classStyle, LPCSTR cursor) {
    WNDCLASSA wc{};
    wc.style = classStyle;
    wc.lpfnWndProc = proc;
    wc.hCursor = LoadCursorA(nullptr, cursor);
    wc.lpszClassName = className;
    RegisterClassA(&wc);
}

std::string WindowText(HWND hwnd) {
    const int n = GetWindowTextLengthA(hwnd);
    if (n <= 0) return {};
    // Leaves room for the closing zero, then shrinks to the count actually copied, as the reported
    // length may be larger than the text.
    std::string s(static_cast<std::size_t>(n) + 1, '\0');
    const int got = GetWindowTextA(hwnd, s.data(), n + 1);
    s.resize(static_cast<std::size_t>(got > 0 ? got : 0));
    return s;
}

char MnemonicOf(const std::string& text) {
    // Stops one short so that text[i + 1] exists; a lone "&" at the end gives 0. "A&&B &Go" skips
    // the pair and gives 'g'.
    for (std::size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != '&') continue;
        if (text[i + 1] == '&') {
            ++i;
            continue;
        }
        return static_cast<char>(std::tolower(static_cast<unsigned char>(text[i + 1])));
    }
    return 0;
}

void NotifyParent(HWND hwnd, WORD code) {
    const HWND parent = GetParent(hwnd);
    if (parent == nullptr) return;
    const WORD id = static_cast<WORD>(GetDlgCtrlID(hwnd));
    SendMessageA(parent, WM_COMMAND, MAKEWPARAM(id, code), reinterpret_cast<LPARAM>(hwnd));
}

HBRUSH ControlBrush(HWND hwnd, HDC dc, UINT ctlColorMsg, int fallbackColor) {
    const HWND parent = GetParent(hwnd);
    if (parent) {
        const LRESULT brush = SendMessageA(parent, ctlColorMsg, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(hwnd));
        // A zero answer, like having no parent, falls through to the system colour.
        if (brush != 0) return reinterpret_cast<HBRUSH>(brush);
    }
    return GetSysColorBrush(fallbackColor);
}

}  // namespace win::controls
