// The default window procedure: what a window does with a message its own procedure leaves.
#include <algorithm>
#include <cstring>

#include "platform/win/gdi.h"
#include "platform/win/input.h"
#include "platform/win/internal/state.h"
#include "platform/win/message.h"
#include "platform/win/metrics.h"
#include "platform/win/window.h"

using namespace win::internal;

namespace {

// Gives each message a window's own procedure passes on its standard effect, and answers 0 for a
// window that no longer exists. Many cases turn one message into another: a position change
// becomes WM_MOVE and WM_SIZE, a key release becomes a context menu or menu command, and a system
// command becomes WM_CLOSE or a change of show state. These are mostly sent back through the
// window's procedure, so a program can step in at each stage. Cursor, wheel and context menu
// messages climb the parent chain. SetText keeps the stored text and, for a window with its own
// surface, the host's title in step.
void SetText(HWND hwnd, LPCSTR text) {
    Window* w = Find(hwnd);
    if (w == nullptr) {
        return;
    }
    w->text = text != nullptr && !IS_INTRESOURCE(text) ? text : "";
    if (w->surface != host::NO_SURFACE) {
        State().host->SetTitle(w->surface, w->text);
    }
}

LRESULT EraseBackground(HWND hwnd, HDC dc) {
    const Window* w = Find(hwnd);
    if (w == nullptr || !w->cls || w->cls->info.hbrBackground == nullptr || dc == nullptr) {
        return 0;
    }
    HBRUSH brush = w->cls->info.hbrBackground;
    // A class brush may be given as a system colour index plus one.
    const auto value = reinterpret_cast<std::uintptr_t>(brush);
    // Values this small cannot be real brush handles: 6 stands for colour index 5. Null was turned
    // away above, so the index never falls below zero.
    if (value <= COLOR_INFOBK + 1) {
        brush = GetSysColorBrush(static_cast<int>(value) - 1);
    }
    RECT r;
    GetClientRect(hwnd, &r);
    FillRect(dc, &r, brush);
    return 1;
}

void SendContextMenu(HWND hwnd, POINT screen) {
    SendMessageA(hwnd, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(hwnd), MAKEPOINTLPARAM(screen.x, screen.y));
}

}  // namespace

LRESULT DefWindowProcA(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    Window* w = Find(hwnd);
    if (w == nullptr) {
        return 0;
    }
    switch (msg) {
    case WM_NCCREATE: {
        const auto* cs = reinterpret_cast<const CREATESTRUCTA*>(lParam);
        if (cs != nullptr) {
            SetText(hwnd, cs->lpszName);
        }
        // TRUE lets the creation go on; FALSE would make it fail.
        return TRUE;
    }
    case WM_NCCALCSIZE:
        return DefNcCalcSize(hwnd, lParam);
    case WM_NCPAINT:
        return DefNcPaint(hwnd);
    case WM_NCHITTEST:
        return DefNcHitTest(hwnd, lParam);
    case WM_NCMOUSEMOVE:
    case WM_NCLBUTTONDOWN:
    case WM_NCLBUTTONUP:
    case WM_NCLBUTTONDBLCLK:
    case WM_NCRBUTTONDOWN:
    case WM_NCRBUTTONUP:
        DefNcMouse(hwnd, msg, wParam, lParam);
        return 0;
    case WM_NCACTIVATE:
        return TRUE;
    case WM_ERASEBKGND:
        return EraseBackground(hwnd, reinterpret_cast<HDC>(wParam));
    case WM_PAINT: {
        PAINTSTRUCT ps;
        // Nothing is drawn here, but the pair marks the window as painted; without it WM_PAINT
        // would keep coming.
        BeginPaint(hwnd, &ps);
        EndPaint(hwnd, &ps);
        return 0;
    }
    case WM_CLOSE:
        DestroyWindow(hwnd);
        return 0;
    case WM_SETTEXT:
        SetText(hwnd, reinterpret_cast<LPCSTR>(lParam));
        return TRUE;
    case WM_GETTEXT: {
        auto* buffer = reinterpret_cast<char*>(lParam);
        const auto size = static_cast<std::size_t>(wParam);
        if (buffer == nullptr || size == 0) {
            return 0;
        }
        // One byte is kept for the zero: "Hello" into a size of 4 copies "Hel" and returns 3, the
        // count without the zero.
        const std::size_t n = std::min(size - 1, w->text.size());
        std::memcpy(buffer, w->text.data(), n);
        buffer[n] = '\0';
        return static_cast<LRESULT>(n);
    }
    case WM_GETTEXTLENGTH:
        return static_cast<LRESULT>(w->text.size());
    case WM_WINDOWPOSCHANGED: {
        const auto* pos = reinterpret_cast<const WINDOWPOS*>(lParam);
        if (pos == nullptr) {
            return 0;
        }
        // WM_MOVE carries the client area's corner, relative to the parent's client area for a
        // child and in screen coordinates for a top-level window.
        if ((pos->flags & SWP_NOMOVE) == 0) {
            POINT origin{0, 0};
            ClientToScreen(hwnd, &origin);
            if (w->parent != nullptr) {
                ScreenToClient(w->parent, &origin);
            }
            SendMessageA(hwnd, WM_MOVE, 0, MAKEPOINTLPARAM(origin.x, origin.y));
        }
        // The WM_MOVE handler may have destroyed the window, so it is looked up again before its
        // size is reported.
        if ((pos->flags & SWP_NOSIZE) == 0 && Find(hwnd) != nullptr) {
            RECT r;
            GetClientRect(hwnd, &r);
            const WPARAM type = IsZoomed(hwnd) ? SIZE_MAXIMIZED : IsIconic(hwnd) ? SIZE_MINIMIZED : SIZE_RESTORED;
            SendMessageA(hwnd, WM_SIZE, type, MAKELPARAM(static_cast<WORD>(r.right), static_cast<WORD>(r.bottom)));
        }
        return 0;
    }
    case WM_ACTIVATE:
        // A non-zero high word means the window is minimized, and then it takes no focus.
        if (LOWORD(wParam) != WA_INACTIVE && HIWORD(wParam) == 0) {
            const HWND focus = GetFocus();
            // Focus already on the window or one of its children stays there, so a control that
            // has it does not lose it on activation.
            if (focus != hwnd && IsChild(hwnd, focus) == FALSE) {
                SetFocus(hwnd);
            }
        }
        return 0;
    case WM_MOUSEACTIVATE:
        return 1;  // MA_ACTIVATE
    case WM_SETCURSOR:
        // A parent may choose the shape for its children; else the class cursor in the client
        // area, the arrow elsewhere.
        if (w->parent != nullptr && SendMessageA(w->parent, WM_SETCURSOR, wParam, lParam) != FALSE) {
            return TRUE;
        }
        if (reinterpret_cast<HWND>(wParam) != hwnd) {
            return FALSE;  // asked by a child: let the child decide
        }
        // The low word is read as signed because hit-test codes can be negative.
        if (static_cast<SHORT>(LOWORD(static_cast<std::uintptr_t>(lParam))) == HTCLIENT && w->cls && w->cls->info.hCursor != nullptr) {
            SetCursor(w->cls->info.hCursor);
        } else {
            SetCursor(LoadCursorA(nullptr, IDC_ARROW));
        }
        return TRUE;
    case WM_CONTEXTMENU:
        if (w->parent != nullptr) {
            // wParam is passed on unchanged, so the ancestor that handles the message still learns
            // which window was clicked.
            return SendMessageA(w->parent, WM_CONTEXTMENU, wParam, lParam);
        }
        return 0;
    case WM_RBUTTONUP: {
        // The button message has client coordinates while WM_CONTEXTMENU carries screen ones. The
        // parts are read as signed, as a point left of or above the client area is negative.
        POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        ClientToScreen(hwnd, &p);
        SendContextMenu(hwnd, p);
        return 0;
    }
    case WM_MOUSEWHEEL:
        // Scrolling that a child leaves goes to its parent.
        if (w->parent != nullptr) {
            return SendMessageA(w->parent, WM_MOUSEWHEEL, wParam, lParam);
        }
        return 0;
    // The keyboard's ways to the context menu and the menu bar act when the key is released,
    // so that a window handling its own key-downs keeps them.
    case WM_KEYUP:
        if (wParam == static_cast<WPARAM>(VK_APPS)) {
            // The point (-1, -1) tells the handler that the menu came from the keyboard and has no
            // mouse position.
            SendContextMenu(hwnd, POINT{-1, -1});
        }
        return 0;
    case WM_SYSKEYDOWN:
        if (wParam == static_cast<WPARAM>(VK_F4) && (lParam & KF_ALTDOWN_LPARAM) != 0) {
            // Posted and not sent, so this key message is finished before the window starts to
            // close. It goes to the top-level window, as the focus is often in a child.
            PostMessageA(TopLevelOf(hwnd), WM_SYSCOMMAND, SC_CLOSE, 0);
        }
        return 0;
    case WM_SYSKEYUP: {
        DesktopState& s = State();
        // Shift+F10 asks for the context menu and plain F10 enters the menu bar; Ctrl+F10 without
        // Shift does neither.
        if (wParam == static_cast<WPARAM>(VK_F10)) {
            // The chord is the one F10 was pressed in, whatever was let go before it.
            if (s.f10Press.shift) {
                SendContextMenu(hwnd, POINT{-1, -1});
            } else if (!s.f10Press.control) {
                SendMessageA(TopLevelOf(hwnd), WM_SYSCOMMAND, SC_KEYMENU, 0);
            }
        } else if (wParam == static_cast<WPARAM>(VK_MENU) && s.altAlone) {
            // Alt pressed and released alone opens the menu bar from the keyboard.
            s.altAlone = false;
            // The flag is cleared before the send, so a message handled during it cannot start the
            // menu a second time.
            SendMessageA(TopLevelOf(hwnd), WM_SYSCOMMAND, SC_KEYMENU, 0);
        }
        return 0;
    }
    case WM_SYSCHAR:
        // Alt with a character picks the menu-bar item with that mnemonic.
        if ((lParam & KF_ALTDOWN_LPARAM) != 0 && wParam != static_cast<WPARAM>(VK_SPACE)) {
            SendMessageA(TopLevelOf(hwnd), WM_SYSCOMMAND, SC_KEYMENU, static_cast<LPARAM>(wParam));
        }
        return 0;
    case WM_SYSCOMMAND:
        // The low four bits of a system command are reserved for the system and must be masked
        // off: 0xF062 counts as 0xF060.
        switch (wParam & 0xFFF0) {
        case SC_CLOSE:
            // Sent as WM_CLOSE so the window's procedure can ask the user or refuse; only the
            // default for that message destroys it.
            SendMessageA(hwnd, WM_CLOSE, 0, 0);
            return 0;
        case SC_KEYMENU:
            // lParam is 0 when F10 or Alt opened the menu bar, and the typed character when it
            // came from WM_SYSCHAR.
            MenuKeyboardEntry(hwnd, static_cast<UINT>(lParam));
            return 0;
        case SC_MINIMIZE:
            ShowWindow(hwnd, SW_MINIMIZE);
            return 0;
        case SC_MAXIMIZE:
            ShowWindow(hwnd, SW_SHOWMAXIMIZED);
            return 0;
        case SC_RESTORE:
            ShowWindow(hwnd, SW_RESTORE);
            return 0;
        default:
            return 0;
        }
    case WM_GETDLGCODE:
        return 0;
    default:
        return 0;
    }
}
