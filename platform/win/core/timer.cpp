// Window timers on the host clock. A timer that fell due several times since it was last
// delivered gives one WM_TIMER, and its next period counts from that delivery.
#include <algorithm>

#include "platform/win/desktop.h"
#include "platform/win/internal/state.h"
#include "platform/win/message.h"
#include "platform/win/window.h"

namespace win::internal {

// Keeps timers in one list and turns a due one into WM_TIMER when the message queue asks. SetTimer
// adds or restarts an entry, and FindDueTimer picks the earliest due entry that passes the filter.
// Nothing fires by itself: a program that stops asking for messages gets no timers.
bool FindDueTimer(HWND filter, bool remove, MSG& out) {
    DesktopState& s = State();
    const std::uint64_t now = s.host->NowMs();
    Timer* best = nullptr;
    for (Timer& t : s.timers) {
        if (t.due > now) continue;
        if (filter != nullptr && t.hwnd != filter && IsChild(filter, t.hwnd) == FALSE) continue;
        if (best == nullptr || t.due < best->due) best = &t;
    }
    if (best == nullptr) {
        return false;
    }
    out = MSG{best->hwnd, WM_TIMER, best->id, reinterpret_cast<LPARAM>(best->proc), static_cast<DWORD>(now), s.cursor};
    if (remove) {
        // With interval 100 and due 1000, delivery at 1350 sets 1450. A peek without removal
        // leaves the timer due.
        best->due = now + best->interval;
    }
    return true;
}

void RemoveTimersOf(HWND hwnd) {
    std::erase_if(State().timers, [hwnd](const Timer& t) { return t.hwnd == hwnd; });
}

}  // namespace win::internal

using namespace win::internal;

UINT_PTR SetTimer(HWND hwnd, UINT_PTR id, UINT elapseMs, TIMERPROC proc) {
    DesktopState& s = State();
    if (hwnd != nullptr && Find(hwnd) == nullptr) {
        return 0;
    }
    if (hwnd == nullptr) {
        // A timer without a window gets an id of its own.
        UINT_PTR next = 1;
        for (const Timer& t : s.timers) {
            // One above the highest id in use: 1 and 4 give 5. The caller's id is ignored.
            if (t.hwnd == nullptr) next = std::max(next, t.id + 1);
        }
        id = next;
    }
    // A zero interval would leave the timer due again at the very moment of its delivery.
    const UINT interval = std::max<UINT>(elapseMs, 1);
    const std::uint64_t due = s.host->NowMs() + interval;
    for (Timer& t : s.timers) {
        if (t.hwnd == hwnd && t.id == id) {
            t.interval = interval;
            t.due = due;
            t.proc = proc;
            // Zero means failure, so a window's timer 0 reports 1 but stays stored, and is killed,
            // as 0.
            return hwnd != nullptr && id == 0 ? 1 : id;
        }
    }
    s.timers.push_back(Timer{hwnd, id, interval, due, proc});
    return hwnd != nullptr && id == 0 ? 1 : id;
}

BOOL KillTimer(HWND hwnd, UINT_PTR id) {
    auto& timers = State().timers;
    const auto before = timers.size();
    std::erase_if(timers, [hwnd, id](const Timer& t) { return t.hwnd == hwnd && t.id == id; });
    return timers.size() != before ? TRUE : FALSE;
}

// The cast keeps the low 32 bits, so the count wraps after about 49.7 days.
DWORD GetTickCount() { return static_cast<DWORD>(State().host->NowMs()); }

namespace win {

std::optional<std::uint64_t> NextTimerDueMs() {
    std::optional<std::uint64_t> next;
    for (const internal::Timer& t : internal::State().timers) {
        if (!next || t.due < *next) next = t.due;
    }
    return next;
}

}  // namespace win
