// A menu session's levels, bar highlight, choosing and keyboard handling.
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

// Runs the state of an active menu: a stack of open popup levels, with the deepest at the back,
// and the highlighted bar item. RunPopup and RunBar both go through Begin, open or highlight the
// first item, enter Loop and finish with End, which undoes what Begin set up. Input handlers move
// the highlight with Select and SelectBar, open deeper levels with OpenSubmenu, and end the
// session through Choose, which stores the command id and sets done_. Levels are added and removed
// only at the back, so the index stored in each popup window stays right. An index outside the
// stack gives null, which painting relies on.
const Level* Session::LevelAt(int i) const {
    return i >= 0 && i < static_cast<int>(levels_.size()) ? &levels_[static_cast<std::size_t>(i)] : nullptr;
}

UINT Session::RunPopup(HMENU menu, POINT pt) {
    Begin(TRUE);
    // The alignment argument of -1 lets OpenLevel apply the caller's TPM alignment flags; submenus
    // and drop-downs pass 0 and ignore them.
    if (!OpenLevel(menu, pt, 0, false, -1)) {
        End();
        return 0;
    }
    Loop();
    End();
    return chosen_;
}

UINT Session::RunBar(int item, bool byKeyboard, char mnemonic) {
    Begin(FALSE);
    if (notify()) SendMessageA(owner_, WM_INITMENU, reinterpret_cast<WPARAM>(barMenu), 0);
    // The menu is looked up after WM_INITMENU because the owner may change or destroy it while
    // handling that message.
    const Menu* m = Menus().Find(barMenu);
    if (m == nullptr || m->items.empty()) {
        End();
        return 0;
    }
    if (mnemonic != 0) {
        SelectBar(0, false);
        // A mnemonic that matches nothing ends the session at once, without entering the loop.
        if (!MnemonicInBar(mnemonic)) done_ = true;
    } else {
        // Opened by mouse, the item drops down right away; by keyboard it is only highlighted.
        SelectBar(item < 0 ? 0 : item, !byKeyboard);
    }
    // A mnemonic may already have chosen a plain command on the bar, and then there is nothing to
    // wait for.
    if (!done_) Loop();
    End();
    return chosen_;
}

void Session::Begin(BOOL isTrackPopup) {
    ActiveSession& active = win::internal::ModuleState<ActiveSession>();
    // The session that was active is remembered so that End can put it back.
    previous_ = active.session;
    active.session = this;
    if (notify()) SendMessageA(owner_, WM_ENTERMENULOOP, static_cast<WPARAM>(isTrackPopup), 0);
    // Capture sends mouse input to the owner even outside its window. Loop also treats losing the
    // capture as the end of the menu.
    SetCapture(owner_);
}

void Session::End() {
    CloseLevelsFrom(0);
    const int hadBar = barSelected;
    // The highlight is cleared before the bar is redrawn, so BarHighlight already answers -1
    // during that redraw.
    barSelected = -1;
    if (bar && hadBar >= 0) RedrawBar(bar);
    // The capture may have gone to another window by now, and that one must keep it.
    if (GetCapture() == owner_) ReleaseCapture();
    win::internal::ModuleState<ActiveSession>().session = previous_;
    // A handler that ran during the session may have destroyed the owner.
    if (notify() && IsWindow(owner_)) {
        // Flags of 0xFFFF with a null menu are the standard sign that the menu has closed.
        SendMessageA(owner_, WM_MENUSELECT, MAKEWPARAM(0, 0xFFFF), 0);
        SendMessageA(owner_, WM_EXITMENULOOP, bar ? FALSE : TRUE, 0);
    }
}

RECT Session::KeepOnScreen(RECT r, Session::Anchor anchor, const RECT& from) {
    const int w = r.right - r.left;
    const int h = r.bottom - r.top;
    const int sw = GetSystemMetrics(SM_CXSCREEN);
    const int sh = GetSystemMetrics(SM_CYSCREEN);
    if (r.right > sw) {
        // The submenu overlaps its parent by the frame width: a parent at left 500 and a submenu
        // 200 wide give 303.
        if (anchor == Anchor::ParentPopup) r.left = from.left - w + POPUP_FRAME;
        else if (anchor == Anchor::Point && r.left - w >= 0) r.left -= w;
        else r.left = sw - w;
    }
    if (r.bottom > sh) {
        if (anchor == Anchor::BarItem && from.top - h >= 0) r.top = from.top - h;
        else if (anchor == Anchor::Point && r.top - h >= 0) r.top -= h;
        else r.top = sh - h;
    }
    // The lower bound is applied last, so a popup larger than the screen starts at 0 and its first
    // items stay visible.
    r.left = std::max(0, std::min(static_cast<int>(r.left), sw - w));
    r.top = std::max(0, std::min(static_cast<int>(r.top), sh - h));
    r.right = r.left + w;
    r.bottom = r.top + h;
    return r;
}

bool Session::OpenLevel(HMENU menu, POINT pt, LPARAM indexInParent, bool selectFirst, int align) {
    if (notify()) SendMessageA(owner_, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(menu), indexInParent);
    // WM_INITMENUPOPUP is the owner's chance to fill the menu, so the lookup and the layout must
    // come after it. A menu that is still empty is not opened.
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
    // The new level is not on the stack yet, so the back is still its parent. With no level open,
    // a bar session anchors to the highlighted bar item, which is why SelectBar sets barSelected
    // before coming here.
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
        // The window paints through this link and draws nothing until it is set, so it is filled
        // in before the window is shown.
        data->session = this;
        data->level = static_cast<int>(levels_.size()) - 1;
    }
    // Selecting before ShowWindow lets the first paint show the highlight already.
    if (selectFirst) Select(static_cast<int>(levels_.size()) - 1, NextSelectable(*m, -1, +1), false);
    // The popup must not take the activation from the owner.
    ShowWindow(level.window, SW_SHOWNOACTIVATE);
    UpdateWindow(level.window);
    return true;
}

void Session::CloseLevelsFrom(int first) {
    while (static_cast<int>(levels_.size()) > first) {
        const HWND w = levels_.back().window;
        // The level leaves the stack before its window is destroyed, so messages sent during the
        // destruction no longer find it.
        levels_.pop_back();
        // The window may already be gone, for instance together with its owner.
        if (IsWindow(w)) DestroyWindow(w);
    }
}

int Session::NextSelectable(const Menu& m, int from, int step) {
    const int n = static_cast<int>(m.items.size());
    if (n == 0) return -1;
    // Without a start the scan begins just outside the list: with 3 items, stepping down starts at
    // 3 and tries 2 first, stepping up starts at -1 and tries 0.
    const int start = from >= 0 ? from : (step > 0 ? -1 : n);
    for (int k = 1; k <= n; ++k) {
        // The remainder is negative for a negative operand, so n is added before the second one:
        // from 0 down with 3 items, -1 becomes 2. Grayed items are not skipped, only separators.
        const int i = ((start + step * k) % n + n) % n;
        if (!m.items[static_cast<std::size_t>(i)].IsSeparator()) return i;
    }
    return -1;
}

void Session::Repaint(const Level& level) {
    if (IsWindow(level.window)) {
        // No erase is requested, and UpdateWindow paints at once instead of waiting for the
        // message loop.
        InvalidateRect(level.window, nullptr, FALSE);
        UpdateWindow(level.window);
    }
}

void Session::SendSelect(HMENU menu, int index, bool mouse) {
    if (!notify()) return;
    const Menu* m = Menus().Find(menu);
    if (m == nullptr || index < 0 || index >= static_cast<int>(m->items.size())) return;
    const MenuItem& item = m->items[static_cast<std::size_t>(index)];
    WORD flags = static_cast<WORD>((item.flags & (MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_SEPARATOR)) | MF_HILITE);
    if (item.popup) flags |= MF_POPUP;
    if (mouse) flags |= MF_MOUSESELECT;
    // An item with a popup is reported by its position, a command by the low 16 bits of its id.
    const WORD idOrIndex = item.popup ? static_cast<WORD>(index) : static_cast<WORD>(item.id);
    SendMessageA(owner_, WM_MENUSELECT, MAKEWPARAM(idOrIndex, flags), reinterpret_cast<LPARAM>(menu));
}

void Session::Select(int li, int index, bool mouse) {
    if (li < 0 || li >= static_cast<int>(levels_.size())) return;
    // Mouse moves within the same item stop here; otherwise each would close the submenu that item
    // has open.
    if (levels_[static_cast<std::size_t>(li)].selected == index) return;
    CloseLevelsFrom(li + 1);
    Level& level = levels_[static_cast<std::size_t>(li)];
    level.selected = index;
    Repaint(level);
    // An index of -1 only clears the highlight and is not reported to the owner.
    if (index >= 0) SendSelect(level.menu, index, mouse);
}

bool Session::OpenSubmenu(int li, bool selectFirst) {
    if (li < 0 || li >= static_cast<int>(levels_.size())) return false;
    // Select closes deeper levels whenever the highlight changes, so a deeper level here belongs
    // to the selected item.
    if (li + 1 < static_cast<int>(levels_.size())) return true;  // already open
    const Level& level = levels_[static_cast<std::size_t>(li)];
    const Menu* m = Menus().Find(level.menu);
    if (m == nullptr || level.selected < 0) return false;
    const MenuItem& item = m->items[static_cast<std::size_t>(level.selected)];
    if (!item.popup || item.IsInactive()) return false;
    const RECT& r = level.layout.items[static_cast<std::size_t>(level.selected)];
    // For a parent with right edge 300 and top 100, and an item at 22 inside it, the submenu goes
    // to (297, 119).
    const POINT pt{level.screen.right - POPUP_FRAME, level.screen.top + r.top - POPUP_FRAME};
    // OpenLevel adds to levels_, which may move its elements, so level and r must not be used
    // after this call.
    return OpenLevel(item.popup, pt, level.selected, selectFirst, 0);
}

void Session::SelectBar(int b, bool drop, bool selectFirst, bool mouse) {
    const Menu* m = Menus().Find(barMenu);
    if (m == nullptr || m->items.empty()) return;
    const int n = static_cast<int>(m->items.size());
    // Wraps at both ends: with 4 items, -1 becomes 3 and 4 becomes 0.
    b = ((b % n) + n) % n;
    if (b != barSelected) {
        CloseLevelsFrom(0);
        barSelected = b;
        RedrawBar(bar);
        SendSelect(barMenu, b, mouse);
    }
    // The emptiness check keeps a repeated call for the same item from opening its drop-down
    // twice.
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

bool Session::BarItemIsCommand(int b) const {
    const Menu* m = Menus().Find(barMenu);
    return m && b >= 0 && b < static_cast<int>(m->items.size()) && !m->items[static_cast<std::size_t>(b)].popup;
}

void Session::Choose(const MenuItem& item) {
    // Callers may pass whichever item was hit: one that cannot be chosen is ignored and the menu
    // stays open.
    if (item.IsInactive() || item.IsSeparator() || item.popup) return;
    chosen_ = item.id;
    done_ = true;
}

bool Session::MnemonicInBar(char ch) {
    const Menu* m = Menus().Find(barMenu);
    if (m == nullptr) return false;
    for (int i = 0; i < static_cast<int>(m->items.size()); ++i) {
        const MenuItem& item = m->items[static_cast<std::size_t>(i)];
        // The comparison is exact; OnChar lowers the character first, while RunBar passes its own
        // on as given.
        if (win::controls::MnemonicOf(item.text) != ch) continue;
        SelectBar(i, false);
        if (item.popup) SelectBar(i, true, true);
        else Choose(item);
        // A matching item counts as handled even when it is grayed, so RunBar then stays in the
        // menu with it highlighted.
        return true;
    }
    return false;
}

void Session::OnChar(char raw) {
    const char ch = static_cast<char>(std::tolower(static_cast<unsigned char>(raw)));
    // Enter, Escape and other control characters were already handled as keys in OnKey.
    if (ch == 0 || static_cast<unsigned char>(ch) < 0x20) return;
    if (levels_.empty()) {
        if (bar) MnemonicInBar(ch);
        return;
    }
    // Only the deepest open level is searched, and the first match in item order wins.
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

void Session::OnKey(int vk) {
    // With no popup open li is -1 and m is null, which is how the cases below recognise the state
    // where only the bar is active.
    const int li = static_cast<int>(levels_.size()) - 1;
    const Menu* m = li >= 0 ? Menus().Find(levels_.back().menu) : nullptr;
    switch (vk) {
    case VK_ESCAPE:
        // Escape goes back one step at a time: submenu to parent, drop-down to bar, and from the
        // bar or a lone popup out of the menu.
        if (li > 0 || (li == 0 && !bar)) {
            CloseLevelsFrom(li);
            if (levels_.empty()) done_ = true;
        } else if (li == 0) {
            CloseLevelsFrom(0);  // back to the bar, its item still highlighted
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
    case VK_HOME:
    case VK_END:
        // Home searches forward from before the first item, End backward from past the last, so
        // separators at the ends are skipped.
        if (m) Select(li, NextSelectable(*m, -1, vk == VK_HOME ? +1 : -1), false);
        break;
    case VK_LEFT:
        if (li > 0) CloseLevelsFrom(li);
        else if (bar) SelectBar(barSelected - 1, li == 0, li == 0);
        break;
    case VK_RIGHT:
        // Right enters a submenu if the selected item opens one; otherwise it moves on to the next
        // bar item.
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

}  // namespace win::menu
