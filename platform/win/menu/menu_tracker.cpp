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
#include "platform/win/menu/menu_tracker.h"
#include "platform/win/menu/menubar.h"
#include "platform/win/message.h"
#include "platform/win/metrics.h"
#include "platform/win/window.h"

namespace win::menu {
namespace {

struct Level {
    HMENU menu = nullptr;
    HWND window = nullptr;
    int selected = -1;
    PopupLayout layout;
    RECT screen{0, 0, 0, 0};
};

class Session;

// The session that is running, so that the bar part can draw its highlight.
struct ActiveSession {
    Session* session = nullptr;
};

// What a popup window shows.
struct PopupWindowData {
    Session* session = nullptr;
    int level = -1;
};

class Session {
public:
    Session(HWND owner, UINT flags) : owner_(owner), flags_(flags) {}

    HWND bar = nullptr;        // the frame whose menu bar is tracked, or null
    HMENU barMenu = nullptr;
    int barSelected = -1;

    const Level* LevelAt(int i) const {
        return i >= 0 && i < static_cast<int>(levels_.size()) ? &levels_[static_cast<std::size_t>(i)] : nullptr;
    }

    UINT RunPopup(HMENU menu, POINT pt) {
        Begin(TRUE);
        if (!OpenLevel(menu, pt, 0, false, -1)) {
            End();
            return 0;
        }
        Loop();
        End();
        return chosen_;
    }

    UINT RunBar(int item, bool byKeyboard, char mnemonic) {
        Begin(FALSE);
        if (notify()) SendMessageA(owner_, WM_INITMENU, reinterpret_cast<WPARAM>(barMenu), 0);
        const Menu* m = Menus().Find(barMenu);
        if (m == nullptr || m->items.empty()) {
            End();
            return 0;
        }
        keyboardMode_ = byKeyboard;
        if (mnemonic != 0) {
            SelectBar(0, false);
            if (!MnemonicInBar(mnemonic)) done_ = true;
        } else {
            SelectBar(item < 0 ? 0 : item, !byKeyboard);
        }
        if (!done_) Loop();
        End();
        return chosen_;
    }

private:
    HWND owner_;
    UINT flags_;
    std::vector<Level> levels_;
    bool done_ = false;
    bool keyboardMode_ = false;
    UINT chosen_ = 0;
    Session* previous_ = nullptr;

    bool notify() const { return (flags_ & TPM_NONOTIFY) == 0; }

    void Begin(BOOL isTrackPopup) {
        ActiveSession& active = win::internal::ModuleState<ActiveSession>();
        previous_ = active.session;
        active.session = this;
        if (notify()) SendMessageA(owner_, WM_ENTERMENULOOP, static_cast<WPARAM>(isTrackPopup), 0);
        SetCapture(owner_);
    }

    void End() {
        CloseLevelsFrom(0);
        const int hadBar = barSelected;
        barSelected = -1;
        if (bar && hadBar >= 0) RedrawBar(bar);
        if (GetCapture() == owner_) ReleaseCapture();
        win::internal::ModuleState<ActiveSession>().session = previous_;
        if (notify() && IsWindow(owner_)) {
            SendMessageA(owner_, WM_MENUSELECT, MAKEWPARAM(0, 0xFFFF), 0);
            SendMessageA(owner_, WM_EXITMENULOOP, bar ? FALSE : TRUE, 0);
        }
    }

    // ---- Levels -------------------------------------------------------------------------

    enum class Anchor { Point, BarItem, ParentPopup };

    // Moves a popup onto the screen: a popup at a point flips to the other side of the point,
    // a drop-down opens above its bar item, a submenu opens to the left of its parent.
    static RECT KeepOnScreen(RECT r, Anchor anchor, const RECT& from) {
        const int w = r.right - r.left;
        const int h = r.bottom - r.top;
        const int sw = GetSystemMetrics(SM_CXSCREEN);
        const int sh = GetSystemMetrics(SM_CYSCREEN);
        if (r.right > sw) {
            if (anchor == Anchor::ParentPopup) r.left = from.left - w + POPUP_FRAME;
            else if (anchor == Anchor::Point && r.left - w >= 0) r.left -= w;
            else r.left = sw - w;
        }
        if (r.bottom > sh) {
            if (anchor == Anchor::BarItem && from.top - h >= 0) r.top = from.top - h;
            else if (anchor == Anchor::Point && r.top - h >= 0) r.top -= h;
            else r.top = sh - h;
        }
        r.left = std::max(0, std::min(static_cast<int>(r.left), sw - w));
        r.top = std::max(0, std::min(static_cast<int>(r.top), sh - h));
        r.right = r.left + w;
        r.bottom = r.top + h;
        return r;
    }

    bool OpenLevel(HMENU menu, POINT pt, LPARAM indexInParent, bool selectFirst, int align) {
        if (notify()) SendMessageA(owner_, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(menu), indexInParent);
        const Menu* m = Menus().Find(menu);
        if (m == nullptr || m->items.empty()) return false;
        Level level;
        level.menu = menu;
        level.layout = LayoutPopup(*m);
        const int w = level.layout.size.cx;
        const int h = level.layout.size.cy;
        int x = pt.x;
        if (align < 0) {
            if (flags_ & TPM_RIGHTALIGN) x -= w;
            else if (flags_ & TPM_CENTERALIGN) x -= w / 2;
        }
        const RECT r{x, pt.y, x + w, pt.y + h};
        Anchor anchor = Anchor::Point;
        RECT from{pt.x, pt.y, pt.x, pt.y};
        if (!levels_.empty()) {
            anchor = Anchor::ParentPopup;
            from = levels_.back().screen;
        } else if (bar && barSelected >= 0) {
            const std::vector<RECT> items = BarItemsOnScreen(bar);
            if (barSelected < static_cast<int>(items.size())) {
                anchor = Anchor::BarItem;
                from = items[static_cast<std::size_t>(barSelected)];
            }
        }
        level.screen = KeepOnScreen(r, anchor, from);
        const HWND top = GetAncestorTopLevel(owner_);
        level.window = CreateWindowExA(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, POPUP_MENU_CLASS, "", WS_POPUP,
                                       level.screen.left, level.screen.top, w, h, top, nullptr, nullptr, nullptr);
        if (level.window == nullptr) return false;
        levels_.push_back(level);
        if (PopupWindowData* data = win::internal::WindowData<PopupWindowData>(level.window)) {
            data->session = this;
            data->level = static_cast<int>(levels_.size()) - 1;
        }
        if (selectFirst) Select(static_cast<int>(levels_.size()) - 1, NextSelectable(*m, -1, +1), false);
        ShowWindow(level.window, SW_SHOWNOACTIVATE);
        UpdateWindow(level.window);
        return true;
    }

    void CloseLevelsFrom(int first) {
        while (static_cast<int>(levels_.size()) > first) {
            const HWND w = levels_.back().window;
            levels_.pop_back();
            if (IsWindow(w)) DestroyWindow(w);
        }
    }

    static int NextSelectable(const Menu& m, int from, int step) {
        const int n = static_cast<int>(m.items.size());
        if (n == 0) return -1;
        const int start = from >= 0 ? from : (step > 0 ? -1 : n);
        for (int k = 1; k <= n; ++k) {
            const int i = ((start + step * k) % n + n) % n;
            if (!m.items[static_cast<std::size_t>(i)].IsSeparator()) return i;
        }
        return -1;
    }

    void Repaint(const Level& level) {
        if (IsWindow(level.window)) {
            InvalidateRect(level.window, nullptr, FALSE);
            UpdateWindow(level.window);
        }
    }

    void SendSelect(HMENU menu, int index, bool mouse) {
        if (!notify()) return;
        const Menu* m = Menus().Find(menu);
        if (m == nullptr || index < 0 || index >= static_cast<int>(m->items.size())) return;
        const MenuItem& item = m->items[static_cast<std::size_t>(index)];
        WORD flags = static_cast<WORD>((item.flags & (MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_SEPARATOR)) | MF_HILITE);
        if (item.popup) flags |= MF_POPUP;
        if (mouse) flags |= MF_MOUSESELECT;
        const WORD idOrIndex = item.popup ? static_cast<WORD>(index) : static_cast<WORD>(item.id);
        SendMessageA(owner_, WM_MENUSELECT, MAKEWPARAM(idOrIndex, flags), reinterpret_cast<LPARAM>(menu));
    }

    // Highlights item `index` of level `li`; closes deeper levels that belong to another item.
    void Select(int li, int index, bool mouse) {
        if (li < 0 || li >= static_cast<int>(levels_.size())) return;
        if (levels_[static_cast<std::size_t>(li)].selected == index) return;
        CloseLevelsFrom(li + 1);
        Level& level = levels_[static_cast<std::size_t>(li)];
        level.selected = index;
        Repaint(level);
        if (index >= 0) SendSelect(level.menu, index, mouse);
    }

    // Opens the submenu of the selected item of level li, if it has one.
    bool OpenSubmenu(int li, bool selectFirst) {
        if (li < 0 || li >= static_cast<int>(levels_.size())) return false;
        if (li + 1 < static_cast<int>(levels_.size())) return true;  // already open
        const Level& level = levels_[static_cast<std::size_t>(li)];
        const Menu* m = Menus().Find(level.menu);
        if (m == nullptr || level.selected < 0) return false;
        const MenuItem& item = m->items[static_cast<std::size_t>(level.selected)];
        if (!item.popup || item.IsInactive()) return false;
        const RECT& r = level.layout.items[static_cast<std::size_t>(level.selected)];
        const POINT pt{level.screen.right - POPUP_FRAME, level.screen.top + r.top - POPUP_FRAME};
        return OpenLevel(item.popup, pt, level.selected, selectFirst, 0);
    }

    // ---- The bar ------------------------------------------------------------------------

    // Highlights bar item b and, when `drop`, opens its drop-down.
    void SelectBar(int b, bool drop, bool selectFirst = false, bool mouse = false) {
        const Menu* m = Menus().Find(barMenu);
        if (m == nullptr || m->items.empty()) return;
        const int n = static_cast<int>(m->items.size());
        b = ((b % n) + n) % n;
        if (b != barSelected) {
            CloseLevelsFrom(0);
            barSelected = b;
            RedrawBar(bar);
            SendSelect(barMenu, b, mouse);
        }
        if (drop && levels_.empty()) {
            const MenuItem& item = m->items[static_cast<std::size_t>(b)];
            if (item.popup && !item.IsInactive()) {
                const std::vector<RECT> items = BarItemsOnScreen(bar);
                if (b < static_cast<int>(items.size())) {
                    const RECT& r = items[static_cast<std::size_t>(b)];
                    OpenLevel(item.popup, POINT{r.left, r.bottom}, b, selectFirst, 0);
                }
            }
        }
    }

    bool BarItemIsCommand(int b) const {
        const Menu* m = Menus().Find(barMenu);
        return m && b >= 0 && b < static_cast<int>(m->items.size()) && !m->items[static_cast<std::size_t>(b)].popup;
    }

    // ---- Choosing -----------------------------------------------------------------------

    void Choose(const MenuItem& item) {
        if (item.IsInactive() || item.IsSeparator() || item.popup) return;
        chosen_ = item.id;
        done_ = true;
    }

    bool MnemonicInBar(char ch) {
        const Menu* m = Menus().Find(barMenu);
        if (m == nullptr) return false;
        for (int i = 0; i < static_cast<int>(m->items.size()); ++i) {
            const MenuItem& item = m->items[static_cast<std::size_t>(i)];
            if (win::controls::MnemonicOf(item.text) != ch) continue;
            SelectBar(i, false);
            if (item.popup) SelectBar(i, true, true);
            else Choose(item);
            return true;
        }
        return false;
    }

    void OnChar(char raw) {
        const char ch = static_cast<char>(std::tolower(static_cast<unsigned char>(raw)));
        if (ch == 0 || static_cast<unsigned char>(ch) < 0x20) return;
        if (levels_.empty()) {
            if (bar) MnemonicInBar(ch);
            return;
        }
        const int li = static_cast<int>(levels_.size()) - 1;
        const Menu* m = Menus().Find(levels_.back().menu);
        if (m == nullptr) return;
        for (int i = 0; i < static_cast<int>(m->items.size()); ++i) {
            const MenuItem& item = m->items[static_cast<std::size_t>(i)];
            if (item.IsSeparator() || win::controls::MnemonicOf(item.text) != ch) continue;
            Select(li, i, false);
            if (item.popup) OpenSubmenu(li, true);
            else Choose(item);
            return;
        }
    }

    void OnKey(int vk) {
        const int li = static_cast<int>(levels_.size()) - 1;
        const Menu* m = li >= 0 ? Menus().Find(levels_.back().menu) : nullptr;
        switch (vk) {
        case VK_ESCAPE:
            if (li > 0 || (li == 0 && !bar)) {
                CloseLevelsFrom(li);
                if (levels_.empty()) done_ = true;
            } else if (li == 0) {
                CloseLevelsFrom(0);  // back to the bar, its item still highlighted
                keyboardMode_ = true;
            } else {
                done_ = true;
            }
            break;
        case VK_UP:
        case VK_DOWN:
            if (m) {
                Select(li, NextSelectable(*m, levels_.back().selected, vk == VK_DOWN ? +1 : -1), false);
            } else if (bar && vk == VK_DOWN) {
                SelectBar(barSelected, true, true);
            }
            break;
        case VK_LEFT:
            if (li > 0) CloseLevelsFrom(li);
            else if (bar) SelectBar(barSelected - 1, li == 0, li == 0);
            break;
        case VK_RIGHT:
            if (li >= 0 && OpenSubmenu(li, true) && static_cast<int>(levels_.size()) - 1 > li) break;
            if (bar) SelectBar(barSelected + 1, li >= 0, li >= 0);
            break;
        case VK_RETURN:
            if (m) {
                const int sel = levels_.back().selected;
                if (sel >= 0) {
                    const MenuItem& item = m->items[static_cast<std::size_t>(sel)];
                    if (item.popup) OpenSubmenu(li, true);
                    else Choose(item);
                }
            } else if (bar && barSelected >= 0) {
                if (BarItemIsCommand(barSelected)) Choose(Menus().Find(barMenu)->items[static_cast<std::size_t>(barSelected)]);
                else SelectBar(barSelected, true, true);
            }
            break;
        default:
            break;
        }
    }

    // ---- The mouse ----------------------------------------------------------------------

    int LevelAtPoint(POINT pt) const {
        for (int i = static_cast<int>(levels_.size()) - 1; i >= 0; --i)
            if (PtInRect(&levels_[static_cast<std::size_t>(i)].screen, pt)) return i;
        return -1;
    }

    int ItemAtPoint(int li, POINT pt) const {
        const Level& level = levels_[static_cast<std::size_t>(li)];
        const POINT local{pt.x - level.screen.left, pt.y - level.screen.top};
        const Menu* m = Menus().Find(level.menu);
        for (std::size_t i = 0; i < level.layout.items.size(); ++i) {
            if (!PtInRect(&level.layout.items[i], local)) continue;
            if (m && m->items[i].IsSeparator()) return -1;
            return static_cast<int>(i);
        }
        return -1;
    }

    int BarItemAtPoint(POINT pt) const {
        if (!bar) return -1;
        const std::vector<RECT> items = BarItemsOnScreen(bar);
        for (std::size_t i = 0; i < items.size(); ++i)
            if (PtInRect(&items[i], pt)) return static_cast<int>(i);
        return -1;
    }

    void OnMouseMove(POINT pt) {
        const int li = LevelAtPoint(pt);
        if (li >= 0) {
            keyboardMode_ = false;
            const int item = ItemAtPoint(li, pt);
            Select(li, item, true);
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

    void OnButtonDown(POINT pt) {
        const int li = LevelAtPoint(pt);
        if (li >= 0) {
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

    void OnButtonUp(POINT pt) {
        const int li = LevelAtPoint(pt);
        if (li >= 0) {
            const int item = ItemAtPoint(li, pt);
            const Menu* m = Menus().Find(levels_[static_cast<std::size_t>(li)].menu);
            if (m && item >= 0) Choose(m->items[static_cast<std::size_t>(item)]);
            return;
        }
        const int b = BarItemAtPoint(pt);
        if (b >= 0 && b == barSelected && BarItemIsCommand(b)) Choose(Menus().Find(barMenu)->items[static_cast<std::size_t>(b)]);
    }

    // ---- The loop -----------------------------------------------------------------------

    static POINT ScreenPoint(const MSG& msg) {
        POINT pt{GET_X_LPARAM(msg.lParam), GET_Y_LPARAM(msg.lParam)};
        if (msg.message >= WM_MOUSEFIRST && msg.message <= WM_MOUSELAST) ClientToScreen(msg.hwnd, &pt);
        return pt;
    }

    void Loop() {
        MSG msg{};
        while (!done_) {
            if (!GetMessageA(&msg, nullptr, 0, 0)) {
                // The quit request belongs to the program's loop.
                PostQuitMessage(static_cast<int>(msg.wParam));
                break;
            }
            const UINT m = msg.message;
            const bool rightToo = (flags_ & TPM_RIGHTBUTTON) != 0;
            if (m == WM_KEYDOWN || m == WM_SYSKEYDOWN) {
                const int vk = static_cast<int>(msg.wParam);
                if (vk == VK_MENU || vk == VK_F10) {
                    if (!(msg.lParam & (1 << 30))) done_ = true;  // Alt or F10 again leaves the menu
                    continue;
                }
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
                DispatchMessageA(&msg);
            }
            if (!IsWindow(owner_) || GetCapture() != owner_) done_ = true;
        }
    }
};

LRESULT PopupMenuProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_PAINT: {
        PAINTSTRUCT ps{};
        HDC dc = BeginPaint(hwnd, &ps);
        const PopupWindowData* data = win::internal::WindowData<PopupWindowData>(hwnd);
        const Level* level = data && data->session ? data->session->LevelAt(data->level) : nullptr;
        const Menu* m = level ? Menus().Find(level->menu) : nullptr;
        if (dc && m) DrawPopup(dc, *m, level->layout, level->selected);
        EndPaint(hwnd, &ps);
        return 0;
    }
    case WM_ERASEBKGND:
        return 1;
    case WM_MOUSEACTIVATE:
        return 3;  // MA_NOACTIVATE: the owner stays active while its menu is open
    default:
        return DefWindowProcA(hwnd, msg, wParam, lParam);
    }
}

}  // namespace

void RegisterPopupMenuClass() {
    WNDCLASSA wc{};
    wc.style = CS_SAVEBITS | CS_DBLCLKS;
    wc.lpfnWndProc = PopupMenuProc;
    wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    wc.lpszClassName = POPUP_MENU_CLASS;
    RegisterClassA(&wc);
}

UINT TrackPopup(HMENU menu, UINT flags, POINT screenPoint, HWND owner) {
    Session session(owner, flags);
    return session.RunPopup(menu, screenPoint);
}

void TrackBar(HWND frame, int item, bool byKeyboard, char mnemonic) {
    const HMENU barMenu = GetMenu(frame);
    if (barMenu == nullptr) return;
    Session session(frame, 0);
    session.bar = frame;
    session.barMenu = barMenu;
    const UINT id = session.RunBar(item, byKeyboard, mnemonic);
    if (id != 0 && IsWindow(frame)) PostMessageA(frame, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(id), 0), 0);
}

bool OpenItemScreenRect(int level, int item, RECT& screen) {
    const Session* s = win::internal::ModuleState<ActiveSession>().session;
    const Level* l = s ? s->LevelAt(level) : nullptr;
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
    return s && s->bar == frame ? s->barSelected : -1;
}

}  // namespace win::menu

BOOL TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int, HWND owner, LPCRECT) {
    if (!IsMenu(menu) || !IsWindow(owner)) return FALSE;
    // A menu cannot be tracked while another one is.
    if (win::internal::ModuleState<win::menu::ActiveSession>().session != nullptr) return FALSE;
    const UINT id = win::menu::TrackPopup(menu, flags, POINT{x, y}, owner);
    if (flags & TPM_RETURNCMD) return static_cast<BOOL>(id);
    if (id != 0 && IsWindow(owner)) PostMessageA(owner, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(id), 0), 0);
    return TRUE;
}
