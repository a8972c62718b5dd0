// Window creation and destruction, procedures, window longs and text.
#include <algorithm>
#include <cstring>

#include "platform/win/desktop.h"
#include "platform/win/input.h"
#include "platform/win/internal/extension.h"
#include "platform/win/internal/icon_pictures.h"
#include "platform/win/internal/state.h"
#include "platform/win/message.h"
#include "platform/win/window.h"

namespace win::internal {

// Looks the procedure up afresh for each message, so one set through GWLP_WNDPROC takes effect
// from the next call. An unknown handle or the desktop window answers 0, which CreateWindowExA
// reads as a refusal of WM_NCCREATE.
LRESULT CallProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    Window* w = Find(hwnd);
    if (w == nullptr || w->desktopWindow) {
        return 0;
    }
    WNDPROC proc = w->proc != nullptr ? w->proc : DefWindowProcA;
    return proc(hwnd, msg, wParam, lParam);
}

bool IsTopLevel(const Window& w) { return !w.desktopWindow && w.parent == nullptr; }

// Climbs the parent links, so a top-level window yields itself. The result is null for the desktop
// window, or when a handle on the way up is no longer known.
HWND TopLevelOf(HWND hwnd) {
    Window* w = Find(hwnd);
    while (w != nullptr && w->parent != nullptr) {
        w = Find(w->parent);
    }
    return w != nullptr && !w->desktopWindow ? w->handle : nullptr;
}

namespace {

host::SurfaceKind KindFor(DWORD style) {
    if ((style & WS_POPUP) == 0) {
        return host::SurfaceKind::Normal;
    }
    return HostDecorated(style, 0, false) ? host::SurfaceKind::Dialog : host::SurfaceKind::Popup;
}

// A child is listed only with its parent, a top-level window in both topLevels and zOrder; the two
// lists must lose it together.
void DetachFromParent(Window& w) {
    DesktopState& s = State();
    if (w.parent != nullptr) {
        if (Window* p = Find(w.parent)) {
            std::erase(p->children, w.handle);
        }
    } else {
        std::erase(s.topLevels, w.handle);
        std::erase(s.zOrder, w.handle);
    }
}

// Removes a window whose WM_NCDESTROY has been sent.
void FreeWindow(HWND hwnd) {
    DesktopState& s = State();
    Window* w = Find(hwnd);
    if (w == nullptr) {
        return;
    }
    // Everything that refers to the handle goes while the record still exists, ahead of the
    // surface and the record itself.
    RemoveTimersOf(hwnd);
    ForgetWindowInput(hwnd);
    CaretOwnerGone(hwnd);
    // Only window messages are matched by handle; host events stay queued whatever their msg
    // holds.
    std::erase_if(s.queue, [hwnd](const QueueEntry& e) { return !e.isHostEvent && e.msg.hwnd == hwnd; });
    DetachFromParent(*w);
    // Windows still owned by this one lose their owner, so none keeps the handle of a freed
    // window.
    for (HWND top : s.topLevels) {
        if (Window* t = Find(top); t != nullptr && t->owner == hwnd) {
            t->owner = nullptr;
        }
    }
    if (w->surface != host::NO_SURFACE) {
        s.host->DestroySurface(w->surface);
    }
    // Only a top-level window's pixels are kept, replacing the previous spare. A window without
    // pixels leaves the spare as it is.
    if (w->parent == nullptr && w->buffer.pixels.data() != nullptr) s.spareBuffer = std::move(w->buffer);
    // Module data may call back into the window system while it goes away; take it out first.
    s.foundHandle = nullptr;
    auto owned = std::move(s.windows.find(Key(hwnd))->second);
    s.windows.erase(Key(hwnd));
    owned.reset();
}

// Lists a window before its children. For A with children B and C, and D inside B, the order is A,
// B, D, C; DestroyWindow walks it forwards for WM_DESTROY and backwards for WM_NCDESTROY, so
// children are freed before their parents.
void CollectPreOrder(HWND hwnd, std::vector<HWND>& out) {
    out.push_back(hwnd);
    if (Window* w = Find(hwnd)) {
        const std::vector<HWND> children = w->children;
        for (HWND c : children) {
            CollectPreOrder(c, out);
        }
    }
}

// x alone decides whether the position is defaulted, and cx alone the size: y and cy are then
// overwritten whatever the caller gave. A child gets 0 for each defaulted pair.
void DefaultRect(DesktopState& s, bool child, int& x, int& y, int& cx, int& cy) {
    if (child) {
        if (x == CW_USEDEFAULT) x = y = 0;
        if (cx == CW_USEDEFAULT) cx = cy = 0;
        return;
    }
    const host::Rect screen = s.host->ScreenRect();
    const int sw = screen.right - screen.left;
    const int sh = screen.bottom - screen.top;
    if (x == CW_USEDEFAULT) {
        // New windows cascade by 24 pixels and start over after eight. With three top-level
        // windows on a screen starting at (0, 0), the step is 72 and the next one lands at (104,
        // 104).
        const int step = static_cast<int>(s.topLevels.size() % 8) * 24;
        x = screen.left + 32 + step;
        y = screen.top + 32 + step;
    }
    if (cx == CW_USEDEFAULT) {
        // At most 640 by 480, at least 100 each way, with 64 pixels left free between. A 500 by
        // 400 screen gives 436 by 336.
        cx = std::min(640, std::max(sw - 64, 100));
        cy = std::min(480, std::max(sh - 64, 100));
    }
}

struct Hook {
    HHOOK handle;
    HOOKPROC proc;
};

// Creation hooks, the latest first.
struct CreationHooks {
    std::vector<Hook> hooks;
};

// True lets the creation go on; a nonzero answer from the hook refuses it. The list is copied
// because a hook may unhook itself while it runs. The hook gets `cs` itself, so what it changes
// there is seen by WM_NCCREATE and WM_CREATE, but the window's own rectangle and style are already
// set.
bool RunCreationHooks(HWND hwnd, CREATESTRUCTA& cs) {
    const std::vector<Hook> hooks = ModuleState<CreationHooks>().hooks;
    if (hooks.empty()) {
        return true;
    }
    CBT_CREATEWNDA cbt{&cs, nullptr};
    // The first hook decides; it reaches the others through CallNextHookEx.
    return hooks.front().proc(HCBT_CREATEWND, reinterpret_cast<WPARAM>(hwnd), reinterpret_cast<LPARAM>(&cbt)) == 0;
}

}  // namespace
}  // namespace win::internal

using namespace win::internal;

// Only WH_CBT hooks with a procedure are accepted. The new hook goes to the front of the list, so
// it runs before those installed earlier.
HHOOK SetWindowsHookExA(int idHook, HOOKPROC proc, HINSTANCE, DWORD) {
    if (idHook != WH_CBT || proc == nullptr) {
        return nullptr;
    }
    const HHOOK handle = reinterpret_cast<HHOOK>(NextHandleValue());
    auto& hooks = ModuleState<CreationHooks>().hooks;
    hooks.insert(hooks.begin(), Hook{handle, proc});
    return handle;
}

BOOL UnhookWindowsHookEx(HHOOK hook) {
    auto& hooks = ModuleState<CreationHooks>().hooks;
    const auto before = hooks.size();
    std::erase_if(hooks, [hook](const Hook& h) { return h.handle == hook; });
    return hooks.size() != before ? TRUE : FALSE;
}

// `hook` is the caller's own handle and marks its place in the list; the next older hook runs.
// With C, B, A in the list, C's handle runs B, and A's gives 0, which allows the creation. A
// handle not in the list also gives 0.
LRESULT CallNextHookEx(HHOOK hook, int code, WPARAM wParam, LPARAM lParam) {
    const std::vector<Hook> hooks = ModuleState<CreationHooks>().hooks;
    for (std::size_t i = 0; i < hooks.size(); ++i) {
        if (hooks[i].handle == hook) {
            return i + 1 < hooks.size() ? hooks[i + 1].proc(code, wParam, lParam) : 0;
        }
    }
    return 0;
}

// Registers the window first and then sends WM_NCCREATE, WM_CREATE, WM_SIZE and WM_MOVE, and shows
// it last. Hooks and procedures may destroy the window at any of these steps, so it is looked up
// again after each one, and null is returned once it is gone.
HWND CreateWindowExA(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y,
                     int width, int height, HWND parent, HMENU menuOrId, HINSTANCE instance, LPVOID param) {
    DesktopState& s = State();
    std::shared_ptr<WindowClass> cls = FindClass(className);
    if (!cls) {
        return nullptr;
    }
    if (parent == s.desktopWindow) {
        parent = nullptr;
    }
    const bool child = (style & WS_CHILD) != 0;
    Window* parentWindow = Find(parent);
    // A parent being destroyed takes no new children: DestroyWindow has already collected its
    // subtree and would miss them.
    if (child && (parentWindow == nullptr || parentWindow->destroying)) {
        return nullptr;
    }
    if (parent != nullptr && parentWindow == nullptr) {
        return nullptr;
    }
    DefaultRect(s, child, x, y, width, height);
    // A negative size becomes 0, so the rectangle is never inverted.
    width = std::max(width, 0);
    height = std::max(height, 0);

    auto owned = std::make_unique<Window>();
    Window& w = *owned;
    w.handle = reinterpret_cast<HWND>(NextHandleValue());
    w.cls = cls;
    w.proc = cls->info.lpfnWndProc;
    w.style = style & ~WS_VISIBLE;  // shown after creation, as ShowWindow does it
    w.exStyle = exStyle;
    w.instance = instance;
    w.rect = RECT{x, y, x + width, y + height};
    // Provisional: the whole window counts as client area until RecalcClient runs after
    // WM_NCCREATE.
    w.client = RECT{0, 0, width, height};
    w.extra.assign(static_cast<std::size_t>(std::max(cls->info.cbWndExtra, 0)), 0);
    if (child) {
        w.parent = parent;
        w.id = reinterpret_cast<UINT_PTR>(menuOrId);
    } else {
        // Only top-level windows own others, so a child given as the parent stands for the
        // top-level window it lies in.
        w.owner = parent != nullptr ? TopLevelOf(parent) : nullptr;
        w.id = reinterpret_cast<UINT_PTR>(menuOrId);
    }
    const HWND hwnd = w.handle;
    // Moving the pointer does not move the Window, so `w` stays valid. The handle must be known
    // from here on, since hooks and the procedure look it up.
    s.windows.emplace(Key(hwnd), std::move(owned));
    if (child) {
        parentWindow->children.push_back(hwnd);
    } else {
        s.topLevels.push_back(hwnd);
        s.zOrder.insert(s.zOrder.begin(), hwnd);  // a new window comes on top
        host::SurfaceParams params;
        params.kind = KindFor(style);
        params.owner = w.owner != nullptr ? win::SurfaceOf(w.owner) : host::NO_SURFACE;
        // A name that is really a resource number is not a pointer to text and must not be read as
        // one.
        params.title = windowName != nullptr && !IS_INTRESOURCE(windowName) ? windowName : "";
        params.screenRect = host::Rect{w.rect.left, w.rect.top, w.rect.right, w.rect.bottom};
        params.icon = IconPictures(w.cls->info.hIcon);
        // The frame's buttons are those of the style: a sizing border, and the minimize and
        // maximize boxes, which exist only beside a system menu.
        params.resizable = (style & WS_THICKFRAME) != 0;
        params.minimizeBox = (style & WS_SYSMENU) != 0 && (style & WS_MINIMIZEBOX) != 0;
        params.maximizeBox = (style & WS_SYSMENU) != 0 && (style & WS_MAXIMIZEBOX) != 0;
        w.surface = s.host->CreateSurface(params);
        ResizeSurfaceBuffer(w);
    }

    CREATESTRUCTA cs{};
    cs.lpCreateParams = param;
    cs.hInstance = instance;
    cs.hMenu = menuOrId;
    cs.hwndParent = parent;
    cs.cx = width;
    cs.cy = height;
    cs.x = x;
    cs.y = y;
    // The caller's style, WS_VISIBLE included, although the window's own style does not have that
    // bit yet.
    cs.style = static_cast<LONG>(style);
    cs.lpszName = windowName;
    cs.lpszClass = className;
    cs.dwExStyle = exStyle;

    // The order matters: after a hook's refusal the procedure never sees WM_NCCREATE.
    if (!RunCreationHooks(hwnd, cs) || Find(hwnd) == nullptr ||
        CallProc(hwnd, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&cs)) == 0) {
        // The procedure refused the window: it goes away as if it had never been made.
        if (Find(hwnd) != nullptr) {
            // Makes a DestroyWindow call from within WM_NCDESTROY return FALSE instead of freeing
            // the window a second time. No WM_DESTROY is sent on this path.
            Find(hwnd)->destroying = true;
            CallProc(hwnd, WM_NCDESTROY, 0, 0);
            FreeWindow(hwnd);
        }
        return nullptr;
    }
    if (Window* created = Find(hwnd)) {
        created->created = true;
    } else {
        return nullptr;
    }
    RecalcClient(hwnd);
    // By now the window counts as created, so a refusal here takes the full way out, WM_DESTROY
    // included.
    if (CallProc(hwnd, WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1) {
        DestroyWindow(hwnd);
        return nullptr;
    }
    Window* made = Find(hwnd);
    if (made == nullptr) {
        return nullptr;
    }
    const RECT client = made->client;
    CallProc(hwnd, WM_SIZE, SIZE_RESTORED,
             MAKELPARAM(static_cast<WORD>(client.right - client.left), static_cast<WORD>(client.bottom - client.top)));
    if (Find(hwnd) == nullptr) {
        return nullptr;
    }
    // The client area's origin in the parent's client coordinates (screen for a top-level).
    const POINT origin{made->rect.left + client.left, made->rect.top + client.top};
    CallProc(hwnd, WM_MOVE, 0, MAKEPOINTLPARAM(origin.x, origin.y));
    if (Find(hwnd) == nullptr) {
        return nullptr;
    }
    // Asks the caller's style, since the bit was held back from the window's own.
    if ((style & WS_VISIBLE) != 0) {
        ShowWindow(hwnd, SW_SHOW);
    }
    return Find(hwnd) != nullptr ? hwnd : nullptr;
}

// Returns FALSE for an unknown handle, the desktop window, or a window already on its way out;
// that last check stops a procedure from destroying its window again while it handles the messages
// sent here.
BOOL DestroyWindow(HWND hwnd) {
    Window* w = Find(hwnd);
    if (w == nullptr || w->desktopWindow || w->destroying) {
        return FALSE;
    }
    DesktopState& s = State();

    // Owned windows go first, as a whole.
    if (IsTopLevel(*w)) {
        // A copy, because each nested DestroyWindow removes entries from topLevels.
        const std::vector<HWND> tops = s.topLevels;
        for (HWND top : tops) {
            const Window* t = Find(top);
            if (t != nullptr && t->owner == hwnd && !t->destroying) {
                DestroyWindow(top);
            }
        }
        w = Find(hwnd);
        // A procedure of an owned window may have destroyed this one already, which still counts
        // as success.
        if (w == nullptr) {
            return TRUE;
        }
    }

    std::vector<HWND> subtree;
    CollectPreOrder(hwnd, subtree);
    // The whole subtree is marked before any message goes out, so procedures can neither destroy
    // part of it separately nor add children to it.
    for (HWND h : subtree) {
        if (Window* x = Find(h)) {
            x->destroying = true;
        }
    }

    // Hide it first.
    if ((w->style & WS_VISIBLE) != 0) {
        if (IsTopLevel(*w)) {
            w->style &= ~WS_VISIBLE;
            if (w->surface != host::NO_SURFACE) {
                s.host->Show(w->surface, false);
            }
        } else {
            const RECT r = w->rect;
            // `r` is taken and the bit cleared before the parent is invalidated, so the area is
            // repainted with the child already hidden.
            w->style &= ~WS_VISIBLE;
            InvalidateWindow(w->parent, &r, true, true);
        }
    }

    const auto inSubtree = [&subtree](HWND h) {
        return h != nullptr && std::find(subtree.begin(), subtree.end(), h) != subtree.end();
    };
    if (inSubtree(s.capture)) {
        ReleaseCapture();
    }
    // The focus goes to the parent if that survives, otherwise to no window. Should it still lie
    // in the subtree after SetFocus, it is cleared directly, so that it never names a freed
    // window.
    if (inSubtree(s.focus)) {
        Window* self = Find(hwnd);
        const HWND parent = self != nullptr ? self->parent : nullptr;
        const Window* p = Find(parent);
        SetFocus(p != nullptr && !p->destroying ? parent : nullptr);
        if (inSubtree(s.focus)) {
            s.focus = nullptr;
        }
    }
    if (s.active == hwnd) {
        const Window* self = Find(hwnd);
        // Activation passes to the owner if it survives, otherwise to the visible, enabled
        // top-level window nearest the end of topLevels, where new windows are added. If there is
        // none, nothing stays active.
        HWND next = self != nullptr ? self->owner : nullptr;
        if (next == nullptr || Find(next) == nullptr || Find(next)->destroying) {
            next = nullptr;
            for (auto it = s.topLevels.rbegin(); it != s.topLevels.rend(); ++it) {
                const Window* t = Find(*it);
                if (*it != hwnd && t != nullptr && !t->destroying && (t->style & WS_VISIBLE) != 0 &&
                    IsReallyEnabled(*it)) {
                    next = *it;
                    break;
                }
            }
        }
        if (next != nullptr) {
            ActivateTop(next, WA_ACTIVE);
        } else {
            DeactivateAll();
        }
    }

    // Parents hear WM_DESTROY before their children, and before any window of the subtree is
    // freed.
    for (HWND h : subtree) {
        CallProc(h, WM_DESTROY, 0, 0);
    }
    for (auto it = subtree.rbegin(); it != subtree.rend(); ++it) {
        if (Find(*it) != nullptr) {
            CallProc(*it, WM_NCDESTROY, 0, 0);
            FreeWindow(*it);
        }
    }
    return TRUE;
}

// HasDesktop comes first, so the question can be asked when there is no desktop.
BOOL IsWindow(HWND hwnd) { return HasDesktop() && Find(hwnd) != nullptr ? TRUE : FALSE; }

// Calls exactly the procedure given, without looking at the window. A replacement procedure uses
// it to pass messages on to the one SetWindowLongPtrA returned.
LRESULT CallWindowProcA(WNDPROC proc, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (proc == nullptr) {
        return 0;
    }
    return proc(hwnd, msg, wParam, lParam);
}

namespace {

// `index` counts bytes, and the whole value must fit. With 8 extra bytes, an 8-byte value fits at
// index 0 but not at 4, where a 4-byte one still does. On failure `value` is left alone, so
// callers set it to 0 beforehand. The copy by memcpy allows any alignment.
template <class T>
bool ReadExtra(const Window& w, int index, T& value) {
    if (index < 0 || static_cast<std::size_t>(index) + sizeof(T) > w.extra.size()) {
        return false;
    }
    std::memcpy(&value, w.extra.data() + index, sizeof(T));
    return true;
}

// Keeps the same bounds as ReadExtra and writes nothing when the value does not fit.
template <class T>
bool WriteExtra(Window& w, int index, T value) {
    if (index < 0 || static_cast<std::size_t>(index) + sizeof(T) > w.extra.size()) {
        return false;
    }
    std::memcpy(w.extra.data() + index, &value, sizeof(T));
    return true;
}

}  // namespace

LONG_PTR GetWindowLongPtrA(HWND hwnd, int index) {
    const Window* w = Find(hwnd);
    if (w == nullptr) {
        return 0;
    }
    switch (index) {
    case GWLP_WNDPROC: return reinterpret_cast<LONG_PTR>(w->proc);
    case GWLP_HINSTANCE: return reinterpret_cast<LONG_PTR>(w->instance);
    case GWLP_HWNDPARENT: return reinterpret_cast<LONG_PTR>(w->parent != nullptr ? w->parent : w->owner);
    case GWLP_ID: return static_cast<LONG_PTR>(w->id);
    // Going through LONG extends the sign: a style with WS_POPUP, the top bit, comes back negative
    // where LONG_PTR is wider.
    case GWL_STYLE: return static_cast<LONG_PTR>(static_cast<LONG>(w->style));
    case GWL_EXSTYLE: return static_cast<LONG_PTR>(static_cast<LONG>(w->exStyle));
    case GWLP_USERDATA: return w->userData;
    default: {
        LONG_PTR value = 0;
        ReadExtra(*w, index, value);
        return value;
    }
    }
}

// Returns the value replaced; 0 may mean failure or a previous value of 0. A new style is only
// stored: nothing is shown, hidden or laid out again here.
LONG_PTR SetWindowLongPtrA(HWND hwnd, int index, LONG_PTR value) {
    Window* w = Find(hwnd);
    if (w == nullptr || w->desktopWindow) {
        return 0;
    }
    const LONG_PTR previous = GetWindowLongPtrA(hwnd, index);
    switch (index) {
    case GWLP_WNDPROC: w->proc = reinterpret_cast<WNDPROC>(value); break;
    case GWLP_HINSTANCE: w->instance = reinterpret_cast<HINSTANCE>(value); break;
    case GWLP_HWNDPARENT:
        // Changes the owner of a top-level window only. A child keeps its parent, and the call
        // still returns that parent.
        if (w->parent == nullptr) {
            w->owner = reinterpret_cast<HWND>(value);
        }
        break;
    case GWLP_ID: w->id = static_cast<UINT_PTR>(value); break;
    case GWL_STYLE: w->style = static_cast<DWORD>(value); break;
    case GWL_EXSTYLE: w->exStyle = static_cast<DWORD>(value); break;
    case GWLP_USERDATA: w->userData = value; break;
    default:
        if (!WriteExtra(*w, index, value)) {
            return 0;
        }
        break;
    }
    return previous;
}

LONG GetWindowLongA(HWND hwnd, int index) {
    const Window* w = Find(hwnd);
    if (w == nullptr) {
        return 0;
    }
    // Extra bytes are read at the width of a LONG, so a value in the last four bytes is reachable
    // here even where a wider LONG_PTR would not fit.
    if (index >= 0) {
        LONG value = 0;
        ReadExtra(*w, index, value);
        return value;
    }
    return static_cast<LONG>(GetWindowLongPtrA(hwnd, index));
}

LONG SetWindowLongA(HWND hwnd, int index, LONG value) {
    Window* w = Find(hwnd);
    if (w == nullptr) {
        return 0;
    }
    if (index >= 0) {
        LONG previous = 0;
        // Reading first also checks the bounds, so the write after it cannot fail.
        if (!ReadExtra(*w, index, previous)) {
            return 0;
        }
        WriteExtra(*w, index, value);
        return previous;
    }
    return static_cast<LONG>(SetWindowLongPtrA(hwnd, index, value));
}

// The text goes through the window's procedure, which decides what to do with it; an answer of 0
// becomes FALSE.
BOOL SetWindowTextA(HWND hwnd, LPCSTR text) {
    if (Find(hwnd) == nullptr) {
        return FALSE;
    }
    return SendMessageA(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text)) != 0 ? TRUE : FALSE;
}

int GetWindowTextA(HWND hwnd, LPSTR buffer, int bufferSize) {
    if (buffer == nullptr || bufferSize <= 0) {
        return 0;
    }
    // Emptied before anything else can fail, so the caller finds a terminated string even for an
    // unknown window.
    buffer[0] = '\0';
    if (Find(hwnd) == nullptr) {
        return 0;
    }
    return static_cast<int>(SendMessageA(hwnd, WM_GETTEXT, static_cast<WPARAM>(bufferSize), reinterpret_cast<LPARAM>(buffer)));
}

int GetWindowTextLengthA(HWND hwnd) {
    if (Find(hwnd) == nullptr) {
        return 0;
    }
    return static_cast<int>(SendMessageA(hwnd, WM_GETTEXTLENGTH, 0, 0));
}
