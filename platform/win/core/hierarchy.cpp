// Parents, children, owners and ids; finding the window at a point.
#include <algorithm>

#include "platform/win/internal/state.h"
#include "platform/win/metrics.h"
#include "platform/win/window.h"

using namespace win::internal;

// Reads and changes the window tree and finds windows by relation, id or point. Children sit in
// their parent's list with the uppermost last, while top-level windows have no parent and sit in
// the desktop's zOrder with the topmost first, so the two lists run in opposite directions. A
// child's parent field and its place in that parent's list must agree, and SetParent changes them
// together.
HWND GetParent(HWND hwnd) {
    const Window* w = Find(hwnd);
    if (w == nullptr) {
        return nullptr;
    }
    if (w->parent != nullptr) {
        return w->parent;
    }
    // The owner stands in as parent for WS_POPUP windows alone; GW_OWNER reports it for any style.
    return (w->style & WS_POPUP) != 0 ? w->owner : nullptr;
}

HWND SetParent(HWND child, HWND newParent) {
    Window* w = Find(child);
    DesktopState& s = State();
    if (newParent == s.desktopWindow) {
        newParent = nullptr;
    }
    // A top-level window cannot be turned into a child here: without a parent already, it is
    // refused.
    if (w == nullptr || w->parent == nullptr || (newParent != nullptr && Find(newParent) == nullptr)) {
        return nullptr;
    }
    // The walk goes up from the new parent. Moving A under its grandchild C visits C, B and then
    // A, and is refused, as is making a window its own parent.
    for (HWND p = newParent; p != nullptr; p = Find(p)->parent) {
        if (p == child) {
            return nullptr;  // would make a cycle
        }
    }
    if (newParent == nullptr) {
        return nullptr;  // a child stays a child: top-level windows need a surface of their own
    }
    const HWND old = w->parent;
    if (Window* p = Find(old)) {
        std::erase(p->children, child);
        // The rectangle still holds coordinates in the old parent, so this repaints the place the
        // child leaves.
        InvalidateWindow(old, &w->rect, true, true);
    }
    w->parent = newParent;
    // Joining at the end puts the child above its new siblings for hit testing. Its rectangle
    // keeps its numbers, now counted from the new parent's client area.
    Find(newParent)->children.push_back(child);
    InvalidateWindow(child, nullptr, true, true);
    InvalidateNonClient(child);
    return old;
}

HWND GetWindow(HWND hwnd, UINT relation) {
    const Window* w = Find(hwnd);
    if (w == nullptr) {
        return nullptr;
    }
    DesktopState& s = State();
    if (relation == GW_CHILD) {
        if (w->desktopWindow) {
            // Top-level windows have a null parent, so the desktop's first child comes from
            // zOrder.
            return s.zOrder.empty() ? nullptr : s.zOrder.front();
        }
        return w->children.empty() ? nullptr : w->children.front();
    }
    if (relation == GW_OWNER) {
        return w->owner;
    }
    const std::vector<HWND>* siblings = nullptr;
    if (w->desktopWindow) {
        return nullptr;
    }
    if (w->parent != nullptr) {
        siblings = &Find(w->parent)->children;
    } else {
        siblings = &s.zOrder;  // from the topmost down
    }
    const auto it = std::find(siblings->begin(), siblings->end(), hwnd);
    if (it == siblings->end()) {
        return nullptr;
    }
    switch (relation) {
    case GW_HWNDFIRST: return siblings->front();
    case GW_HWNDLAST: return siblings->back();
    case GW_HWNDNEXT: return it + 1 != siblings->end() ? *(it + 1) : nullptr;
    case GW_HWNDPREV: return it != siblings->begin() ? *(it - 1) : nullptr;
    default: return nullptr;
    }
}

HWND GetTopWindow(HWND hwnd) {
    if (hwnd == nullptr) {
        hwnd = State().desktopWindow;
    }
    return GetWindow(hwnd, GW_CHILD);
}

HWND GetAncestorTopLevel(HWND hwnd) { return TopLevelOf(hwnd); }

BOOL IsChild(HWND parent, HWND hwnd) {
    const Window* w = Find(hwnd);
    while (w != nullptr && w->parent != nullptr) {
        // Only parent links count: a window is not its own child, and an owned window is not a
        // child of its owner.
        if (w->parent == parent) {
            return TRUE;
        }
        w = Find(w->parent);
    }
    return FALSE;
}

HWND GetDlgItem(HWND dialog, int id) {
    const Window* w = Find(dialog);
    if (w == nullptr) {
        return nullptr;
    }
    for (HWND c : w->children) {
        const Window* cw = Find(c);
        // Direct children alone are searched, and with duplicate ids the earliest in the list
        // wins.
        if (cw != nullptr && static_cast<int>(cw->id) == id) {
            return c;
        }
    }
    return nullptr;
}

int GetDlgCtrlID(HWND hwnd) {
    const Window* w = Find(hwnd);
    return w != nullptr && w->parent != nullptr ? static_cast<int>(w->id) : 0;
}

HWND GetDesktopWindow() { return State().desktopWindow; }

HWND WindowFromPoint(POINT screenPoint) {
    const std::vector<HWND> order = State().zOrder;
    for (HWND top : order) {
        const Window* t = Find(top);
        // A hidden window lets the point through to the next one down, but a disabled top-level
        // window still receives it.
        if (t == nullptr || (t->style & WS_VISIBLE) == 0 || !PtInRect(&t->rect, screenPoint)) {
            continue;
        }
        return WindowAtInTop(top, POINT{screenPoint.x - t->rect.left, screenPoint.y - t->rect.top});
    }
    return nullptr;
}

HWND ChildWindowFromPoint(HWND parent, POINT clientPoint) {
    const Window* w = Find(parent);
    if (w == nullptr) {
        return nullptr;
    }
    const RECT box{0, 0, w->client.right - w->client.left, w->client.bottom - w->client.top};
    if (!PtInRect(&box, clientPoint)) {
        return nullptr;
    }
    for (auto it = w->children.rbegin(); it != w->children.rend(); ++it) {
        const Window* c = Find(*it);
        // Unlike WindowFromPoint, this looks one level down and also returns hidden or disabled
        // children.
        if (c != nullptr && PtInRect(&c->rect, clientPoint)) {
            return *it;
        }
    }
    return parent;
}

namespace {
bool EnumDescendants(HWND parent, WNDENUMPROC proc, LPARAM param) {
    const Window* w = Find(parent);
    if (w == nullptr) {
        return true;
    }
    // The callback may create, destroy or move children, so the loop runs over a copy and skips
    // handles that have gone since.
    const std::vector<HWND> children = w->children;
    for (HWND c : children) {
        if (Find(c) == nullptr) {
            continue;
        }
        // Each window comes before its descendants. If the callback destroys the window, the inner
        // call finds nothing and enumeration goes on with the next sibling.
        if (proc(c, param) == FALSE || !EnumDescendants(c, proc, param)) {
            return false;
        }
    }
    return true;
}
}  // namespace

BOOL EnumChildWindows(HWND parent, WNDENUMPROC proc, LPARAM param) {
    if (proc == nullptr) {
        return FALSE;
    }
    // A callback that stops early just ends the walk; the result is still TRUE.
    EnumDescendants(parent, proc, param);
    return TRUE;
}
