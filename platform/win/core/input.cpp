// Input: host events turned into messages and routed; key state.
#include <cstdlib>

#include "platform/win/desktop.h"
#include "platform/win/input.h"
#include "platform/win/internal/state.h"
#include "platform/win/message.h"
#include "platform/win/metrics.h"
#include "platform/win/window.h"

namespace win::internal {
namespace {

constexpr BYTE KEY_DOWN = 0x80;
constexpr BYTE KEY_TOGGLED = 0x01;

// The range check lets KeyEvent pass the host's raw key code here. A code outside 1 to 255 changes
// nothing; otherwise the top bit is set or cleared and the toggle bit is left as it was.
void SetDown(std::array<BYTE, 256>& keys, int vk, bool down) {
    if (vk <= 0 || vk > 255) return;
    keys[static_cast<std::size_t>(vk)] = static_cast<BYTE>(down ? (keys[static_cast<std::size_t>(vk)] | KEY_DOWN)
                                                                : (keys[static_cast<std::size_t>(vk)] & ~KEY_DOWN));
}

// Unlike SetDown this has no range check, so vk must be a valid index into the table.
// SyncModifiers passes fixed lock key codes.
void SetToggled(std::array<BYTE, 256>& keys, int vk, bool on) {
    keys[static_cast<std::size_t>(vk)] = static_cast<BYTE>(on ? (keys[static_cast<std::size_t>(vk)] | KEY_TOGGLED)
                                                              : (keys[static_cast<std::size_t>(vk)] & ~KEY_TOGGLED));
}

bool IsDown(const std::array<BYTE, 256>& keys, int vk) { return (keys[static_cast<std::size_t>(vk)] & KEY_DOWN) != 0; }

// The generic key for a left or right modifier.
int Generic(int vk) {
    switch (vk) {
    case VK_LSHIFT: case VK_RSHIFT: return VK_SHIFT;
    case VK_LCONTROL: case VK_RCONTROL: return VK_CONTROL;
    case VK_LMENU: case VK_RMENU: return VK_MENU;
    default: return vk;
    }
}

// Takes the modifier and lock state the host reports, except for the event's own key, whose
// change the key event itself makes.
void SyncModifiers(const host::Event& e, int ownKey) {
    // An own key is skipped because its change must still be visible to KeyEvent. If Shift's press
    // already carried the shift flag, copying it would make wasDown true and a first press would
    // look like a repeat. For Caps Lock, a copied new state would be flipped back by the toggle in
    // KeyEvent. ownKey is the generic code; mouse events pass 0, so nothing is skipped.
    auto& keys = State().asyncKeys;
    const host::KeyModifiers& m = e.modifiers;
    if (ownKey != VK_SHIFT) { SetDown(keys, VK_SHIFT, m.shift); SetDown(keys, VK_LSHIFT, m.shift); }
    if (ownKey != VK_CONTROL) { SetDown(keys, VK_CONTROL, m.control); SetDown(keys, VK_LCONTROL, m.control); }
    if (ownKey != VK_MENU) { SetDown(keys, VK_MENU, m.alt); SetDown(keys, VK_LMENU, m.alt); }
    if (ownKey != VK_CAPITAL) SetToggled(keys, VK_CAPITAL, m.capsLock);
    if (ownKey != VK_NUMLOCK) SetToggled(keys, VK_NUMLOCK, m.numLock);
    if (ownKey != VK_SCROLL) SetToggled(keys, VK_SCROLL, m.scrollLock);
}

// Builds the MK_ flags from asyncKeys, so a caller must record the event's own button first. A
// left press then carries MK_LBUTTON and its release does not.
WPARAM MouseKeyFlags() {
    const auto& keys = State().asyncKeys;
    WPARAM flags = 0;
    if (IsDown(keys, VK_LBUTTON)) flags |= MK_LBUTTON;
    if (IsDown(keys, VK_RBUTTON)) flags |= MK_RBUTTON;
    if (IsDown(keys, VK_MBUTTON)) flags |= MK_MBUTTON;
    if (IsDown(keys, VK_SHIFT)) flags |= MK_SHIFT;
    if (IsDown(keys, VK_CONTROL)) flags |= MK_CONTROL;
    return flags;
}

// With no focus the active window gets the keys. KeyEvent then sends them as system key messages.
HWND KeyboardTarget() {
    DesktopState& s = State();
    if (s.focus != nullptr) return s.focus;
    return s.active;
}

// Fills in the message from the state as it is now, so key state and cursor must be up to date
// before the call.
void Finish(QueueEntry& entry, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    DesktopState& s = State();
    entry.msg = MSG{hwnd, message, wParam, lParam, static_cast<DWORD>(entry.event.timeMs), s.cursor};
    entry.isInput = true;
    // The entry keeps an index to a copy of the key table, so the state that went with this event
    // survives later ones. A new copy is made just when the table differs from the last one: ten
    // mouse moves with no key change share one snapshot.
    if (s.keySnapshots.empty() || s.keySnapshots.back() != s.asyncKeys) s.keySnapshots.push_back(s.asyncKeys);
    entry.keys = static_cast<std::uint32_t>(s.keySnapshots.size() - 1);
}

// Brings the key table up to date, then builds the key message. Returns false when no enabled
// window can take the key, but the key state, altAlone and f10Press have changed by then, so a key
// released over a disabled window does not stay down.
bool KeyEvent(QueueEntry& entry, bool down) {
    DesktopState& s = State();
    const host::Event& e = entry.event;
    const int vk = Generic(e.virtualKey);
    SyncModifiers(e, vk);
    // Read after SyncModifiers and before SetDown, since it must hold the state from before this
    // event. The toggle, altAlone, F10 and repeat decisions below depend on it.
    const bool wasDown = vk > 0 && vk < 256 && IsDown(s.asyncKeys, vk);
    if (vk > 0 && vk < 256) {
        // A held lock key sends repeated presses, so the toggle flips just on the change from up
        // to down.
        if (down && (vk == VK_CAPITAL || vk == VK_NUMLOCK || vk == VK_SCROLL) && !wasDown) {
            s.asyncKeys[static_cast<std::size_t>(vk)] ^= KEY_TOGGLED;
        }
        SetDown(s.asyncKeys, vk, down);
        // A left or right modifier is recorded twice, under its generic code and under its own.
        if (vk != e.virtualKey) SetDown(s.asyncKeys, e.virtualKey, down);
    }
    // Alt released with no key in between opens the menu bar.
    if (down) {
        // A fresh Alt press sets the flag, and another key going down clears it. Auto-repeat of
        // Alt keeps the value: after Alt, then F, a further Alt repeat has wasDown true and leaves
        // it false.
        s.altAlone = vk == VK_MENU ? (s.altAlone || !wasDown) : false;
    }
    // F10 acts when it is released, by the modifiers held when it went down: a quick
    // Shift+F10 often lets go of Shift first.
    if (vk == VK_F10 && down && !wasDown) {
        s.f10Press = host::KeyModifiers{};
        s.f10Press.shift = IsDown(s.asyncKeys, VK_SHIFT);
        s.f10Press.control = IsDown(s.asyncKeys, VK_CONTROL);
    }
    const bool alt = IsDown(s.asyncKeys, VK_MENU);
    const bool control = IsDown(s.asyncKeys, VK_CONTROL);
    const HWND target = KeyboardTarget();
    if (target == nullptr || !IsReallyEnabled(target)) {
        return false;
    }
    // Control with Alt is left out because AltGr arrives as that pair and types ordinary
    // characters. Alt is named by its key code as well, because on its release the table already
    // shows it up and the alt test alone would give WM_KEYUP.
    const bool system = (alt && !control) || vk == VK_F10 || vk == VK_MENU || s.focus == nullptr;
    BYTE ch = e.character;
    // With Control a letter types its control character; a host may deliver either.
    if (ch >= 0x20 && control && !alt) {
        // For example 'c' or 'C' becomes 3. Other characters from 0x20 up become 0, and codes
        // below 0x20 are taken to be control characters already and pass unchanged.
        ch = (ch >= 'a' && ch <= 'z') ? static_cast<BYTE>(ch - 'a' + 1)
             : (ch >= 'A' && ch <= 'Z') ? static_cast<BYTE>(ch - 'A' + 1)
                                        : 0;
    }
    // The low word is a repeat count of 1. Bits 16 to 23, where Windows puts the scan code, carry
    // the character here, so code that reads the message can recover what was typed. A first press
    // of 'a' without Alt gives 0x00610001. A release carries no character.
    LPARAM lParam = 1 | (static_cast<LPARAM>(down ? ch : 0) << 16);
    if (alt) lParam |= KF_ALTDOWN_LPARAM;
    // Bit 30 says the key was down before and bit 31 that it is being released, so a release
    // without Alt has 0xC0000001 in its low 32 bits.
    if (!down || wasDown || e.repeat) lParam |= static_cast<LPARAM>(1) << 30;
    if (!down) lParam |= static_cast<LPARAM>(1) << 31;
    const UINT message = down ? (system ? WM_SYSKEYDOWN : WM_KEYDOWN) : (system ? WM_SYSKEYUP : WM_KEYUP);
    Finish(entry, target, message, static_cast<WPARAM>(vk), lParam);
    return true;
}

UINT ButtonMessage(host::MouseButton button, bool down) {
    switch (button) {
    case host::MouseButton::Left: return down ? WM_LBUTTONDOWN : WM_LBUTTONUP;
    case host::MouseButton::Right: return down ? WM_RBUTTONDOWN : WM_RBUTTONUP;
    case host::MouseButton::Middle: return down ? WM_MBUTTONDOWN : WM_MBUTTONUP;
    }
    return WM_LBUTTONDOWN;
}

int ButtonKey(host::MouseButton button) {
    switch (button) {
    case host::MouseButton::Left: return VK_LBUTTON;
    case host::MouseButton::Right: return VK_RBUTTON;
    case host::MouseButton::Middle: return VK_MBUTTON;
    }
    return VK_LBUTTON;
}

// A second press of the same button on the same window, soon enough and close enough to the
// first, is a double-click; the press after a double-click starts over.
bool IsDoubleClick(HWND hwnd, UINT downMessage, std::uint64_t time, POINT screen) {
    // Each call changes the remembered click, so call it once per press. With the present metrics
    // the second press may come up to 500 ms later and 2 pixels away on either axis. A press that
    // fails the test becomes the new first click.
    ClickMemory& last = State().lastClick;
    const bool dbl = last.valid && last.hwnd == hwnd && last.button == downMessage &&
                     time - last.time <= GetDoubleClickTime() &&
                     std::abs(screen.x - last.screen.x) <= GetSystemMetrics(SM_CXDOUBLECLK) / 2 &&
                     std::abs(screen.y - last.screen.y) <= GetSystemMetrics(SM_CYDOUBLECLK) / 2;
    if (dbl) {
        last.valid = false;
    } else {
        last = ClickMemory{hwnd, downMessage, time, screen, true};
    }
    return dbl;
}

// The window that takes activation in place of a disabled top-level window: the topmost
// visible, enabled dialog it owns, directly or through other owned windows (a modal dialog
// disables its owner, and a dialog opened from it disables that one in turn).
HWND EnabledPopupOf(HWND top) {
    DesktopState& s = State();
    // The walk goes from front to back, so the first match is the topmost. Popups without a host
    // frame are passed over. If A owns B and B owns C, with A and B disabled, a search for A finds
    // C by following its owners through B to A.
    for (HWND h : s.zOrder) {
        const Window* w = Find(h);
        if (h == top || w == nullptr || w->destroying || (w->style & WS_VISIBLE) == 0 || !IsReallyEnabled(h) ||
            (w->style & WS_POPUP && !HostDecorated(w->style, w->exStyle, false))) {
            continue;
        }
        for (HWND owner = w->owner; owner != nullptr; owner = Find(owner) != nullptr ? Find(owner)->owner : nullptr) {
            if (owner == top) {
                return h;
            }
        }
    }
    return nullptr;
}

// A disabled window that the user activates (a click, the window manager's focus) hands
// activation to its enabled dialog, which comes to the front with the keyboard.
void ActivateInPlaceOf(HWND top) {
    const HWND popup = EnabledPopupOf(top);
    if (popup == nullptr) {
        return;
    }
    DesktopState& s = State();
    // ActivateTop returns at once for a window that is already active, so raising it and asking
    // the host for the focus must be done here.
    if (s.active == popup) {
        RestackTop(popup, HWND_TOP);
        if (const Window* p = Find(popup); p != nullptr && p->surface != host::NO_SURFACE) {
            s.host->Activate(p->surface);  // the host took the focus away: give it back
        }
        return;
    }
    ActivateTop(popup, WA_ACTIVE);
}

// Updates cursor and button state, then picks the receiver: the capture window first, otherwise
// the window under the pointer. Returns false when the event yields no message; the state changes
// remain. Messages sent on the way run window procedures that may destroy windows, hence the
// repeated lookups.
bool MouseEvent(QueueEntry& entry) {
    DesktopState& s = State();
    const host::Event& e = entry.event;
    SyncModifiers(e, 0);
    const HWND top = WindowOfSurface(e.surface);
    const Window* t = Find(top);
    if (t != nullptr) {
        // Event coordinates count from the surface's corner; adding the window's position gives
        // screen coordinates. For a surface with no window the last position stays.
        s.cursor = POINT{t->rect.left + e.x, t->rect.top + e.y};
        if (s.cursorSurface != e.surface) {
            s.cursorSurface = e.surface;
            s.cursorShape = nullptr;  // the host shows its own pointer on a new surface
        }
    }
    UINT message = WM_MOUSEMOVE;
    const bool press = e.type == host::Event::Type::ButtonDown;
    if (e.type != host::Event::Type::MouseMove) {
        message = ButtonMessage(e.button, press);
        SetDown(s.asyncKeys, ButtonKey(e.button), press);
    }
    const POINT screen = s.cursor;
    // Capture comes before the visibility, enabled and hit tests, so a drag keeps receiving moves
    // and the release even outside the window. No WM_NCHITTEST or WM_SETCURSOR is sent on this
    // path.
    if (s.capture != nullptr) {
        POINT p = screen;
        ScreenToClient(s.capture, &p);
        Finish(entry, s.capture, message, MouseKeyFlags(), MAKEPOINTLPARAM(p.x, p.y));
        return true;
    }
    if (t == nullptr || (t->style & WS_VISIBLE) == 0) {
        return false;
    }
    // A press on a disabled window produces no message of its own, but brings forward the dialog
    // that disabled it.
    if (!IsReallyEnabled(top)) {
        if (press) {
            ActivateInPlaceOf(top);
        }
        return false;
    }
    // Popups without a host frame are not activated by a click, so the window that was active
    // stays so.
    if (press && s.active != top && !(t->style & WS_POPUP && !HostDecorated(t->style, t->exStyle, false))) {
        ActivateTop(top, WA_CLICKACTIVE);
    }
    const HWND target = WindowAtInTop(top, POINT{e.x, e.y});
    if (target == nullptr || !IsReallyEnabled(target)) {
        return false;
    }
    const LRESULT hit = SendMessageA(target, WM_NCHITTEST, 0, MAKEPOINTLPARAM(screen.x, screen.y));
    const Window* tw = Find(target);
    if (tw == nullptr || hit == HTNOWHERE || hit == HTERROR) {
        return false;
    }
    // The window under the pointer chooses its shape.
    SendMessageA(target, WM_SETCURSOR, reinterpret_cast<WPARAM>(target), MAKELPARAM(static_cast<WORD>(hit), static_cast<WORD>(message)));
    if (Find(target) == nullptr) {
        return false;
    }
    if (hit != HTCLIENT && hit != HTTRANSPARENT) {
        // The client and non-client mouse messages run in the same order, so shifting the base
        // converts one to the other: WM_LBUTTONDOWN, 0x0201, becomes 0x00A1, WM_NCLBUTTONDOWN.
        // These carry the hit code and screen coordinates in place of key flags and client
        // coordinates.
        Finish(entry, target, message - WM_MOUSEMOVE + WM_NCMOUSEMOVE, static_cast<WPARAM>(hit),
               MAKEPOINTLPARAM(screen.x, screen.y));
        return true;
    }
    // IsDoubleClick stands before the class test so that the click memory is updated for windows
    // without CS_DBLCLKS too. Non-client presses have returned by now and leave the memory alone.
    if (press && IsDoubleClick(target, message, e.timeMs, screen) && tw->cls &&
        (tw->cls->info.style & CS_DBLCLKS) != 0) {
        // The double-click code lies 2 above the press for each of the three buttons, so the left
        // button's distance serves them all: WM_RBUTTONDOWN, 0x0204, becomes 0x0206.
        message += WM_LBUTTONDBLCLK - WM_LBUTTONDOWN;
    }
    POINT p = screen;
    ScreenToClient(target, &p);
    Finish(entry, target, message, MouseKeyFlags(), MAKEPOINTLPARAM(p.x, p.y));
    return true;
}

// The wheel turns what lies under the pointer, as desktops do, whichever window has the
// focus; a window holding the capture takes it as it takes every mouse message. A window that
// leaves the message to the default procedure passes it on to its parent.
bool WheelEvent(QueueEntry& entry) {
    const host::Event& e = entry.event;
    SyncModifiers(e, 0);
    DesktopState& s = State();
    const HWND top = WindowOfSurface(e.surface);
    const Window* t = Find(top);
    if (t != nullptr) {
        s.cursor = POINT{t->rect.left + e.x, t->rect.top + e.y};
    }
    HWND target = s.capture;
    if (target == nullptr) {
        if (t == nullptr || (t->style & WS_VISIBLE) == 0 || !IsReallyEnabled(top)) {
            return false;
        }
        target = WindowAtInTop(top, POINT{e.x, e.y});
    }
    // This also covers the capture window: a disabled one gets no wheel messages, though
    // MouseEvent still sends it moves and buttons.
    if (target == nullptr || !IsReallyEnabled(target)) {
        return false;
    }
    // Going through SHORT keeps the sign in the high word: a delta of -120 is stored as 0xFF88.
    // The position sent with it is in screen coordinates, unlike that of the client mouse
    // messages.
    const WPARAM wParam = MAKEWPARAM(static_cast<WORD>(MouseKeyFlags()), static_cast<WORD>(static_cast<SHORT>(e.wheelDelta)));
    Finish(entry, target, WM_MOUSEWHEEL, wParam, MAKEPOINTLPARAM(s.cursor.x, s.cursor.y));
    return true;
}

}  // namespace

// Returns true when entry.msg holds a message to deliver. False means that the event was dropped
// or its effect was carried out here, as with focus, size and destruction. Window procedures can
// run during the call, so windows may have changed or gone when it returns.
bool TranslateHostEvent(QueueEntry& entry) {
    const host::Event& e = entry.event;
    using Type = host::Event::Type;
    switch (e.type) {
    case Type::KeyDown: return KeyEvent(entry, true);
    case Type::KeyUp: return KeyEvent(entry, false);
    case Type::ButtonDown:
    case Type::ButtonUp:
    case Type::MouseMove: return MouseEvent(entry);
    case Type::Wheel: return WheelEvent(entry);
    case Type::FocusIn: {
        const HWND top = WindowOfSurface(e.surface);
        if (top != nullptr && IsReallyEnabled(top)) {
            ActivateTop(top, WA_ACTIVE);
        } else if (top != nullptr) {
            ActivateInPlaceOf(top);
        }
        return false;
    }
    case Type::FocusOut:
        // Just the active window's loss counts. When focus goes from A to B and B's FocusIn comes
        // first, B is already active and the late FocusOut of A must not deactivate it.
        if (State().active != nullptr && WindowOfSurface(e.surface) == State().active) {
            DeactivateAll();
        }
        return false;
    case Type::Resized:
    case Type::Moved: {
        const HWND top = WindowOfSurface(e.surface);
        const Window* t = Find(top);
        if (t == nullptr) return false;
        RECT r = t->rect;
        if (e.type == Type::Resized) {
            // A resize keeps the top left corner and treats a negative size as 0. A move shifts
            // both corners instead: {100,50,300,200} moved to 120,50 becomes {120,50,320,200}.
            r.right = r.left + std::max(e.width, 0);
            r.bottom = r.top + std::max(e.height, 0);
        } else {
            OffsetRect(&r, e.x - r.left, e.y - r.top);
        }
        ApplyWindowRect(top, r, SWP_NOZORDER | SWP_NOACTIVATE, true);
        return false;
    }
    case Type::CloseRequest: {
        const HWND top = WindowOfSurface(e.surface);
        if (top == nullptr || !IsReallyEnabled(top)) return false;
        entry.msg = MSG{top, WM_SYSCOMMAND, SC_CLOSE, 0, static_cast<DWORD>(e.timeMs), State().cursor};
        return true;
    }
    case Type::Destroyed: {
        // Nobody can see or close the window any more: it goes as DestroyWindow takes it,
        // without the questions closing would ask, and its surface is forgotten first.
        const HWND top = WindowOfSurface(e.surface);
        // The destroying test keeps a host event that arrives during DestroyWindow from starting
        // it a second time.
        if (Window* t = Find(top); t != nullptr && !t->destroying) {
            DestroyWindow(top);
        }
        return false;
    }
    case Type::FilesDropped: return TranslateDrop(entry);
    case Type::Quit:
        PostQuitMessage(0);
        return false;
    }
    return false;
}

namespace {
// WM_ACTIVATEAPP to every top-level window: the program gained or lost the user.
void SendActivateApp(BOOL active) {
    // Walks a copy, because a handler may create or destroy windows and so change topLevels.
    // Windows gone by their turn are skipped.
    for (const HWND top : std::vector<HWND>(State().topLevels)) {
        if (Find(top) != nullptr) SendMessageA(top, WM_ACTIVATEAPP, static_cast<WPARAM>(active), 0);
    }
}
}  // namespace

// Moves activation to a top-level window: the program is told first, then the old window, then the
// new one. Child windows, unknown handles and the already active window are ignored. Handlers can
// activate or destroy windows themselves, so the state is checked again after messages.
void ActivateTop(HWND top, WORD how) {
    DesktopState& s = State();
    Window* t = Find(top);
    if (t == nullptr || t->parent != nullptr || s.active == top) {
        return;
    }
    const HWND old = s.active;
    if (!s.appActive) {
        // Set before the messages go out, so that a handler which activates a window does not
        // announce the program a second time.
        s.appActive = true;
        SendActivateApp(TRUE);
        if (Find(top) == nullptr || s.active == top) return;
    }
    if (old != nullptr && Find(old) != nullptr) {
        if (s.focus != nullptr && (s.focus == old || IsChild(old, s.focus))) {
            // Saved before the old window hears of the change, since its handlers may move the
            // focus.
            Find(old)->lastFocus = s.focus;
        }
        SendMessageA(old, WM_NCACTIVATE, FALSE, 0);
        SendMessageA(old, WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, IsIconic(old) ? 1 : 0), reinterpret_cast<LPARAM>(top));
    }
    if (Find(top) == nullptr) {
        return;
    }
    // The old window was told while still active; from here GetActiveWindow names the new one,
    // which its own activation handlers can rely on.
    s.active = top;
    RestackTop(top, HWND_TOP);
    if (Find(top)->surface != host::NO_SURFACE) {
        s.host->Activate(Find(top)->surface);
    }
    SendMessageA(top, WM_NCACTIVATE, TRUE, 0);
    SendMessageA(top, WM_ACTIVATE, MAKEWPARAM(how, IsIconic(top) ? 1 : 0), reinterpret_cast<LPARAM>(old));
    // The focus never stays in a window that is no longer active.
    if (s.focus != nullptr && s.active == top && s.focus != top && IsChild(top, s.focus) == FALSE) {
        SetFocus(nullptr);
    }
}

void DeactivateAll() {
    DesktopState& s = State();
    const HWND old = s.active;
    // Cleared before any message, so handlers find no active window. The old handle is kept to
    // notify it and must be looked up again after WM_ACTIVATEAPP.
    s.active = nullptr;
    if (s.appActive) {
        s.appActive = false;
        SendActivateApp(FALSE);
    }
    if (old == nullptr || Find(old) == nullptr) {
        return;
    }
    if (s.focus != nullptr && (s.focus == old || IsChild(old, s.focus))) {
        Find(old)->lastFocus = s.focus;
    }
    SendMessageA(old, WM_NCACTIVATE, FALSE, 0);
    SendMessageA(old, WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, 0), 0);
    // Tested afresh, because the handlers of the two messages above may have moved or dropped the
    // focus.
    if (s.focus != nullptr && (s.focus == old || IsChild(old, s.focus))) {
        SetFocus(nullptr);
    }
}

// Clears the handles to this window without sending messages, so nothing here goes on routing
// input to it. The other windows' lastFocus is included, as it could otherwise bring the focus
// back to a dead handle.
void ForgetWindowInput(HWND hwnd) {
    DesktopState& s = State();
    if (s.focus == hwnd) s.focus = nullptr;
    if (s.active == hwnd) s.active = nullptr;
    if (s.capture == hwnd) s.capture = nullptr;
    if (s.lastClick.hwnd == hwnd) s.lastClick.valid = false;
    for (auto& [key, w] : s.windows) {
        if (w->lastFocus == hwnd) w->lastFocus = nullptr;
    }
}

}  // namespace win::internal

using namespace win::internal;

// Reads threadKeys, not the asyncKeys table that events update as they are translated, so the two
// key queries can differ. A key that is down gives a negative value: down and toggled is 0xFF81.
SHORT GetKeyState(int virtualKey) {
    if (virtualKey <= 0 || virtualKey > 255) return 0;
    const BYTE k = State().threadKeys[static_cast<std::size_t>(virtualKey)];
    return static_cast<SHORT>(((k & 0x80) != 0 ? 0xFF80 : 0) | (k & 0x01));
}

SHORT GetAsyncKeyState(int virtualKey) {
    if (virtualKey <= 0 || virtualKey > 255) return 0;
    const BYTE k = State().asyncKeys[static_cast<std::size_t>(virtualKey)];
    return static_cast<SHORT>((k & 0x80) != 0 ? 0x8000 : 0);
}

HWND SetFocus(HWND hwnd) {
    DesktopState& s = State();
    const HWND old = s.focus;
    if (hwnd == nullptr) {
        // The focus is cleared before WM_KILLFOCUS, so GetFocus in the handler already returns
        // null.
        s.focus = nullptr;
        if (old != nullptr) {
            SendMessageA(old, WM_KILLFOCUS, 0, 0);
        }
        return old;
    }
    Window* w = Find(hwnd);
    if (w == nullptr || w->desktopWindow || w->destroying) {
        return nullptr;
    }
    if (hwnd == old) {
        return old;
    }
    const HWND top = TopLevelOf(hwnd);
    // The top-level window must be active first. Its WM_ACTIVATE handler may destroy hwnd or give
    // it the focus itself; in the second case the focus messages have been sent and must not be
    // repeated.
    if (top != s.active) {
        ActivateTop(top, WA_ACTIVE);
        if (Find(hwnd) == nullptr) {
            return nullptr;
        }
        if (s.focus == hwnd) {
            return old;
        }
    }
    // Read again because activation may have moved the focus; WM_KILLFOCUS must go to the present
    // holder, while the caller still gets the one from before the call.
    const HWND previous = s.focus;
    s.focus = hwnd;
    if (previous != nullptr) {
        SendMessageA(previous, WM_KILLFOCUS, reinterpret_cast<WPARAM>(hwnd), 0);
    }
    // If the WM_KILLFOCUS handler moved the focus elsewhere, hwnd no longer has it and gets no
    // WM_SETFOCUS.
    if (s.focus == hwnd) {
        SendMessageA(hwnd, WM_SETFOCUS, reinterpret_cast<WPARAM>(previous), 0);
    }
    return old;
}

HWND GetFocus() { return State().focus; }

// A child handle stands for its top-level window. The result is the window active before the call,
// whether or not activation changed.
HWND SetActiveWindow(HWND hwnd) {
    DesktopState& s = State();
    const HWND old = s.active;
    const HWND top = TopLevelOf(hwnd);
    if (top != nullptr) {
        ActivateTop(top, WA_ACTIVE);
    }
    return old;
}

HWND GetActiveWindow() { return State().active; }

// TRUE says that the window existed, not that it became active.
BOOL SetForegroundWindow(HWND hwnd) {
    if (Find(hwnd) == nullptr) return FALSE;
    SetActiveWindow(hwnd);
    return TRUE;
}

HWND GetForegroundWindow() { return State().active; }

HWND SetCapture(HWND hwnd) {
    DesktopState& s = State();
    const HWND old = s.capture;
    if (Find(hwnd) == nullptr || old == hwnd) {
        return old;
    }
    // Stored before the old holder is told, so GetCapture in its WM_CAPTURECHANGED handler names
    // the new window. Capturing the same window again sends nothing.
    s.capture = hwnd;
    if (old != nullptr) {
        SendMessageA(old, WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(hwnd));
    }
    return old;
}

HWND GetCapture() { return State().capture; }

BOOL ReleaseCapture() {
    DesktopState& s = State();
    const HWND old = s.capture;
    // Cleared before the message, so a handler that calls ReleaseCapture again finds no holder and
    // does not recurse.
    s.capture = nullptr;
    if (old != nullptr) {
        SendMessageA(old, WM_CAPTURECHANGED, 0, 0);
    }
    return TRUE;
}

BOOL GetCursorPos(LPPOINT point) {
    if (point == nullptr) return FALSE;
    *point = State().cursor;
    return TRUE;
}

// In milliseconds. IsDoubleClick counts a gap of exactly this length as a double-click.
UINT GetDoubleClickTime() { return 500; }
