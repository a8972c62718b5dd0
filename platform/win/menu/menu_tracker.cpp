// A menu session: the popup windows of the open levels, the bar highlight, and the modal
// loop that takes every key and mouse message while the menu is active.
#include <algorithm>
#include <cctype>
#include <vector>

#include "platform/win/controls/control_classes.h"
#include "platform/win/gdi.h"
#include "platform/win/input.h"
#include "platform/win/internal/extension.h"
#include "platform/win/menu.h"
#include "platform/win/menu/menu_draw.h"
#include "platform/win/menu/menu_session.h"
#include "platform/win/menu/menu_tracker.h"
#include "platform/win/menu/menubar.h"
#include "platform/win/message.h"
#include "platform/win/metrics.h"
#include "platform/win/window.h"

namespace win::menu {

// Takes over the message queue while a menu is open and turns mouse input into highlights,
// submenus and choices. Loop pulls each message, converts mouse positions to screen coordinates
// and passes them to the hit tests, or hands keys to the keyboard handlers, until done_ is set.
// The popup window procedure paints from the running session's levels, and the functions at the
// end start sessions or answer questions about the active one. Levels are searched deepest first,
// because a submenu overlaps its parent and lies on top of it.
int Session::LevelAtPoint(POINT pt) const {
    for (int i = static_cast<int>(levels_.size()) - 1; i >= 0; --i)
        if (PtInRect(&levels_[static_cast<std::size_t>(i)].screen, pt)) return i;
    return -1;
}

int Session::ItemAtPoint(int li, POINT pt) const {
    // The level index is not checked here; callers pass only a non-negative result of
    // LevelAtPoint.
    const Level& level = levels_[static_cast<std::size_t>(li)];
    // Item rectangles are relative to the popup window: with the level at (200, 100), the screen
    // point (210, 130) is tested as (10, 30).
    const POINT local{pt.x - level.screen.left, pt.y - level.screen.top};
    const Menu* m = Menus().Find(level.menu);
    for (std::size_t i = 0; i < level.layout.items.size(); ++i) {
        if (!PtInRect(&level.layout.items[i], local)) continue;
        // A separator counts as no item, just like the frame around the items.
        if (m && m->items[i].IsSeparator()) return -1;
        return static_cast<int>(i);
    }
    return -1;
}

int Session::BarItemAtPoint(POINT pt) const {
    if (!bar) return -1;
    const std::vector<RECT> items = BarItemsOnScreen(bar);
    for (std::size_t i = 0; i < items.size(); ++i)
        if (PtInRect(&items[i], pt)) return static_cast<int>(i);
    return -1;
}

void Session::OnMouseMove(POINT pt) {
    const int li = LevelAtPoint(pt);
    if (li >= 0) {
        const int item = ItemAtPoint(li, pt);
        // Select must come first, since OpenSubmenu works on the selected item. Over a separator
        // the index is -1, which clears the highlight and closes deeper levels.
        Select(li, item, true);
        // Hovering opens the submenu without highlighting its first item, unlike the keyboard.
        if (item >= 0) OpenSubmenu(li, false);
        return;
    }
    const int b = BarItemAtPoint(pt);
    if (b >= 0) {
        // Moving along the bar while a drop-down is open opens the item's drop-down.
        if (b != barSelected && !levels_.empty()) SelectBar(b, true, false, true);
        return;
    }
    if (!levels_.empty()) {
        // Off the menus: the deepest level keeps only a highlight that leads to a submenu.
        const int deepest = static_cast<int>(levels_.size()) - 1;
        Level& level = levels_.back();
        if (level.selected >= 0) {
            const Menu* m = Menus().Find(level.menu);
            if (m && !m->items[static_cast<std::size_t>(level.selected)].popup) Select(deepest, -1, true);
        }
    }
}

void Session::OnButtonDown(POINT pt) {
    const int li = LevelAtPoint(pt);
    if (li >= 0) {
        // A press on a popup only highlights; the choice is made on release, so the user can still
        // drag to another item.
        OnMouseMove(pt);
        return;
    }
    const int b = BarItemAtPoint(pt);
    if (b >= 0) {
        if (b == barSelected && !levels_.empty()) {
            done_ = true;  // a second press on the open item closes the menu
        } else {
            SelectBar(b, true, false, true);
        }
        return;
    }
    done_ = true;  // a press anywhere else dismisses the menu
}

void Session::OnButtonUp(POINT pt) {
    const int li = LevelAtPoint(pt);
    if (li >= 0) {
        const int item = ItemAtPoint(li, pt);
        const Menu* m = Menus().Find(levels_[static_cast<std::size_t>(li)].menu);
        // Choose ignores grayed items and those with a popup, so releasing on one leaves the menu
        // open.
        if (m && item >= 0) Choose(m->items[static_cast<std::size_t>(item)]);
        return;
    }
    const int b = BarItemAtPoint(pt);
    // A plain bar command runs only if the release hits the item that is highlighted. A release
    // elsewhere does nothing, so the click that opened a drop-down does not close it again.
    if (b >= 0 && b == barSelected && BarItemIsCommand(b)) Choose(Menus().Find(barMenu)->items[static_cast<std::size_t>(b)]);
}

POINT Session::ScreenPoint(const MSG& msg) {
    POINT pt{GET_X_LPARAM(msg.lParam), GET_Y_LPARAM(msg.lParam)};
    // Client-area mouse messages carry client coordinates and need converting; the non-client ones
    // already hold screen coordinates.
    if (msg.message >= WM_MOUSEFIRST && msg.message <= WM_MOUSELAST) ClientToScreen(msg.hwnd, &pt);
    return pt;
}

void Session::Loop() {
    MSG msg{};
    while (!done_) {
        // GetMessageA returns 0 for WM_QUIT and removes it from the queue, so it is posted again
        // or the outer loop would never end.
        if (!GetMessageA(&msg, nullptr, 0, 0)) {
            // The quit request belongs to the program's loop.
            PostQuitMessage(static_cast<int>(msg.wParam));
            break;
        }
        const UINT m = msg.message;
        // In a popup the right button chooses only with TPM_RIGHTBUTTON; in a bar session it does
        // so regardless.
        const bool rightToo = (flags_ & TPM_RIGHTBUTTON) != 0;
        if (m == WM_KEYDOWN || m == WM_SYSKEYDOWN) {
            const int vk = static_cast<int>(msg.wParam);
            if (vk == VK_MENU || vk == VK_F10) {
                // Bit 30 is set when the key was already down, so auto-repeat of a held Alt does
                // not close the menu it has just opened.
                if (!(msg.lParam & (1 << 30))) done_ = true;  // Alt or F10 again leaves the menu
                continue;
            }
            // This queues the WM_CHAR that reaches OnChar on a later pass; OnKey deals with
            // navigation keys only.
            TranslateMessage(&msg);
            OnKey(vk);
        } else if (m == WM_CHAR || m == WM_SYSCHAR) {
            OnChar(static_cast<char>(msg.wParam));
        } else if (m == WM_KEYUP || m == WM_SYSKEYUP || m == WM_DEADCHAR) {
            // taken by the menu
        } else if (m == WM_MOUSEMOVE || m == WM_NCMOUSEMOVE) {
            OnMouseMove(ScreenPoint(msg));
        } else if (m == WM_LBUTTONDOWN || m == WM_LBUTTONDBLCLK || m == WM_NCLBUTTONDOWN ||
                   m == WM_NCLBUTTONDBLCLK || m == WM_RBUTTONDOWN || m == WM_NCRBUTTONDOWN) {
            OnButtonDown(ScreenPoint(msg));
        } else if (m == WM_LBUTTONUP || m == WM_NCLBUTTONUP ||
                   ((m == WM_RBUTTONUP || m == WM_NCRBUTTONUP) && (rightToo || bar))) {
            OnButtonUp(ScreenPoint(msg));
        } else if (m == WM_RBUTTONUP || m == WM_NCRBUTTONUP || m == WM_MOUSEWHEEL ||
                   (m >= WM_MBUTTONDOWN && m <= WM_MBUTTONDBLCLK)) {
            // other buttons do nothing while the menu is open
        } else {
            // Paint, timer and other messages still reach their windows, so the program keeps
            // working behind the menu.
            DispatchMessageA(&msg);
        }
        // Dispatched messages can run program code, which may destroy the owner or move the
        // capture; either ends the session.
        if (!IsWindow(owner_) || GetCapture() != owner_) done_ = true;
    }
}

namespace {

LRESULT PopupMenuProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_PAINT: {
        PAINTSTRUCT ps{};
        HDC dc = BeginPaint(hwnd, &ps);
        const PopupWindowData* data = win::internal::WindowData<PopupWindowData>(hwnd);
        // A level that has been closed gives null here, and then nothing is drawn. BeginPaint and
        // EndPaint still run, because without them the region stays invalid and WM_PAINT keeps
        // coming.
        const Level* level = data && data->session ? data->session->LevelAt(data->level) : nullptr;
        const Menu* m = level ? Menus().Find(level->menu) : nullptr;
        if (dc && m) DrawPopup(dc, *m, level->layout, level->selected);
        EndPaint(hwnd, &ps);
        return 0;
    }
    case WM_ERASEBKGND:
        // A nonzero answer says the background is taken care of, so nothing is erased ahead of the
        // drawing.
        return 1;
    case WM_MOUSEACTIVATE:
        return 3;  // MA_NOACTIVATE: the owner stays active while its menu is open
    default:
        return DefWindowProcA(hwnd, msg, wParam, lParam);
    }
}

}  // namespace

// Has to run before the first popup opens, since OpenLevel creates its windows by this class name.
void RegisterPopupMenuClass() {
    WNDCLASSA wc{};
    wc.style = CS_SAVEBITS | CS_DBLCLKS;
    wc.lpfnWndProc = PopupMenuProc;
    wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    wc.lpszClassName = POPUP_MENU_CLASS;
    RegisterClassA(&wc);
}

UINT TrackPopup(HMENU menu, UINT flags, POINT screenPoint, HWND owner) {
    // The session lives on the stack for the length of the modal loop, and End has unregistered it
    // before this returns.
    Session session(owner, flags);
    return session.RunPopup(menu, screenPoint);
}

void TrackBar(HWND frame, int item, bool byKeyboard, char mnemonic) {
    const HMENU barMenu = GetMenu(frame);
    if (barMenu == nullptr) return;
    // Flags of 0 mean that the frame gets the menu notifications.
    Session session(frame, 0);
    session.bar = frame;
    session.barMenu = barMenu;
    const UINT id = session.RunBar(item, byKeyboard, mnemonic);
    // The command is posted rather than sent, so it is handled after the session has ended. Only
    // the low 16 bits of the id fit: 0x12345 arrives as 0x2345.
    if (id != 0 && IsWindow(frame)) PostMessageA(frame, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(id), 0), 0);
}

bool OpenItemScreenRect(int level, int item, RECT& screen) {
    const Session* s = win::internal::ModuleState<ActiveSession>().session;
    const Level* l = s ? s->LevelAt(level) : nullptr;
    // On failure the output rectangle is left as it was.
    if (l == nullptr || item < 0 || item >= static_cast<int>(l->layout.items.size())) return false;
    screen = l->layout.items[static_cast<std::size_t>(item)];
    OffsetRect(&screen, l->screen.left, l->screen.top);
    return true;
}

HWND OpenLevelWindow(int level) {
    const Session* s = win::internal::ModuleState<ActiveSession>().session;
    const Level* l = s ? s->LevelAt(level) : nullptr;
    return l ? l->window : nullptr;
}

int BarHighlight(HWND frame) {
    const Session* s = win::internal::ModuleState<ActiveSession>().session;
    // Another frame's bar, a popup session or no session at all answers -1, meaning no highlight.
    return s && s->bar == frame ? s->barSelected : -1;
}

}  // namespace win::menu

BOOL TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int, HWND owner, LPCRECT) {
    if (!IsMenu(menu) || !IsWindow(owner)) return FALSE;
    // A menu cannot be tracked while another one is.
    if (win::internal::ModuleState<win::menu::ActiveSession>().session != nullptr) return FALSE;
    const UINT id = win::menu::TrackPopup(menu, flags, POINT{x, y}, owner);
    // With TPM_RETURNCMD the id is the result and no WM_COMMAND is posted; 0 then means nothing
    // was chosen.
    if (flags & TPM_RETURNCMD) return static_cast<BOOL>(id);
    if (id != 0 && IsWindow(owner)) PostMessageA(owner, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(id), 0), 0);
    // Without that flag TRUE says only that the menu was tracked, even if it was dismissed without
    // a choice.
    return TRUE;
}
