// The message queue: sending, posting, retrieving, translating and dispatching.
#include <algorithm>

#include "platform/win/desktop.h"
#include "platform/win/input.h"
#include "platform/win/internal/state.h"
#include "platform/win/message.h"
#include "platform/win/window.h"

namespace win::internal {
namespace {

bool Matches(const MSG& m, HWND filter, UINT first, UINT last) {
    if (filter != nullptr) {
        if (filter == reinterpret_cast<HWND>(static_cast<std::intptr_t>(-1))) {
            if (m.hwnd != nullptr) return false;
        } else if (m.hwnd != filter && IsChild(filter, m.hwnd) == FALSE) {
            return false;
        }
    }
    if (first == 0 && last == 0) {
        return true;
    }
    return m.message >= first && m.message <= last;
}

bool InRange(UINT message, UINT first, UINT last) {
    return (first == 0 && last == 0) || (message >= first && message <= last);
}

void PollHost() {
    DesktopState& s = State();
    while (std::optional<host::Event> e = s.host->PollEvent()) {
        QueueEntry entry;
        entry.isHostEvent = true;
        entry.event = *e;
        s.queue.push_back(entry);
    }
}

}  // namespace

bool PeekInternal(MSG& out, HWND filter, UINT first, UINT last, bool remove, bool allowQuit, bool atFrameClock) {
    DesktopState& s = State();
    if (s.queue.empty() && s.translating == 0) s.keySnapshots.clear();  // no message names one
    PollHost();
    for (std::size_t i = 0; i < s.queue.size();) {
        if (s.queue[i].isHostEvent) {
            // Route the event now, by the focus and capture of this moment. Routing may send
            // messages that change the queue, so the entry is taken out while it happens.
            QueueEntry entry = s.queue[i];
            s.queue.erase(s.queue.begin() + static_cast<std::ptrdiff_t>(i));
            ++s.translating;
            const bool translated = TranslateHostEvent(entry);
            --s.translating;
            if (translated) {
                entry.isHostEvent = false;
                s.queue.insert(s.queue.begin() + static_cast<std::ptrdiff_t>(std::min(i, s.queue.size())), entry);
            }
            i = 0;
            continue;
        }
        if (Matches(s.queue[i].msg, filter, first, last)) {
            out = s.queue[i].msg;
            if (remove) {
                if (s.queue[i].isInput) {
                    s.threadKeys = s.keySnapshots[s.queue[i].keys];
                }
                s.queue.erase(s.queue.begin() + static_cast<std::ptrdiff_t>(i));
            }
            s.current = out;
            return true;
        }
        ++i;
    }
    if (allowQuit && s.quitPosted) {
        out = MSG{};
        out.message = WM_QUIT;
        out.wParam = static_cast<WPARAM>(s.quitCode);
        out.time = static_cast<DWORD>(s.host->NowMs());
        if (remove) {
            s.quitPosted = false;
        }
        return true;
    }
    UpdateCaretBlink();
    if (InRange(WM_TIMER, first, last) && FindDueTimer(filter, remove, out)) {
        s.current = out;
        return true;
    }
    if (atFrameClock && InRange(WM_PAINT, first, last) && s.host->NowMs() < s.nextPictureMs) {
        s.paintWaits = true;
        return false;
    }
    if (InRange(WM_PAINT, first, last) && FindPaintWork(filter, out)) {
        out.time = static_cast<DWORD>(s.host->NowMs());
        s.current = out;
        return true;
    }
    return false;
}

// Waits until the host has something, a timer or the caret's blink falls due, or the host
// is idle; an idle host with no more input to give ends the message loop.
void WaitForWork(HWND filter, UINT first, UINT last) {
    DesktopState& s = State();
    // Only timers the caller will take can end the wait, or a filtered loop would spin.
    std::optional<std::uint64_t> deadline;
    if (InRange(WM_TIMER, first, last)) {
        for (const Timer& t : s.timers) {
            if (filter != nullptr && t.hwnd != filter && IsChild(filter, t.hwnd) == FALSE) continue;
            if (!deadline || t.due < *deadline) deadline = t.due;
        }
    }
    if (const auto blink = NextCaretBlink(); blink && (!deadline || *blink < *deadline)) {
        deadline = blink;
    }
    // A paint held back for the frame clock is due at the next frame.
    if (s.paintWaits && (!deadline || s.nextPictureMs < *deadline)) deadline = s.nextPictureMs;
    s.paintWaits = false;
    if (deadline && s.host->NowMs() >= *deadline) {
        return;
    }
    if (std::optional<host::Event> e = s.host->WaitEvent(deadline)) {
        QueueEntry entry;
        entry.isHostEvent = true;
        entry.event = *e;
        s.queue.push_back(entry);
        return;
    }
    if (deadline && s.host->NowMs() >= *deadline) {
        return;
    }
    if (s.idleHandler && s.idleHandler()) {
        return;
    }
    s.quitPosted = true;
    s.quitCode = 0;
}

}  // namespace win::internal

using namespace win::internal;

LRESULT SendMessageA(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (Find(hwnd) == nullptr) {
        return 0;
    }
    return CallProc(hwnd, msg, wParam, lParam);
}

BOOL PostMessageA(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    DesktopState& s = State();
    if (hwnd != nullptr && Find(hwnd) == nullptr) {
        return FALSE;
    }
    QueueEntry entry;
    entry.msg = MSG{hwnd, msg, wParam, lParam, static_cast<DWORD>(s.host->NowMs()), s.cursor};
    s.queue.push_back(entry);
    return TRUE;
}

BOOL GetMessageA(LPMSG msg, HWND hwnd, UINT filterMin, UINT filterMax) {
    if (msg == nullptr) {
        return FALSE;
    }
    for (;;) {
        if (PeekInternal(*msg, hwnd, filterMin, filterMax, true, true, true)) {
            return msg->message == WM_QUIT ? FALSE : TRUE;
        }
        PresentAll();
        WaitForWork(hwnd, filterMin, filterMax);
    }
}

BOOL PeekMessageA(LPMSG msg, HWND hwnd, UINT filterMin, UINT filterMax, UINT removeFlags) {
    MSG local{};
    const bool found = PeekInternal(local, hwnd, filterMin, filterMax, (removeFlags & PM_REMOVE) != 0, true);
    if (found && msg != nullptr) {
        *msg = local;
    }
    return found ? TRUE : FALSE;
}

namespace {

// The character a key makes by the current key state, for key messages that do not carry
// the host's own character (made by a program rather than typed).
BYTE CharacterOfKey(UINT vk) {
    const bool shift = GetKeyState(VK_SHIFT) < 0;
    const bool caps = (GetKeyState(VK_CAPITAL) & 1) != 0;
    const bool control = GetKeyState(VK_CONTROL) < 0;
    if (vk >= 'A' && vk <= 'Z') {
        if (control) return static_cast<BYTE>(vk - 'A' + 1);
        return static_cast<BYTE>((shift != caps) ? vk : vk - 'A' + 'a');
    }
    if (control) return 0;
    if (vk >= '0' && vk <= '9' && !shift) return static_cast<BYTE>(vk);
    if (vk >= static_cast<UINT>(VK_NUMPAD0) && vk <= static_cast<UINT>(VK_NUMPAD0 + 9)) {
        return static_cast<BYTE>('0' + (vk - VK_NUMPAD0));
    }
    switch (vk) {
    case VK_SPACE: return ' ';
    case VK_RETURN: return '\r';
    case VK_BACK: return 8;
    case VK_TAB: return '\t';
    case VK_ESCAPE: return 27;
    default: return 0;
    }
}

}  // namespace

BOOL TranslateMessage(const MSG* msg) {
    if (msg == nullptr || (msg->message != WM_KEYDOWN && msg->message != WM_SYSKEYDOWN)) {
        return FALSE;
    }
    // Typed key messages carry their character in the scan-code byte of lParam.
    BYTE ch = static_cast<BYTE>((static_cast<std::uintptr_t>(msg->lParam) >> 16) & 0xFF);
    if (ch == 0) {
        ch = CharacterOfKey(static_cast<UINT>(msg->wParam));
    }
    if (ch == 0) {
        return FALSE;
    }
    DesktopState& s = State();
    QueueEntry entry;
    entry.msg = *msg;
    entry.msg.message = msg->message == WM_SYSKEYDOWN ? WM_SYSCHAR : WM_CHAR;
    entry.msg.wParam = ch;
    // The character is the very next message, before any later input.
    s.queue.push_front(entry);
    return TRUE;
}

LRESULT DispatchMessageA(const MSG* msg) {
    if (msg == nullptr || msg->hwnd == nullptr) {
        return 0;
    }
    if (msg->message == WM_TIMER && msg->lParam != 0) {
        auto proc = reinterpret_cast<TIMERPROC>(msg->lParam);
        proc(msg->hwnd, WM_TIMER, msg->wParam, msg->time);
        return 0;
    }
    Window* w = Find(msg->hwnd);
    if (w == nullptr) {
        return 0;
    }
    const std::uint64_t generation = w->paintGeneration;
    const LRESULT result = CallProc(msg->hwnd, msg->message, msg->wParam, msg->lParam);
    if (msg->message == WM_PAINT) {
        // A procedure that neither painted nor validated would get WM_PAINT forever.
        w = Find(msg->hwnd);
        if (w != nullptr && w->needsPaint && w->paintGeneration == generation) {
            ClearUpdate(*w);
        }
    }
    return result;
}

void PostQuitMessage(int exitCode) {
    DesktopState& s = State();
    s.quitPosted = true;
    s.quitCode = exitCode;
}

BOOL WaitMessage() {
    MSG m{};
    if (PeekInternal(m, nullptr, 0, 0, false, true, true)) {
        return TRUE;
    }
    PresentAll();
    WaitForWork(nullptr, 0, 0);
    return TRUE;
}

DWORD GetMessageTime() { return State().current.time; }

DWORD GetMessagePos() {
    const POINT p = State().current.pt;
    return MAKELONG(static_cast<WORD>(static_cast<SHORT>(p.x)), static_cast<WORD>(static_cast<SHORT>(p.y)));
}

BOOL InSendMessage() { return FALSE; }

namespace win {

void PumpPending() {
    MSG m{};
    // A window that keeps posting to itself could hold the pump forever; the bound is far
    // above anything a well-behaved program does between two inputs.
    for (int n = 0; n < 1000000 && PeekInternal(m, nullptr, 0, 0, true, false); ++n) {
        TranslateMessage(&m);
        DispatchMessageA(&m);
    }
    UpdateCaretBlink();
    PresentAll();
}

std::optional<MSG> PumpWhileBusy(const std::function<bool(const MSG&)>& claim) {
    DesktopState& s = State();
    const std::size_t queued = s.queue.size();
    PollHost();
    const bool hostHadEvents = s.queue.size() != queued;
    MSG m{};
    // Paints only: the walk turns host events into messages on its way and leaves them queued.
    for (int n = 0; n < 1000 && PeekInternal(m, nullptr, WM_PAINT, WM_PAINT, true, false); ++n) {
        DispatchMessageA(&m);
    }
    std::optional<MSG> claimed;
    for (auto it = s.queue.begin(); it != s.queue.end(); ++it) {
        if (!it->isHostEvent && claim(it->msg)) {
            claimed = it->msg;
            s.current = it->msg;
            if (it->isInput) s.threadKeys = s.keySnapshots[it->keys];
            s.queue.erase(it);
            break;
        }
    }
    UpdateCaretBlink();
    PresentAll();
    // Nothing came from the host this time: a driver of the input may give more.
    if (!claimed && !hostHadEvents && s.idleHandler) {
        s.inBusyWork = true;
        const bool more = s.idleHandler();
        s.inBusyWork = false;
        if (!more) {
            s.quitPosted = true;
            s.quitCode = 0;
        }
    }
    return claimed;
}

bool InBusyWork() { return State().inBusyWork; }

}  // namespace win
