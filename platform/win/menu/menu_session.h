// A menu session: the open popup levels with their windows, the bar highlight, and the
// handling of keys and the mouse while the menu is active. Private to the menu module.
#pragma once

#include <vector>

#include "platform/win/menu/menu_draw.h"
#include "platform/win/menu/menu_table.h"
#include "platform/win/types.h"

namespace win::menu {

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

    HWND bar = nullptr;  // the frame whose menu bar is tracked, or null
    HMENU barMenu = nullptr;
    int barSelected = -1;

    const Level* LevelAt(int i) const;
    UINT RunPopup(HMENU menu, POINT pt);
    UINT RunBar(int item, bool byKeyboard, char mnemonic);

private:
    enum class Anchor { Point, BarItem, ParentPopup };

    HWND owner_;
    UINT flags_;
    std::vector<Level> levels_;
    bool done_ = false;
    UINT chosen_ = 0;
    Session* previous_ = nullptr;

    bool notify() const { return (flags_ & TPM_NONOTIFY) == 0; }
    void Begin(BOOL isTrackPopup);
    void End();

    // Levels (menu_session.cpp).
    // Moves a popup onto the screen: a popup at a point flips to the other side of the point,
    // a drop-down opens above its bar item, a submenu opens to the left of its parent.
    static RECT KeepOnScreen(RECT r, Anchor anchor, const RECT& from);
    bool OpenLevel(HMENU menu, POINT pt, LPARAM indexInParent, bool selectFirst, int align);
    void CloseLevelsFrom(int first);
    static int NextSelectable(const Menu& m, int from, int step);
    void Repaint(const Level& level);
    void SendSelect(HMENU menu, int index, bool mouse);
    // Highlights item `index` of level `li`; closes deeper levels that belong to another item.
    void Select(int li, int index, bool mouse);
    // Opens the submenu of the selected item of level li, if it has one.
    bool OpenSubmenu(int li, bool selectFirst);

    // The bar.
    // Highlights bar item b and, when `drop`, opens its drop-down.
    void SelectBar(int b, bool drop, bool selectFirst = false, bool mouse = false);
    bool BarItemIsCommand(int b) const;

    // Choosing and the keyboard.
    void Choose(const MenuItem& item);
    bool MnemonicInBar(char ch);
    void OnChar(char raw);
    void OnKey(int vk);

    // The mouse and the loop (menu_tracker.cpp).
    int LevelAtPoint(POINT pt) const;
    int ItemAtPoint(int li, POINT pt) const;
    int BarItemAtPoint(POINT pt) const;
    void OnMouseMove(POINT pt);
    void OnButtonDown(POINT pt);
    void OnButtonUp(POINT pt);
    static POINT ScreenPoint(const MSG& msg);
    void Loop();
};

}  // namespace win::menu
